/*
 * Runs the `questionnaire` subcommand. `check` reads a questionnaire and prints its question
 * count, header version, title, author and font. `import` converts a GIFT, Aiken, Moodle XML, QTI
 * or spreadsheet file into a new questionnaire with its attachments. `export` writes an existing
 * questionnaire as GIFT, Aiken or Moodle XML. Import and export share readArguments, both refuse
 * an OUT that already exists, and both print the interchange report on err. They return 0 when
 * nothing was lost, ExitLeftOut when something was, and ExitFailure when nothing was written.
 */
#include <QDir>
#include <QFileInfo>

#include "Commands.h"
#include "interchange/core/Interchange.h"
#include "questionnaire/core/Questionnaire.h"

namespace examora::cli {

namespace {

const char *kQuestionnaireUsage =
    "usage: examora-cli questionnaire check FILE\n"
    "       examora-cli questionnaire import IN OUT.qze [--format gift|aiken|moodlexml|qti|csv]\n"
    "       examora-cli questionnaire export IN.qze OUT [--format gift|aiken|moodlexml]\n"
    "import reads GIFT, Aiken, Moodle XML, QTI 2.1 or a spreadsheet into a new questionnaire; export writes one\n"
    "as GIFT, Aiken or Moodle XML. Without --format the extension decides (export: .gift, .aiken, .xml).\n"
    "Neither replaces an existing OUT. The report goes to the error output.\n"
    "exit codes: 0 written, nothing left out\n"
    "            1 written, something left out or refused (the report names it)\n"
    "            2 nothing written\n";

/** Exit code of an import or export that had to leave something out; the report says what. */
constexpr int ExitLeftOut = 1;

int check(const QString &path, QTextStream &out, QTextStream &err)
{
    questionnaire::Questionnaire q;
    const questionnaire::ReadResult result = q.read(path);
    if (!result.ok()) {
        err << forTerminal(result.message()) << '\n';
        return ExitFailure;
    }
    // Only V20 prints "2.0"; any other header version is printed as "1.0".
    const bool v2 = q.headerVersion() == questionnaire::HeaderVersion::V20;
    out << "questions: " << q.questionCount() << '\n';
    out << "header: " << (v2 ? "2.0" : "1.0") << '\n';
    out << "title: " << q.title() << '\n';
    out << "author: " << q.author() << '\n';
    out << "font: " << q.font() << '\n';
    return 0;
}

/** IN OUT [--format NAME]: the two paths and the format named, or nothing after saying what was wrong. */
struct Arguments
{
    QString in;
    QString out;
    std::optional<interchange::Format> format;
};

// `--format` may stand anywhere among the words, and all other words are paths in order; for
// example, `a --format gift b` gives in "a" and out "b". Exactly two paths are required.
std::optional<Arguments> readArguments(const QStringList &args, QTextStream &err)
{
    Arguments a;
    QStringList paths;
    for (qsizetype i = 0; i < args.size(); ++i) {
        if (args.at(i) == QLatin1String("--format")) {
            // The assignment inside the condition stores the looked-up format and tests it at
            // once, so an unknown name or a missing value both fail here.
            if (i + 1 >= args.size() || !(a.format = interchange::formatFromName(args.at(i + 1)))) {
                err << "examora-cli: --format needs one of gift, aiken, moodlexml, qti, csv\n" << kQuestionnaireUsage;
                return std::nullopt;
            }
            // Skips the format name just consumed.
            ++i;
        } else {
            paths << args.at(i);
        }
    }
    if (paths.size() != 2) {
        err << kQuestionnaireUsage;
        return std::nullopt;
    }
    a.in = paths.at(0);
    a.out = paths.at(1);
    return a;
}

int importQuestions(const QStringList &args, QTextStream &err)
{
    const auto a = readArguments(args, err);
    if (!a)
        return ExitFailure;
    // The suffix is lowercased before the comparison, so "OUT.QZE" is accepted too.
    static const QStringList extensions = {"qze", "qzd", "qzf", "qzs", "qzx"};
    if (!extensions.contains(QFileInfo(a->out).suffix().toLower())) {
        err << "examora-cli: " << a->out
            << " is no questionnaire name: it must end in .qze, .qzd, .qzf, .qzs or .qzx\n";
        return ExitFailure;
    }
    // An import makes a new questionnaire; it never replaces a teacher's file.
    if (QFileInfo::exists(a->out) || QFileInfo(a->out).isSymLink()) {
        err << "examora-cli: " << a->out << " exists already; an import never overwrites a questionnaire\n";
        return ExitFailure;
    }
    // An explicit --format takes precedence over the extension of IN.
    const std::optional<interchange::Format> format = a->format ? a->format : interchange::formatFromPath(a->in);
    if (!format) {
        err << "examora-cli: the format of " << a->in << " is not known by its name; give --format\n";
        return ExitFailure;
    }
    interchange::ImportResult result =
        interchange::importFile(a->in, *format, interchange::questionnaireLanguage(a->out));
    // A failure or zero questions taken writes nothing: the report goes to err and the exit code
    // is ExitFailure.
    if (!result.report.failure.isEmpty() || result.report.questionsTaken == 0) {
        err << forTerminal(result.report.text()) << '\n';
        return ExitFailure;
    }
    QString error;
    const QString folder = QFileInfo(a->out).absolutePath();
    // The folder is created first, then the attachments are written into it, then the
    // questionnaire is saved. The chain stops at the first step that fails, and `error` holds that
    // step's message.
    if (!QDir().mkpath(folder) ||
        !interchange::writeAttachments(result.questionnaire, result.attachments, folder, &error) ||
        !result.questionnaire.save(a->out, result.questionnaire.questionCount(), &error)) {
        err << "examora-cli: " << a->out << ": " << error << '\n';
        return ExitFailure;
    }
    err << forTerminal(result.report.text()) << '\n';
    // The report is printed only after a successful save; lostNothing alone chooses between 0 and
    // ExitLeftOut.
    return result.report.lostNothing() ? 0 : ExitLeftOut;
}

int exportQuestions(const QStringList &args, QTextStream &err)
{
    const auto a = readArguments(args, err);
    if (!a)
        return ExitFailure;
    std::optional<interchange::Format> format = a->format;
    // Only .gift, .aiken and .xml map to a format; any other extension leaves it unset and needs
    // --format.
    if (!format) {
        const QString suffix = QFileInfo(a->out).suffix().toLower();
        if (suffix == QLatin1String("gift"))
            format = interchange::Format::Gift;
        else if (suffix == QLatin1String("aiken"))
            format = interchange::Format::Aiken;
        else if (suffix == QLatin1String("xml"))
            format = interchange::Format::MoodleXml;
    }
    // A format named with --format is still refused here when canExport rejects it, even though
    // readArguments accepts the name.
    if (!format || !interchange::canExport(*format)) {
        err << "examora-cli: export needs --format gift, aiken or moodlexml (or OUT ending in .gift, .aiken or "
               ".xml)\n";
        return ExitFailure;
    }
    // The file named may be the very bank the questionnaire came from: an export never replaces a file.
    if (QFileInfo::exists(a->out) || QFileInfo(a->out).isSymLink()) {
        err << "examora-cli: " << a->out << " exists already; an export never overwrites a file\n";
        return ExitFailure;
    }
    questionnaire::Questionnaire q;
    const questionnaire::ReadResult read = q.read(a->in);
    if (!read.ok()) {
        err << forTerminal(read.message()) << '\n';
        return ExitFailure;
    }
    interchange::ImportReport report;
    QString error;
    // exportFile receives the folder of IN together with the questionnaire read from it; its
    // report is filled in place.
    if (!interchange::exportFile(q, QFileInfo(a->in).absolutePath(), a->out, *format, report, &error)) {
        err << "examora-cli: " << a->out << ": " << error << '\n';
        return ExitFailure;
    }
    err << forTerminal(report.text()) << '\n';
    return report.lostNothing() ? 0 : ExitLeftOut;
}

} // namespace

int runQuestionnaire(const QStringList &args, QTextStream &out, QTextStream &err)
{
    // `check` takes exactly one path; import and export get all the words after their own and
    // check them in readArguments.
    if (args.size() == 2 && args.at(0) == QLatin1String("check"))
        return check(args.at(1), out, err);
    if (!args.isEmpty() && args.at(0) == QLatin1String("import"))
        return importQuestions(args.mid(1), err);
    if (!args.isEmpty() && args.at(0) == QLatin1String("export"))
        return exportQuestions(args.mid(1), err);
    err << kQuestionnaireUsage;
    return ExitFailure;
}

} // namespace examora::cli
