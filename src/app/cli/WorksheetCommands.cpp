/*
 * Implements "worksheet QUESTIONNAIRE OUT [--cards]". runWorksheet checks the arguments and the
 * output suffix before reading anything, then reads the questionnaire. It applies the interface
 * language from the settings file so that the card heading matches the program, builds a
 * QTextDocument in worksheet or cards layout, and writes it as RTF, ODT or PDF. Each failure
 * prints one message on err and returns ExitFailure; success returns 0.
 */
#include <QFileInfo>
#include <QTextDocument>

#include "Commands.h"
#include "base/core/Folders.h"
#include "base/core/InterfaceTexts.h"
#include "base/core/TextFile.h"
#include "questionnaire/core/Questionnaire.h"
#include "richtext/core/DocumentFiles.h"
#include "richtext/core/PagePrinting.h"
#include "richtext/core/QuizDocument.h"
#include "shell/core/InterfaceLanguage.h"
#include "shell/core/SettingsFile.h"

namespace examora::cli {

namespace {

const char *const WorksheetUsage =
    "usage: examora-cli worksheet QUESTIONNAIRE OUT [--cards]\n"
    "       the questions followed by the solutions, or with --cards every question and every solution\n"
    "       on a page of its own; OUT ends in .rtf, .odt or .pdf (A4, no page numbers)\n";

// The output kind is chosen from the suffix of OUT alone, ignoring case.
enum class Output
{
    Unknown,
    Rtf,
    Odt,
    Pdf
};

Output outputFor(const QString &path)
{
    // suffix() is the part after the last dot. "Exam.PDF" gives "pdf", so Pdf; "a.tar.rtf" gives
    // Rtf; "notes.txt" or a name without a dot gives Unknown.
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("rtf"))
        return Output::Rtf;
    if (suffix == QLatin1String("odt"))
        return Output::Odt;
    if (suffix == QLatin1String("pdf"))
        return Output::Pdf;
    return Output::Unknown;
}

/**
 * The card heading "Question" follows the interface language the program would start in: the one the
 * settings file names ("English", "Deutsch" or a language file), English where that cannot be had.
 */
void applySettingsLanguage()
{
    const QString settings = shell::SettingsFile::defaultPath();
    QStringList lines;
    // A missing or unreadable settings file leaves the current language untouched, which is
    // English unless something set another.
    if (!QFileInfo(settings).isFile() || !base::readMixedLines(settings, lines))
        return;
    // lines.value gives an empty string when the file is shorter than the language line. That
    // case, like "English", matches neither branch and changes nothing.
    const QString language = lines.value(shell::SettingsLine::Language);
    const QString programFolder = base::Folders::programFolder();
    if (language == QLatin1String("Deutsch")) {
        shell::InterfaceLanguage::applyGerman(programFolder);
    } else if (!language.isEmpty() && language != QLatin1String("English")) {
        // A language file that is gone or refused leaves English, as at the program's start.
        const shell::LanguageSettings english = shell::InterfaceLanguage::applyEnglish(programFolder);
        // English is applied first and passed to loadLanguageFile as its base, so a language file
        // that fails still leaves English in force.
        shell::InterfaceLanguage::loadLanguageFile(language, programFolder, english);
    }
}

// error is written only on failure, so a caller's earlier text stays in place after a successful
// save.
bool writeOdt(const QTextDocument &document, const QString &path, QString *error)
{
    const richtext::DocumentResult saved = richtext::DocumentFiles::save(document, path);
    if (!saved.ok())
        *error = saved.reason;
    return saved.ok();
}

} // namespace

int runWorksheet(const QStringList &args, QTextStream &, QTextStream &err)
{
    QStringList paths;
    bool cards = false;
    // An unknown option is counted as an empty path, which the check below rejects. For "a.txt --x
    // out.rtf" there are three paths, and for "a --x" one path is empty; both print the usage
    // text.
    for (const QString &arg : args) {
        if (arg == QLatin1String("--cards"))
            cards = true;
        else if (arg.startsWith(QLatin1String("--")))
            paths.append(QString()); // an unknown option: usage below
        else
            paths.append(arg);
    }
    if (paths.size() != 2 || paths.contains(QString())) {
        err << WorksheetUsage;
        return ExitFailure;
    }
    const QString quizPath = paths.at(0);
    const QString outPath = paths.at(1);
    // The output name is checked first, so a wrong one costs no work.
    const Output output = outputFor(outPath);
    // The suffix is checked before the questionnaire is read, so a bad output name costs no
    // reading.
    if (output == Output::Unknown) {
        err << outPath << ": unknown document type (use .rtf, .odt or .pdf)\n";
        return ExitFailure;
    }

    questionnaire::Questionnaire quiz;
    const questionnaire::ReadResult read = quiz.read(quizPath);
    if (!read.ok()) {
        err << forTerminal(read.message()) << '\n';
        return ExitFailure;
    }
    // The language is applied only after a successful read, and before buildQuizDocument, because
    // the "Question" text is fetched when the document is built.
    applySettingsLanguage();

    QTextDocument document;
    // The questionnaire is passed by its absolute path, whatever form was given on the command
    // line.
    richtext::buildQuizDocument(document, quiz.lines(), QFileInfo(quizPath).absoluteFilePath(),
                                cards ? richtext::QuizLayout::Cards : richtext::QuizLayout::Worksheet,
                                base::InterfaceTexts::text(base::Text::Question));

    QString error;
    bool written = false;
    switch (output) {
    // RTF is saved inline with the same DocumentFiles::save call that writeOdt makes; the only
    // difference is the suffix of outPath.
    case Output::Rtf: {
        const richtext::DocumentResult saved = richtext::DocumentFiles::save(document, outPath);
        written = saved.ok();
        error = saved.reason;
        break;
    }
    case Output::Odt:
        written = writeOdt(document, outPath, &error);
        break;
    case Output::Pdf:
        // A4 with the program's default margins and no page numbers.
        written = richtext::writePdf(document, richtext::PageSetup{}, outPath, quiz.title(), &error);
        break;
    // Unknown was rejected before any work was done, so this case only keeps the switch complete
    // and would leave written false.
    case Output::Unknown:
        break;
    }
    if (!written) {
        // Every write failure is reported as WriteFailed for outPath, with whatever reason the
        // chosen writer gave.
        richtext::DocumentResult failed;
        failed.status = richtext::DocumentResult::Status::WriteFailed;
        failed.path = outPath;
        failed.reason = error;
        err << forTerminal(failed.message()) << '\n';
        return ExitFailure;
    }
    return 0;
}

} // namespace examora::cli
