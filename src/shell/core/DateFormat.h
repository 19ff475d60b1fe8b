#pragma once

#include <QChar>
#include <QLocale>
#include <QString>
#include <QStringList>

namespace examora::shell {

/** A short date format (Qt pattern, e.g. "dd.MM.yy") with its date separator. */
struct DateFormat
{
    QString shortDate;
    QChar separator;

    /** The locale's short date format. */
    static DateFormat fromLocale(const QLocale &locale);
    /** The separator is the first character after the first field that is not quoted text;
     *  "/" when the pattern has none. */
    static DateFormat fromPattern(const QString &pattern);

    bool operator==(const DateFormat &) const = default;
};

/**
 * The process-wide date format. The system's format is captured when the main window is created;
 * the results and statistics windows put it back in force while they are shown, and a
 * maintenance window switches to its own while it is open.
 */
class ProgramDateFormat
{
public:
    static DateFormat current();
    static void setCurrent(const DateFormat &format);

    /** The format captured at start (the locale's until captureStartup has run). */
    static DateFormat startup();
    /** Remembers the locale's format as the start-up format and puts it in force. */
    static void captureStartup(const QLocale &locale = QLocale());

    /**
     * The check a maintenance window runs when it closes: true when exactly one of the child
     * windows' names begins with "ScData" (the first six characters, compared exactly), i.e. the
     * closing window is the last maintenance window and the start-up format comes back.
     */
    static bool isLastMaintenanceWindow(const QStringList &childNames);
    /** Puts the start-up format back when isLastMaintenanceWindow(childNames); returns whether it did. */
    static bool restoreAfterMaintenance(const QStringList &childNames);
};

} // namespace examora::shell
