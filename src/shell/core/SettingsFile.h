#pragma once

#include <QRect>
#include <QString>
#include <QStringList>

namespace examora::shell {

/** Line numbers of "Examora.ini". Lines 1, 2, 33, 34 and 43 are reserved: nothing reads or changes them. */
namespace SettingsLine {
enum : int
{
    ComposerFont = 0,
    Language = 3,
    Sound = 4,
    CaseSensitive = 5,
    PreventCheating = 6,
    PasswordScramble = 7,
    ServerFolder = 8,
    SpellLanguage = 9,
    SoundMarker = 10,
    BackgroundPicture = 11,
    BackgroundMode = 12,
    Skipping = 13,
    TimeLimit = 14,
    TimeLimitMinutes = 15,
    Feedback = 16,
    ResultsTable = 17,
    MarginTop = 18,
    MarginBottom = 19,
    MarginLeft = 20,
    MarginRight = 21,
    SpellEngine = 22,
    WindowState = 23,
    WindowLeft = 24, // then top, width, height
    PageNumbers = 28,
    PreviewLeft = 29, // then top, width, height
    EditorLeft = 35,  // then top, width, height
    MixAnswers = 39,
    AutoIdNo = 40,
    ChoiceGroup = 41,
    OptionsGroup = 42,
};
} // namespace SettingsLine

/** The options that live in the main window's check items, as the settings file stores them. */
struct OptionSettings
{
    bool sound = true;
    bool caseSensitive = true;
    bool preventCheating = false; ///< read at start; only the prevent-cheating switch writes it
    bool allowSkipping = false;
    bool timeLimit = false;
    int timeLimitMinutes = 45; ///< whole minutes, at least 1
    bool noFeedback = false;
    bool noResultsTable = false;
    bool mixAnswers = false;
    bool autoIdNo = true;
    bool showChoiceGroup = true;
    bool showOptionsGroup = true;

    bool operator==(const OptionSettings &) const = default;
};

struct PageMargins
{
    int top = 25;
    int bottom = 20;
    int left = 25;
    int right = 25;

    bool operator==(const PageMargins &) const = default;
};

/**
 * A stored window placement moved and shrunk as little as needed to lie within available (the free
 * area of a screen); an empty available area changes nothing.
 */
QRect placementWithin(const QRect &placement, const QRect &available);

/**
 * The settings file "Examora.ini": a plain list of Windows-1252 lines (not a sectioned ini file),
 * each setting at a fixed line number. At least 44 lines are held in memory; every line the file
 * had, also beyond 44 and the reserved ones, is written back unchanged. A line that Windows-1252
 * cannot hold (a folder named in Greek, say) is stored as UTF-8 and read back as such
 * (base::encodeMixedLine), so paths survive while older files read as they always did.
 *
 * Yes/no settings are recognised by an exact, case-sensitive comparison with one of their two
 * words; anything else (an empty line in particular) gives the default. Numbers that are not a
 * valid integer give the default too.
 *
 * Failures are never reported: a file that cannot be read or created leaves the defaults in
 * force, and save() only returns false. A settings file that is no regular file (a pipe, a link to
 * a device) or is far too large counts as unreadable: it is not read and never written over.
 *
 * Window positions and sizes read back within -16777215 to 16777215, the largest size a window may
 * take; placementWithin() fits them to a screen.
 */
class SettingsFile
{
public:
    static constexpr int MinimumLines = 44;

    enum class LoadOutcome
    {
        Loaded,     ///< the file was read
        Created,    ///< there was none: an empty file was written
        Unreadable, ///< the file exists but cannot be read, or is no regular file; defaults apply and
                    ///< save() leaves it alone
        NotCreated, ///< there was none and the folder refused a new one; defaults apply
    };

    /** "Examora.ini". */
    static QString fileName();
    /** The program folder's settings file. */
    static QString defaultPath();

    SettingsFile();

    /** Reads path, or creates it empty when missing; then pads the list to 44 lines. */
    LoadOutcome load(const QString &path);
    /**
     * Writes every line with CR LF, replacing the file only once everything is written.
     * Returns false on failure (read-only folder or file, full disk), and always after an
     * Unreadable load: a settings file we could not read is never overwritten with defaults.
     * A read-only file is left alone even where the folder would allow replacing it.
     */
    bool save() const;

    QString path() const { return m_path; }
    int lineCount() const { return int(m_lines.size()); }
    QStringList lines() const { return m_lines; }
    /** Line i, or an empty string beyond the end. */
    QString line(int i) const;
    /** Replaces line i, appending empty lines first when the list is shorter. */
    void setLine(int i, const QString &text);

    // Typed readers, each with the default of its line.
    QString language() const { return line(SettingsLine::Language); }
    OptionSettings readOptions() const;
    int timeLimitMinutes() const;
    /** False only for exactly "wsNormal": every other value opens the window maximised. */
    bool mainWindowMaximised() const;
    QRect mainWindowGeometry() const;
    QRect previewGeometry() const;
    QRect editorGeometry() const;
    PageMargins pageMargins() const;
    bool pageNumbers() const;

    /** Writes the words of every option the closing stores (all but prevent cheating). */
    void storeOptions(const OptionSettings &options);
    /** Normal state: "wsNormal" and the position and size. */
    void storeMainWindowNormal(const QRect &geometry);
    /** Maximised or minimised: "wsMaximized"; the position lines keep the last normal placement. */
    void storeMainWindowMaximised();

    /** Lenient integer reading: surrounding blanks are allowed, anything else gives def. */
    static int toInt(const QString &text, int def);

private:
    QRect readRect(int firstLine, const QRect &def) const;
    void writeRect(int firstLine, const QRect &rect);
    void padToMinimum();

    QString m_path;
    QStringList m_lines;
    bool m_unreadable = false;
};

} // namespace examora::shell
