#pragma once

#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>

namespace examora::base {

/** The options a quiz window reads from the main window; the defaults are the settings file's. */
struct QuizOptions
{
    bool sound = true;
    bool caseSensitive = true;
    bool timeLimit = false;
    int timeLimitMinutes = 45; ///< whole minutes, at least 1
    bool allowSkipping = false;
    bool mixAnswers = false;
    bool noFeedback = false;
    bool noExplanations = false;
    bool noResultsTable = false;
    bool autoIdNo = true;

    bool operator==(const QuizOptions &) const = default;
};

/** One setting a quiz package carries: its key as the package names it ("sound", "preventcheating",
 *  "skiping", "nofeedback", "noresults", "casesensitive", "timelimit", "timelimitvalue", "mixanswers",
 *  "noexplanations", "autoidno") and its value (0 or 1 for a switch, minutes for the time limit). */
struct PackageOption
{
    QString key;
    int value = 0;

    bool operator==(const PackageOption &) const = default;
};

/** What the rich text editor keeps in the settings file: page margins in whole millimetres, the
 *  page-number switch, and where the editor and its preview stand. */
struct DocumentSettings
{
    int marginTop = 25;
    int marginBottom = 20;
    int marginLeft = 25;
    int marginRight = 25;
    bool pageNumbers = false;
    QRect editorPlacement{50, 40, 800, 600};
    QRect previewPlacement{50, 40, 600, 400};

    bool operator==(const DocumentSettings &) const = default;
};

/** The spell-check language the editor keeps in the settings file: the language list's text and the
 *  engine's setting name ("sptMSOffice", "sptISpell"). An empty name keeps the list's first language. */
struct SpellLanguageSetting
{
    QString name;
    QString engine;
    bool operator==(const SpellLanguageSetting &) const = default;
};

/** The four sounds of an answer, whose file names depend on the interface language. */
enum class AnswerSound
{
    Ok,
    No,
    Fine,
    Great
};

/**
 * What the main window offers the windows it opens. The quiz windows live in libraries the main
 * window links, so they reach it through this interface instead of its class. The program's main
 * window implements it; without one (the terminal companion) the options come from the settings
 * file.
 *
 * Options are read at the moment a window needs them: a window must call quizOptions() again
 * instead of keeping an earlier answer.
 */
class MainServices
{
public:
    virtual ~MainServices() = default;

    virtual QuizOptions quizOptions() const = 0;

    /** Starts playing a wave file and returns at once; nothing while the sound option is off. */
    virtual void playSoundFile(const QString &path) = 0;
    /** The full path of an answer sound. */
    virtual QString answerSound(AnswerSound which) const = 0;

    /** True while the main window creates a quiz window for a file it hands over itself. */
    virtual bool openingForFile() const = 0;
    /** True until the first quiz window has taken the file named on the command line. */
    virtual bool startFilePending() const = 0;
    virtual void clearStartFilePending() = 0;
    virtual QString startFile() const = 0;

    /** The questionnaire filter preselected in the open dialog, by the interface language (1-based). */
    virtual int quizFilterIndex() const = 0;

    /** Mixes the answers of the question whose block starts at line b; false when nothing moved. */
    virtual bool mixAnswers(QStringList &lines, int b) = 0;

    /** Opens the file in a new quiz window without feedback; false when there is no such window. */
    virtual bool openInNoFeedbackWindow(const QString &path) = 0;
    /** Opens the file in a new quiz window with feedback; false when there is no such window. */
    virtual bool openInFeedbackWindow(const QString &) { return false; }

    /** Around a document opened in another program: the main window steps aside, then comes back. */
    virtual void minimiseMainWindow() = 0;
    virtual void restoreMainWindow() = 0;

    /** Whether the results table exists; it is shown modally, preset to a questionnaire file name. */
    virtual bool hasResultsTable() const = 0;
    virtual void showResultsTable(const QString &quizFileName) = 0;

    /**
     * Puts a package's settings in force, in the order given, as if each option were switched by hand;
     * a key that is missing leaves its option as it is. A package may switch prevent cheating on, but
     * switching it off is for the teacher: the teacher password is asked first, and a refusal keeps it on.
     */
    virtual void applyPackageSettings(const QList<PackageOption> &) {}

    /** The composer's own font name (settings line 0): read when a composer opens, written when one closes. */
    virtual QString composerFontName() const { return {}; }
    virtual void setComposerFontName(const QString &) {}

    /** The editor's page margins, page numbers and placements; the placements fit the screen. */
    virtual DocumentSettings documentSettings() const { return {}; }
    /** Keeps them in the settings file, written when the program closes. */
    virtual void setDocumentSettings(const DocumentSettings &) {}
    /** The editor's spell-check language (settings lines 9 and 22). */
    virtual SpellLanguageSetting spellLanguage() const { return {}; }
    virtual void setSpellLanguage(const SpellLanguageSetting &) {}
};

} // namespace examora::base
