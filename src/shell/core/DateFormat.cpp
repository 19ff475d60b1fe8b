/*
 * Keeps the program's date format in two process-wide optionals, the start-up format and the one
 * in force, with current() falling back to start-up and start-up to the default locale while
 * either is unset. Patterns are reduced to a format plus its separator, and closing maintenance
 * windows restore the start-up format only when the last one goes.
 */
#include "DateFormat.h"

#include <optional>

namespace examora::shell {

namespace {

std::optional<DateFormat> g_startup;
std::optional<DateFormat> g_current;

} // namespace

DateFormat DateFormat::fromLocale(const QLocale &locale)
{
    return fromPattern(locale.dateFormat(QLocale::ShortFormat));
}

DateFormat DateFormat::fromPattern(const QString &pattern)
{
    DateFormat f;
    f.shortDate = pattern;
    // Quote marks toggle quoted text, whose characters are skipped; e.g. "dd.MM.yy" marks a field
    // at 'd' and takes '.', and a leading space before any field is passed over.
    bool inQuote = false;
    bool seenField = false;
    for (const QChar c : pattern) {
        if (c == u'\'') {
            inQuote = !inQuote;
        } else if (inQuote) {
            continue;
        } else if (c.isLetter()) {
            seenField = true;
        } else if (seenField) {
            f.separator = c;
            break;
        }
    }
    if (f.separator.isNull())
        f.separator = u'/';
    return f;
}

DateFormat ProgramDateFormat::current()
{
    // Before captureStartup or setCurrent, each call derives the format from the default locale
    // again.
    return g_current ? *g_current : startup();
}

void ProgramDateFormat::setCurrent(const DateFormat &format)
{
    g_current = format;
}

DateFormat ProgramDateFormat::startup()
{
    return g_startup ? *g_startup : DateFormat::fromLocale(QLocale());
}

void ProgramDateFormat::captureStartup(const QLocale &locale)
{
    g_startup = DateFormat::fromLocale(locale);
    // Capturing also discards any format a maintenance window had put in force.
    g_current = g_startup;
}

bool ProgramDateFormat::isLastMaintenanceWindow(const QStringList &childNames)
{
    int count = 0;
    for (const QString &name : childNames)
        if (name.startsWith(QLatin1String("ScData"), Qt::CaseSensitive))
            ++count;
    return count == 1;
}

bool ProgramDateFormat::restoreAfterMaintenance(const QStringList &childNames)
{
    if (!isLastMaintenanceWindow(childNames))
        return false;
    setCurrent(startup());
    return true;
}

} // namespace examora::shell
