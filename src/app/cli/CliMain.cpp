/*
 * Entry point of examora-cli. One set of help tables feeds three outputs, the short usage, the
 * --help text and the roff manual page, so each command is described in one place. main first
 * checks whether the first argument names a group that needs the heavy companion. The lightweight
 * build replaces itself with examora-cli-full for those groups; the full build creates a
 * QGuiApplication for the font-dependent groups and a QCoreApplication otherwise. It then answers
 * --help, -h, --version and --man when each stands alone, and otherwise passes the remaining
 * arguments to the matching cli::run function and returns its exit code.
 */
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#ifdef EXAMORA_CLI_FULL
#include <QGuiApplication>
#endif

#include "Commands.h"

using namespace examora;

namespace {

/** One way of calling examora-cli: its arguments after "examora-cli", and what it does. */
struct CommandHelp
{
    // Words typed as they stand plus placeholders; roffSynopsis sets a word with two or more
    // capitals in italics, so placeholders must be written in capitals.
    const char *synopsis;
    // Plain text, wrapped at spaces only; a word longer than the width still gets a line of its
    // own, unbroken.
    const char *description;
};

// The one source of the usage, of --help and of the manual page, so that none of them lags behind.
const CommandHelp kCommands[] = {
    {"questionnaire check FILE",
     "Reads the questionnaire FILE and prints its number of questions, header version, title, author and font."},
    {"questionnaire import IN OUT.qze [--format gift|aiken|moodlexml|qti|csv]",
     "Reads GIFT, Aiken, Moodle XML, QTI 2.1 or a spreadsheet (CSV) into a new questionnaire, never over an "
     "existing file; the format follows IN's extension unless --format names it. What could not be carried over "
     "is reported on stderr."},
    {"questionnaire export IN.qze OUT [--format gift|aiken|moodlexml]",
     "Writes the questionnaire IN as GIFT, Aiken or Moodle XML, never over an existing file; the format follows "
     "OUT's extension (.gift, .aiken, .xml) unless --format names it. What could not be carried over is reported "
     "on stderr."},
    {"records init FOLDER", "Creates empty training records in FOLDER."},
    {"records allocate FOLDER COUNTER N", "Takes N numbers from the counter COUNTER and prints the last of them."},
    {"records export FOLDER OUTDIR", "Writes every table of the training records as a CSV file into OUTDIR."},
    {"records import FOLDER CSVDIR", "Reads the CSV files of CSVDIR into the training records."},
    {"records restructure FOLDER",
     "Rebuilds the training records' tables, keeping every record, and says what it did."},
    {"records copy FROM TO",
     "Copies all the training records, with every number and counter, from FROM to TO (each a folder or a "
     "postgresql:// address); refuses a TO that already holds records."},
    {"results DATAROOT --quiz NAME --from DATE --to DATE [--csv OUT]",
     "The ranking of questionnaire NAME for the exercises from the start of --from up to the start of --to "
     "(dates as YYYY-MM-DD), as CSV on stdout or in OUT."},
    {"results DATAROOT --quiz NAME --from DATE --to DATE --pdf OUT [--data-sheet [--password PW]]",
     "The printed ranking list as PDF; with --data-sheet the data sheet, a page per exercise, which needs the "
     "records password PW when one is set."},
    {"stats DATAROOT --quiz NAME --from DATE --to DATE [--csv OUT]",
     "Per question of questionnaire NAME: average time, wrong answers and their percentage, as the statistics "
     "window exports them."},
    {"stats DATAROOT --quiz NAME --from DATE --to DATE --items",
     "Per question: difficulty, discrimination, point-biserial correlation and the wrong answers clicked; then "
     "the number of exercises, the mean and deviation of their scores and KR-20, as CSV."},
    {"quiz FILE [--data-root DIR] [--seed N] [--no-feedback]",
     "Runs a quiz on the questionnaire or locked package FILE in the terminal, reading the answers from stdin; "
     "the exercise is recorded in the training records of DIR (the program folder unless given). --seed fixes "
     "the order of questions and answers."},
    {"rtf convert IN OUT", "Converts a document: IN ends in .rtf, .txt, .htm or .html, OUT in one of these or .odt."},
    {"worksheet QUESTIONNAIRE OUT [--cards]",
     "The questions followed by the solutions, or with --cards every question and every solution on a page of "
     "its own; OUT ends in .rtf, .odt or .pdf."},
    {"spell FILE [--engine hunspell|ispell] [--language NAME] [--html]",
     "Lists every unknown word of FILE with its suggestions; NAME is a language's name, locale (de_DE) or "
     "number, --html reads FILE as HTML."},
    {"language check FILE", "Accepts the language file FILE, printing its name and line count, or refuses it."},
    {"language write english|german OUT", "Writes the built-in English or German texts as a language file."},
    {"package write QUESTIONNAIRE OUT [--password P] [--documents] [--set KEY=0|1 ...] [--minutes N]",
     "Writes a locked quiz package: the questionnaire with its options fixed by --set, a time limit of N "
     "minutes, with --documents the documents it links to, locked with the password P."},
    {"package read PACKAGE [--password P]",
     "Prints the questionnaire of the locked quiz package PACKAGE and the options it fixes."},
};

// What the placeholders for folders stand for; the records live in a folder "Tallyrix" below them.
const CommandHelp kFolders[] = {
    {"FOLDER, DATAROOT",
     "A data folder: the folder that holds the training records' folder \"Tallyrix\", such as the program folder "
     "~/.local/share/Examora or a shared folder on a server. A path ending in \"Tallyrix\" is taken as the "
     "records' folder itself."},
    {"DIR", "The data folder of quiz --data-root, which holds \"Tallyrix\"; not \"Tallyrix\" itself. Without "
            "--data-root the program folder is used."},
};

// The switches a locked package can fix, by the names its settings entry carries ("skiping" is spelt as
// every existing package spells it). The minutes have an option of their own.
const CommandHelp kPackageSettings[] = {
    {"sound", "The quiz window plays its sounds."},
    {"preventcheating", "Teacher mode: the commands that would let a learner cheat are disabled."},
    {"skiping", "Questions may be skipped."},
    {"nofeedback", "The quiz runs in the window without immediate feedback."},
    {"noresults", "No results table at the end of an exercise."},
    {"mixanswers", "The answers of multiple-choice questions are mixed."},
    {"noexplanations", "No explanation is offered after a correct answer."},
    {"autoidno", "The learner's ID number is filled in automatically."},
    {"casesensitive", "Typed answers are compared with regard to case."},
    {"timelimit", "The exercise ends after the minutes of --minutes."},
};

// Counter names exactly as typed on records allocate; the manual page sets them in bold.
const CommandHelp kCounters[] = {
    {"NamenID", "The numbers of the learners, one per learner and questionnaire."},
    {"DatID", "The numbers of the exercises."},
    {"SplStandID", "The numbers of the state records, one per question of an exercise."},
};

// --man is left out here on purpose: main answers it, but the help does not show it.
const CommandHelp kOptions[] = {
    {"--help", "Prints the commands, what they do and the exit status, and exits."},
    {"--database postgresql://user@host:port/db",
     "For records, results, stats and quiz: the training records on a PostgreSQL server in place of FOLDER or "
     "DATAROOT (the password from PGPASSWORD or the per-user settings)."},
    {"--version", "Prints the program's name and version, and exits."},
};

/** An example of the manual page: what it does, then the command lines. */
struct Example
{
    const char *what;
    // Several command lines separated by newlines; manPage escapes each one separately, so a
    // source backslash at a line end appears literally.
    const char *lines;
};

// Used only by the manual page; the help text has no examples.
const Example kExamples[] = {
    {"Check a questionnaire, then write it as GIFT for a learning platform:",
     "examora-cli questionnaire check \"Sample Geography.qze\"\n"
     "examora-cli questionnaire export \"Sample Geography.qze\" geography.gift --format gift"},
    {"Lock it as a quiz package with a time limit of 20 minutes, mixed answers and no skipping:",
     "examora-cli package write \"Sample Geography.qze\" geography.zip --password secret \\\n"
     "    --set timelimit=1 --set mixanswers=1 --set skiping=0 --minutes 20"},
    {"Create training records in a shared folder and take the next ten learner numbers:",
     "examora-cli records init /srv/examora\nexamora-cli records allocate /srv/examora NamenID 10"},
    {"Take a quiz in the terminal, recorded in the per-user program folder's records:",
     "examora-cli quiz \"Sample Geography.qze\" --data-root ~/.local/share/Examora"},
};

const CommandHelp kExitCodes[] = {
    {"0", "The command did its work."},
    {"1", "questionnaire import or export left something out, or spell found unknown words; the report says what."},
    {"2", "The command failed or was called wrongly; the message is on stderr."},
};

// Shared by the help text and the manual page's NAME line.
const char *kSummary = "Examora's questionnaires, quiz packages, training records and documents from the terminal";

// The first synopsis follows "usage: " and later ones follow seven spaces, the same width, so all
// synopses line up.
QString usageText()
{
    QString text;
    bool first = true;
    for (const CommandHelp &command : kCommands) {
        text += QLatin1String(first ? "usage: " : "       ") + QLatin1String("examora-cli ") +
                QLatin1String(command.synopsis) + u'\n';
        first = false;
    }
    return text;
}

/** Wraps text into lines of at most width characters, each after indent. */
QString wrapped(const QString &text, int indent, int width)
{
    // Words are taken at single spaces with empty parts skipped, so runs of spaces collapse; an
    // empty text returns an empty string.
    QString result;
    QString line;
    for (const QString &word : text.split(u' ', Qt::SkipEmptyParts)) {
        // A word is flushed to a new line when indent, line, one space and word exceed width; with
        // indent 6 and width 100, a 90-character line and a 4-character word give 101, so the word
        // starts a new line. The empty-line check keeps an overlong first word from producing a
        // blank line.
        if (!line.isEmpty() && indent + line.size() + 1 + word.size() > width) {
            result += QString(indent, u' ') + line + u'\n';
            line.clear();
        }
        line += (line.isEmpty() ? QString() : QStringLiteral(" ")) + word;
    }
    // Emits the last partial line, which the loop never flushes.
    if (!line.isEmpty())
        result += QString(indent, u' ') + line + u'\n';
    return result;
}

QString helpText()
{
    QString text = usageText();
    text += u'\n' + QLatin1String(kSummary) + QLatin1String(".\n\nCommands:\n");
    for (const CommandHelp &command : kCommands)
        text += QLatin1String("  ") + QLatin1String(command.synopsis) + u'\n' +
                wrapped(QLatin1String(command.description), 6, 100);
    // A generic lambda, so tables of different lengths can be passed as arrays.
    const auto section = [&text](const char *title, const auto &entries) {
        text += u'\n' + QLatin1String(title) + u'\n';
        for (const CommandHelp &entry : entries)
            text += QLatin1String("  ") + QLatin1String(entry.synopsis) + u'\n' +
                    wrapped(QLatin1String(entry.description), 6, 100);
    };
    section("Folders:", kFolders);
    section("Settings of package write --set KEY=0|1 (1 on, 0 off; a setting not given is left out):",
            kPackageSettings);
    section("Counters of records allocate:", kCounters);
    section("Options:", kOptions);
    section("Exit status:", kExitCodes);
    return text;
}

/** Text for roff: a backslash or a minus sign that must stay one, and no line that reads as a request. */
QString roffEscaped(const QString &text)
{
    QString escaped = text;
    // Backslashes are replaced before minus signs; the other order would turn the backslash of
    // each inserted minus escape into another escape.
    escaped.replace(u'\\', QLatin1String("\\e")).replace(u'-', QLatin1String("\\-"));
    // A roff line beginning with a dot or an apostrophe is read as a request; the zero-width
    // escape in front stops that. Only the start of the whole text is checked, so callers pass one
    // line at a time.
    if (escaped.startsWith(u'.') || escaped.startsWith(u'\''))
        escaped.prepend(QLatin1String("\\&"));
    return escaped;
}

/** A synopsis in roff: the words typed as they stand in bold, the placeholders (FILE, OUT.qze) in italics. */
QString roffSynopsis(const QString &synopsis)
{
    QStringList words;
    for (const QString &word : synopsis.split(u' ', Qt::SkipEmptyParts)) {
        qsizetype from = 0;
        qsizetype to = word.size();
        // Leading brackets and trailing brackets are split off, so "[--data-sheet" has the core
        // "--data-sheet" and "PW]]" has the core "PW"; the brackets stay in the regular font.
        while (from < to && word.at(from) == u'[')
            ++from;
        while (to > from && word.at(to - 1) == u']')
            --to;
        const QString core = word.mid(from, to - from);
        // Two or more capitals mark a placeholder: "FILE" and "OUT.qze" go italic, "--format" goes
        // bold.
        int capitals = 0;
        for (QChar c : core)
            capitals += c.isUpper() ? 1 : 0;
        const QLatin1String font(capitals >= 2 ? "\\fI" : "\\fB");
        // Each piece is escaped, and the font is reset after the core, so the closing brackets and
        // the next word start in the regular font.
        words << roffEscaped(word.left(from)) + font + roffEscaped(core) + QLatin1String("\\fR") +
                     roffEscaped(word.mid(to));
    }
    return words.join(u' ');
}

QString manPage()
{
    // The date field is left empty, and the version macro is joined to the literal at compile
    // time.
    QString page = QLatin1String(".TH EXAMORA\\-CLI 1 \"\" \"Examora " EXAMORA_VERSION "\" \"User Commands\"\n");
    page += QLatin1String(".SH NAME\nexamora\\-cli \\- ") + roffEscaped(QLatin1String(kSummary)) + u'\n';
    // Commands and options are not hyphenated, and long synopses break between words only.
    page += QLatin1String(".nh\n.ad l\n.SH SYNOPSIS\n");
    for (const CommandHelp &command : kCommands)
        page += QLatin1String(".br\n\\fBexamora\\-cli\\fR ") + roffSynopsis(QLatin1String(command.synopsis)) + u'\n';
    // The full companion's groups listed here are the ones needsFullCompanion names.
    page += QLatin1String(".SH DESCRIPTION\n"
                          "Questionnaires, language files and locked quiz packages are handled by examora\\-cli "
                          "itself; the records, results, stats, quiz, rtf, worksheet and spell commands are handed "
                          "to its companion examora\\-cli\\-full.\n");
    page += QLatin1String(".SH COMMANDS\n");
    for (const CommandHelp &command : kCommands)
        page += QLatin1String(".TP\n") + roffSynopsis(QLatin1String(command.synopsis)) + u'\n' +
                roffEscaped(QLatin1String(command.description)) + u'\n';
    // Typed words (keys, counters, exit codes) in bold, placeholders in italics.
    const auto section = [&page](const char *title, const char *intro, const auto &entries, bool typed) {
        // The intro is appended unescaped, so it must already be valid roff ending in a newline,
        // or be empty.
        page += QLatin1String(".SH ") + QLatin1String(title) + u'\n' + QLatin1String(intro);
        for (const CommandHelp &entry : entries)
            page += QLatin1String(".TP\n") +
                    (typed ? QString(QLatin1String(".B ") + roffEscaped(QLatin1String(entry.synopsis)))
                           : roffSynopsis(QLatin1String(entry.synopsis))) +
                    u'\n' + roffEscaped(QLatin1String(entry.description)) + u'\n';
    };
    // Folder placeholders go through roffSynopsis, so their capitals decide the italics.
    section("FOLDERS", "", kFolders, false);
    section("PACKAGE SETTINGS",
            "The \\fIKEY\\fRs of \\fBpackage write \\-\\-set\\fR \\fIKEY\\fR\\fB=0|1\\fR: 1 switches the "
            "setting on, 0 off; a setting not given is left out of the package and stays as the quiz window has "
            "it.\n",
            kPackageSettings, true);
    section("COUNTERS", "The \\fICOUNTER\\fRs of \\fBrecords allocate\\fR:\n", kCounters, true);
    section("OPTIONS", "", kOptions, false);
    // Exit codes are typed as they stand, so they are set in bold.
    section("EXIT STATUS", "", kExitCodes, true);
    page += QLatin1String(
        ".SH ENVIRONMENT\n.TP\n.B EXAMORA_PROGRAM_FOLDER\n"
        "The program folder to use (settings, sounds, language files, training records) in place of the "
        "per\\-user folder ~/.local/share/Examora. Like that one, a folder that is new or empty is filled from "
        "the installation's share/examora folder; a folder that holds anything is taken as it is.\n");
    page += QLatin1String(".SH EXAMPLES\n");
    for (const Example &example : kExamples) {
        // .RS indents the block and .nf turns off filling, so the command lines keep their breaks;
        // .fi and .RE restore both afterwards.
        page += QLatin1String(".PP\n") + roffEscaped(QLatin1String(example.what)) + QLatin1String("\n.PP\n.RS\n.nf\n");
        // Each example line is escaped on its own, so a line starting with a dot is guarded too.
        for (const QString &line : QString::fromLatin1(example.lines).split(u'\n'))
            page += roffEscaped(line) + u'\n';
        page += QLatin1String(".fi\n.RE\n");
    }
    page += QLatin1String(".SH SEE ALSO\n.BR examora (1)\n");
    return page;
}

/** The groups whose work needs the database, fonts or the spell engines: Qt Sql, Qt Gui, Hunspell and ICU. */
bool needsFullCompanion(const char *group)
{
    // This list must match the groups main dispatches only in the full build; otherwise the
    // lightweight build would print the usage for such a group instead of handing it on.
    for (const char *heavy : {"records", "results", "stats", "quiz", "rtf", "worksheet", "spell"}) {
        if (std::strcmp(group, heavy) == 0)
            return true;
    }
    return false;
}

#ifndef EXAMORA_CLI_FULL
/**
 * Questionnaires, packages and language files need Qt Core only, and a teacher's script may run
 * them hundreds of times; loading the database and drawing libraries as well would triple every
 * start. The other groups live in a companion program, found beside this one or where an
 * installation keeps helper programs, which takes over this process.
 */
[[noreturn]] void runFullCompanion(char *argv[])
{
    // readlink does not add a terminating zero, so its returned length is used; one byte is kept
    // spare, and on failure argv[0] serves instead.
    char self[4096];
    const ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
    std::string folder = n > 0 ? std::string(self, size_t(n)) : std::string(argv[0]);
    // Cuts at the last slash: "/usr/bin/examora-cli" becomes "/usr/bin"; a name without a slash
    // becomes empty and then the current folder.
    folder.erase(folder.find_last_of('/') == std::string::npos ? 0 : folder.find_last_of('/'));
    if (folder.empty())
        folder = ".";
    // The program's own folder is tried before the installation's libexec folder.
    for (const std::string &candidate :
         {folder + "/examora-cli-full", folder + "/../libexec/examora/examora-cli-full"}) {
        // execv replaces this process with the same argv, so the companion sees the same
        // arguments; it returns only when the start failed.
        if (::access(candidate.c_str(), X_OK) == 0) {
            ::execv(candidate.c_str(), argv);
            std::fprintf(stderr, "examora-cli: %s could not be started: %s\n", candidate.c_str(), std::strerror(errno));
            std::exit(cli::ExitFailure);
        }
    }
    // argv[1] exists here, because a heavy group is only found when argc > 1.
    std::fprintf(stderr, "examora-cli: the command \"%s\" needs examora-cli-full, which is not installed beside it\n",
                 argv[1]);
    std::exit(cli::ExitFailure);
}
#endif

} // namespace

