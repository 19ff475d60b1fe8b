#pragma once

#include <QString>
#include <QStringList>

namespace examora::shell {

/**
 * An interface language file (".lgex"): Windows-1252 text, exactly 368 lines, line 0 the exact header.
 * Reading checks the file and keeps its lines; nothing is applied here.
 */
class LanguageFile
{
public:
    static constexpr int LineCount = 368;
    static constexpr int LanguageNameLine = 11;
    /** The help file, the two praise sounds (names in the program folder) and the reading order. */
    static constexpr int HelpFileLine = 12;
    static constexpr int SoundFineLine = 13;
    static constexpr int SoundGreatLine = 14;
    static constexpr int ReadingOrderLine = 17;
    /** Entries 2 to 140 stand in lines 229 to 367. */
    static constexpr int FirstEntryLine = 229;
    static QString header() { return QStringLiteral("** Language file Version 1.8 for Examora **"); }
    /** Line 17 exactly this: the whole program reads right to left. */
    static QString rightToLeftMark() { return QStringLiteral("<--"); }
    /** What the program's own files hold in line 17 for left to right. */
    static QString leftToRightMark() { return QStringLiteral("-->"); }

    enum class Status
    {
        Ok,
        FileMissing, ///< nothing at the path: the texts in force stay
        Invalid,     ///< wrong header, not exactly 368 lines, or not a readable regular file
    };

    /** Reads and checks path. The lines are kept also when the file is refused. */
    static LanguageFile read(const QString &path);

    Status status() const { return m_status; }
    bool ok() const { return m_status == Status::Ok; }
    const QStringList &lines() const { return m_lines; }
    QString path() const { return m_path; }
    /** The language's own name (line 11). */
    QString languageName() const { return m_lines.value(LanguageNameLine); }
    /** The message of a refusal, in the language in force when asked. */
    QString message() const;

private:
    Status m_status = Status::FileMissing;
    QStringList m_lines;
    QString m_path;
};

} // namespace examora::shell