int main(int argc, char *argv[])
{
    // Decided from the raw arguments before any Qt application exists, so the process can be
    // replaced without starting Qt.
    const bool heavy = argc > 1 && needsFullCompanion(argv[1]);
#ifndef EXAMORA_CLI_FULL
    if (heavy)
        runFullCompanion(argv);
#endif
    // A pointer, so that either application type can be chosen at run time.
    std::unique_ptr<QCoreApplication> app;
#ifdef EXAMORA_CLI_FULL
    // Documents need fonts, which need a GUI application; a terminal has no display, so the
    // offscreen platform serves unless the caller chose another. Printed results are drawn in fonts as well.
    if (heavy &&
        (qstrcmp(argv[1], "rtf") == 0 || qstrcmp(argv[1], "results") == 0 || qstrcmp(argv[1], "worksheet") == 0)) {
        // A platform already chosen by the caller is kept.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        // Without a session the platform warns on stderr, which is reserved for our own messages.
        if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
            // For user id 1000 under a /tmp temp path this gives /tmp/examora-runtime-1000, made
            // readable, writable and enterable by the owner only.
            const QByteArray dir = QDir::tempPath().toLocal8Bit() + "/examora-runtime-" + QByteArray::number(getuid());
            QDir().mkpath(QString::fromLocal8Bit(dir));
            QFile::setPermissions(QString::fromLocal8Bit(dir),
                                  QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
            qputenv("XDG_RUNTIME_DIR", dir);
        }
        // Only rtf, results and worksheet get a GUI application; the other heavy groups fall
        // through to the core application below.
        app = std::make_unique<QGuiApplication>(argc, argv);
    }
#endif
    if (!app)
        app = std::make_unique<QCoreApplication>(argc, argv);
    // Set before any command runs.
    QCoreApplication::setApplicationName(QStringLiteral("Examora"));
    QTextStream out(stdout);
    QTextStream err(stderr);
    QStringList args = QCoreApplication::arguments();
    // Drops the program path, so args holds only what the user typed.
    args.removeFirst();
    // With no arguments the usage goes to stderr and the call fails.
    if (args.isEmpty()) {
        err << usageText();
        return cli::ExitFailure;
    }
    // The help, version and man switches count only as the sole argument; with anything after them
    // they fall through to group dispatch and end in the usage.
    if (args.size() == 1 && (args.first() == QLatin1String("--help") || args.first() == QLatin1String("-h"))) {
        out << helpText();
        return 0;
    }
    if (args.size() == 1 && args.first() == QLatin1String("--version")) {
        out << "examora-cli " EXAMORA_VERSION "\n";
        return 0;
    }
    // Not in --help: the build turns it into the manual page, from the same table as the help.
    if (args.size() == 1 && args.first() == QLatin1String("--man")) {
        out << manPage();
        return 0;
    }
    // The group is removed, so each run function receives only its own arguments.
    const QString group = args.takeFirst();
    // The failure default covers an unknown group, which only prints the usage.
    int rc = cli::ExitFailure;
    if (group == QLatin1String("questionnaire")) {
        rc = cli::runQuestionnaire(args, out, err);
    } else if (group == QLatin1String("language")) {
        rc = cli::runLanguage(args, out, err);
    } else if (group == QLatin1String("package")) {
        rc = cli::runPackage(args, out, err);
#ifdef EXAMORA_CLI_FULL
    } else if (group == QLatin1String("records")) {
        rc = cli::runRecords(args, out, err);
    } else if (group == QLatin1String("results")) {
        rc = cli::runResults(args, out, err);
    } else if (group == QLatin1String("stats")) {
        rc = cli::runStats(args, out, err);
    } else if (group == QLatin1String("quiz")) {
        // Only quiz reads from stdin; no other group gets an input stream.
        QTextStream in(stdin);
        rc = cli::runQuiz(args, in, out, err);
    } else if (group == QLatin1String("rtf")) {
        rc = cli::runRichText(args, out, err);
    } else if (group == QLatin1String("worksheet")) {
        rc = cli::runWorksheet(args, out, err);
    } else if (group == QLatin1String("spell")) {
        rc = cli::runSpell(args, out, err);
#endif
    } else {
        err << usageText();
    }
    // Both streams are flushed before the exit code is returned, so buffered text is written
    // first.
    out.flush();
    err.flush();
    return rc;
}
