/*
 * Terminal commands over the training records. runRecords dispatches init, allocate, export,
 * import, restructure and copy on a database folder or a PostgreSQL server. runResults writes one
 * questionnaire's ranking as CSV or as a PDF ranking list or data sheet. The helpers are shared
 * with the quiz command: takeDatabaseOption takes a --database address out of the argument list,
 * and recordsAt and recordsExist resolve and check a location. Most records calls go through told,
 * which prints the notice and any error on stderr and turns the result into a bool that decides
 * the exit code.
 */
#include <optional>

#include <QDate>
#include <QDir>
#include <QFileInfo>

#include "Commands.h"
#include "RecordsPlace.h"
#include "base/core/Folders.h"
#include "base/core/InterfaceTexts.h"
#include "base/core/TextFile.h"
#include "questionnaire/core/TeacherPassword.h"
#include "records/core/RankingExport.h"
#include "records/core/RecordsTransfer.h"
#include "records/core/ResultsReport.h"
#include "records/core/Schema.h"
#include "records/core/TrainingDb.h"
#include "shell/core/SettingsFile.h"

namespace examora::cli {

namespace {

using records::Counter;
using records::TrainingDb;

constexpr int ExitSuccess = 0;

const char *const RecordsUsage =
    "usage: examora-cli records init FOLDER\n"
    "       examora-cli records allocate FOLDER COUNTER N\n"
    "       examora-cli records export FOLDER OUTDIR\n"
    "       examora-cli records import FOLDER CSVDIR\n"
    "       examora-cli records restructure FOLDER\n"
    "       examora-cli records copy FROM TO\n"
    "FOLDER is the database folder \"Tallyrix\" or a data root holding one; instead of FOLDER,\n"
    "--database postgresql://user@host:port/db (or ...?host=/socket/folder) names records on a PostgreSQL\n"
    "server, with the password from PGPASSWORD or the per-user settings.\n"
    "export writes Namen.csv, Dat.csv and SplStand.csv into OUTDIR; import adds the\n"
    "records of those three files in CSVDIR, all or nothing; restructure rebuilds the\n"
    "indexes, checks the database file and compacts it. copy copies all the records of FROM into\n"
    "TO (each a folder or a postgresql:// address) with their numbers and counters; TO must hold none.\n";

const char *const ResultsUsage =
    "usage: examora-cli results DATAROOT --quiz NAME --from YYYY-MM-DD --to YYYY-MM-DD [--csv OUT]\n"
    "       examora-cli results DATAROOT --quiz NAME --from YYYY-MM-DD --to YYYY-MM-DD --pdf OUT\n"
    "                   [--data-sheet [--password PW]]\n"
    "       --database postgresql://user@host:port/db in place of DATAROOT: the records on that server\n"
    "       the ranking of questionnaire NAME for exercises from the start of --from up to the start of --to;\n"
    "       --pdf writes the printed ranking list, with --data-sheet the data sheet (a page per exercise with\n"
    "       its wrongly answered questions). The data sheet is the teacher's: when the settings file of this\n"
    "       program folder or of DATAROOT holds a teacher password, --password must give it.\n";

/** Says on stderr what the records have to say (a repaired counter, why a call failed); true when it succeeded.
 *  Nobody is at the keyboard: a locked database is given up after the tries, not asked about. */
template <typename Result> bool told(const Result &result, QTextStream &err)
{
    // The notice is printed whatever the outcome, so a repaired counter is reported even on
    // success.
    if (!result.notice().isEmpty())
        err << result.notice() << '\n';
    // The error message is printed only on failure, and only when it has text.
    if (!result && !result.error().message.isEmpty())
        err << result.error().message << '\n';
    err.flush();
    return result.ok();
}

/**
 * Whether the teacher may see the data sheet from the terminal: every settings file in reach (the
 * program folder's and the data root's) that holds a teacher password must accept the one given.
 * Files are only read; an old number form is not upgraded here.
 */
bool teacherAdmitted(const QString &dataRoot, const std::optional<QString> &password, QTextStream &err)
{
    // The program folder's settings are always checked. The data root's file is added only when
    // its canonical path differs, so one file is never checked twice. Files that are missing,
    // unreadable or lack a password line are skipped. If no file holds a password, admission is
    // granted even without --password.
    QStringList files{shell::SettingsFile::defaultPath()};
    // Records on a server have no data root: the program folder's settings alone decide.
    const QString beside = dataRoot.isEmpty()
                               ? QString()
                               : base::Folders::withSlash(QDir::cleanPath(dataRoot)) + shell::SettingsFile::fileName();
    if (!beside.isEmpty() && QFileInfo(beside).canonicalFilePath() != QFileInfo(files.first()).canonicalFilePath())
        files << beside;
    for (const QString &file : files) {
        QStringList lines;
        if (!QFileInfo(file).isFile() || !base::readMixedLines(file, lines))
            continue;
        const QString stored = lines.value(shell::SettingsLine::PasswordScramble);
        if (stored.isEmpty())
            continue;
        if (!password) {
            err << "The data sheet needs the teacher password (--password) of " << file << '\n';
            return false;
        }
        if (!questionnaire::TeacherPassword::verify(stored, *password).ok) {
            err << forTerminal(base::InterfaceTexts::text(base::Text::AuthorisationDenied)) << '\n';
            return false;
        }
    }
    return true;
}

// Compares the name exactly, case included, with the table name of each of the three counters; any
// other text gives nullopt.
std::optional<Counter> counterNamed(const QString &name)
{
    for (const Counter c : {Counter::NamenID, Counter::DatID, Counter::SplStandID})
        if (records::Schema::tableName(c) == name)
            return c;
    return std::nullopt;
}

} // namespace

// Only the first --database is taken. Without the option, the function returns true and leaves
// server untouched. The option and its value are removed, so the remaining arguments keep the
// positions that the commands' size checks expect.
bool takeDatabaseOption(QStringList &args, std::optional<records::Location> &server, QTextStream &err)
{
    const qsizetype at = args.indexOf(QStringLiteral("--database"));
    if (at < 0)
        return true;
    if (at + 1 >= args.size()) {
        err << "--database needs a value\n";
        return false;
    }
    const QString address = args.at(at + 1);
    args.remove(at, 2);
    QString problem;
    // Text that is not an address skips parse, so it gets the generic message; a malformed address
    // gets parse's own problem text.
    const auto where =
        records::Location::isAddress(address) ? records::Location::parse(address, &problem) : std::nullopt;
    if (!where) {
        err << (problem.isEmpty() ? QStringLiteral("--database takes a postgresql:// address: ") + address : problem)
            << '\n';
        return false;
    }
    server = where;
    return true;
}

// Resolves FOLDER-or-address text into a location, printing the problem on stderr when it cannot.
std::optional<records::Location> recordsAt(const QString &text, QTextStream &err)
{
    QString problem;
    const auto where = records::Location::ofRecords(text, &problem);
    if (!where)
        err << problem << '\n';
    return where;
}

// Checks only that records exist; it creates nothing, so read-only commands leave an empty folder
// as it was.
bool recordsExist(const records::Location &where, QTextStream &err)
{
    if (TrainingDb::recordsExist(where))
        return true;
    err << "No training records in " << where.text() << '\n';
    return false;
}

QString databaseFolder(const QString &folder)
{
    return records::Location::databaseFolderOf(folder);
}

// The first remaining argument selects the command, and the exact argument count must match that
// command's form. Anything else prints the usage and fails.
int runRecords(const QStringList &given, QTextStream &out, QTextStream &err)
{
    QStringList args = given;
    std::optional<records::Location> server;
    if (!takeDatabaseOption(args, server, err))
        return ExitFailure;
    const QString command = args.value(0);
    if (command == QLatin1String("copy")) {
        // copy names both locations itself, so a --database option, or any count other than two
        // locations, is a usage error.
        if (server || args.size() != 3) {
            err << RecordsUsage;
            return ExitFailure;
        }
        // Both locations are resolved before the check, so a problem with each is reported in one
        // run. Only the source must already hold records.
        const auto from = recordsAt(args.at(1), err);
        const auto to = recordsAt(args.at(2), err);
        if (!from || !to || !recordsExist(*from, err))
            return ExitFailure;
        TrainingDb source(*from);
        TrainingDb target(*to);
        const auto copied = records::RecordsTransfer::copyRecords(source, target);
        if (!told(copied, err))
            return ExitFailure;
        out << copied->names << " names, " << copied->exercises << " exercises, " << copied->states
            << " question rows, " << copied->choices << " wrong answers\n";
        return ExitSuccess;
    }
    // The records of the FOLDER argument, or of the server given: then there is no FOLDER.
    if (server)
        args.insert(1, QString());
    // Rebuilt on each call. With a server, args.at(1) is never read.
    const auto where = [&] { return server ? *server : records::Location::folder(databaseFolder(args.at(1))); };
    if (command == QLatin1String("init") && args.size() == 2) {
        TrainingDb db(where());
        return told(db.createMissingTables(), err) ? ExitSuccess : ExitFailure;
    }
    if (command == QLatin1String("allocate") && args.size() == 4) {
        const std::optional<Counter> counter = counterNamed(args.at(2));
        if (!counter) {
            err << "unknown counter: " << args.at(2) << " (NamenID, DatID or SplStandID)\n";
            return ExitFailure;
        }
        bool ok = false;
        // N must parse as a whole number and be at least 1; "0" or "ten" is rejected before the
        // database is touched.
        const qint64 n = args.at(3).toLongLong(&ok);
        if (!ok || n < 1) {
            err << "N must be a whole number of at least 1: " << args.at(3) << '\n';
            return ExitFailure;
        }
        // Like a quiz window: the tables are made ready before the first number is taken.
        TrainingDb db(where());
        if (!told(db.createMissingTables(), err))
            return ExitFailure;
        const records::Result<qint64> last = db.AllocateId(*counter, n);
        if (!told(last, err))
            return ExitFailure;
        // Prints the value that AllocateId returns, one line, for scripts to read.
        out << *last << '\n';
        return ExitSuccess;
    }
    if (command == QLatin1String("export") && args.size() == 3) {
        // Exporting reads only: a folder without records is not given any.
        if (!recordsExist(where(), err))
            return ExitFailure;
        TrainingDb db(where());
        if (!told(records::RecordsTransfer::exportTables(db, args.at(2)), err))
            return ExitFailure;
        for (const QString &name : records::RecordsTransfer::fileNames())
            out << QDir(args.at(2)).filePath(name) << '\n';
        return ExitSuccess;
    }
    if (command == QLatin1String("import") && args.size() == 3) {
        TrainingDb db(where());
        if (!told(db.createMissingTables(), err))
            return ExitFailure;
        const auto counts = records::RecordsTransfer::importTables(db, args.at(2));
        // On failure the error goes through forTerminal instead of told, so any notice is not
        // printed. On success, told below prints the notice, and its return value is not needed.
        if (!counts) {
            err << forTerminal(counts.error().message) << '\n';
            return ExitFailure;
        }
        told(counts, err);
        out << counts->names << " new names, " << counts->exercises << " exercises, " << counts->states
            << " question rows\n";
        return ExitSuccess;
    }
    if (command == QLatin1String("restructure") && args.size() == 2) {
        // The tables are created first if missing, then restructure runs; its result text is
        // printed as returned.
        TrainingDb db(where());
        if (!told(db.createMissingTables(), err))
            return ExitFailure;
        const auto done = records::RecordsTransfer::restructure(db);
        if (!done) {
            err << forTerminal(done.error().message) << '\n';
            return ExitFailure;
        }
        out << forTerminal(*done) << '\n';
        return ExitSuccess;
    }
    // Reached by an unknown command or a known one with the wrong argument count.
    err << RecordsUsage;
    return ExitFailure;
}

// --quiz, --from and --to are always known. valueOptions take the next argument, and flagOptions
// stand alone. The first argument not starting with "--" is the folder. Dates must be ISO
// YYYY-MM-DD; a day past the month's end fails isValid and stops parsing. After the loop, the
// folder (or a --database value), --quiz, --from and --to are each required.
std::optional<RangeArguments> readRangeArguments(const QStringList &args, const QStringList &valueOptions,
                                                 const QStringList &flagOptions, const char *usage, QTextStream &err)
{
    RangeArguments given;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &a = args.at(i);
        const bool hasValue = i + 1 < args.size();
        if (a == QLatin1String("--quiz") && hasValue) {
            given.quiz = args.at(++i);
        } else if ((a == QLatin1String("--from") || a == QLatin1String("--to")) && hasValue) {
            const QDate date = QDate::fromString(args.at(++i), Qt::ISODate);
            if (!date.isValid()) {
                err << "not a date (YYYY-MM-DD): " << args.at(i) << '\n';
                return std::nullopt;
            }
            (a == QLatin1String("--from") ? given.from : given.to) = date;
        } else if (valueOptions.contains(a) && hasValue) {
            given.values.insert(a, args.at(++i));
        } else if (flagOptions.contains(a)) {
            given.flags << a;
        } else if (!a.startsWith(QLatin1String("--")) && given.folder.isEmpty()) {
            given.folder = a;
        } else {
            // Say what was wrong before how it is used.
            if (!a.startsWith(QLatin1String("--")))
                err << "one data folder only: " << a << '\n';
            else if (!hasValue && (valueOptions + QStringList{"--quiz", "--from", "--to"}).contains(a))
                err << a << " needs a value\n";
            else
                err << "unknown option: " << a << '\n';
            err << usage;
            return std::nullopt;
        }
    }
    QStringList missing;
    // A --database value stands in for the DATAROOT folder.
    if (given.folder.isEmpty() && !given.values.contains(QStringLiteral("--database")))
        missing << QStringLiteral("DATAROOT");
    if (given.quiz.isEmpty())
        missing << QStringLiteral("--quiz");
    if (!given.from.isValid())
        missing << QStringLiteral("--from");
    if (!given.to.isValid())
        missing << QStringLiteral("--to");
    if (!missing.isEmpty()) {
        err << "missing: " << missing.join(QStringLiteral(", ")) << '\n' << usage;
        return std::nullopt;
    }
    return given;
}

// --database is run through takeDatabaseOption on a two-item list, so it gets the same address
// checks as the other commands. Without it, the folder's database is used. A folder given
// alongside --database is still passed to teacherAdmitted.
int runResults(const QStringList &args, QTextStream &out, QTextStream &err)
{
    const std::optional<RangeArguments> given = readRangeArguments(
        args,
        {QStringLiteral("--csv"), QStringLiteral("--pdf"), QStringLiteral("--password"), QStringLiteral("--database")},
        {QStringLiteral("--data-sheet")}, ResultsUsage, err);
    if (!given)
        return ExitFailure;
    std::optional<records::Location> where;
    if (given->values.contains(QStringLiteral("--database"))) {
        QStringList option{QStringLiteral("--database"), given->values.value(QStringLiteral("--database"))};
        if (!takeDatabaseOption(option, where, err))
            return ExitFailure;
    } else {
        where = records::Location::folder(databaseFolder(given->folder));
    }
    const QString &folder = given->folder;
    const QString &quiz = given->quiz;
    const QDate &from = given->from;
    const QDate &to = given->to;
    const QString csv = given->values.value(QStringLiteral("--csv"));
    const QString pdf = given->values.value(QStringLiteral("--pdf"));
    const std::optional<QString> password =
        given->values.contains(QStringLiteral("--password"))
            ? std::optional<QString>(given->values.value(QStringLiteral("--password")))
            : std::nullopt;
    const bool dataSheet = given->flags.contains(QStringLiteral("--data-sheet"));
    QString problem;
    // Option conflicts are checked before any file or record is read.
    if (dataSheet && pdf.isEmpty())
        problem = QStringLiteral("--data-sheet goes with --pdf");
    else if (!csv.isEmpty() && !pdf.isEmpty())
        problem = QStringLiteral("--csv and --pdf: one at a time");
    if (!problem.isEmpty()) {
        err << problem << '\n' << ResultsUsage;
        return ExitFailure;
    }
    // The teacher check comes before the records check, so a refused password never reveals
    // whether records exist.
    if (dataSheet && !teacherAdmitted(folder, password, err))
        return ExitFailure;
    if (!recordsExist(*where, err))
        return ExitFailure;
    TrainingDb db(*where);
    const auto ranking = db.ranking(quiz, from, to);
    if (!ranking) {
        err << ranking.error().message << '\n';
        return ExitFailure;
    }
    using base::InterfaceTexts;
    namespace Line = base::Line;
    // The results grid's column titles in the language in force (English in the terminal).
    const QStringList titles{InterfaceTexts::line(Line::ResultsColumn0Title),
                             InterfaceTexts::line(Line::ResultsColumn1Title),
                             InterfaceTexts::line(Line::ResultsColumn2Title),
                             QStringLiteral("Min"),
                             QStringLiteral("Sec"),
                             InterfaceTexts::text(base::Text::Date)};
    // rankRows orders the ranking once; the PDF and CSV paths both use the same ranked list.
    const QList<records::RankedRow> ranked = records::rankRows(*ranking);
    if (!pdf.isEmpty()) {
        // The heading reads as the window's does, with the dates in the form they were given.
        const QString what = InterfaceTexts::text(dataSheet ? base::Text::DataSheet : base::Text::ResultsTable);
        const records::ReportTexts texts{
            what + QStringLiteral(": ") + quiz + u',' + InterfaceTexts::line(Line::ResultsLabel2Caption) +
                from.toString(Qt::ISODate) + InterfaceTexts::line(Line::ResultsLabel3Caption) +
                to.toString(Qt::ISODate),
            titles, InterfaceTexts::text(base::Text::IncorrectlyAnswered)};
        QList<records::DataSheetEntry> entries;
        if (dataSheet) {
            // The data sheet needs each ranked exercise's wrongly answered question numbers. The
            // first lookup that fails aborts the run without writing anything.
            for (const records::RankedRow &row : ranked) {
                const auto wrong = db.wrongQuestionNumbers(row.row.DatNr);
                if (!wrong) {
                    err << wrong.error().message << '\n';
                    return ExitFailure;
                }
                entries.append(records::DataSheetEntry{row, *wrong});
            }
        }
        const records::ResultsReport report = dataSheet ? records::ResultsReport::dataSheet(texts, entries)
                                                        : records::ResultsReport::ranking(texts, ranked);
        const QByteArray bytes = report.pdf();
        QString reason;
        // An empty PDF counts as a failure too; the reason is then empty, since saveFileSafely was
        // never called.
        if (bytes.isEmpty() || !base::saveFileSafely(pdf, bytes, &reason)) {
            err << "Could not save " << pdf << ": " << reason << '\n';
            return ExitFailure;
        }
        out << report.pageCount() << " pages\n";
        return ExitSuccess;
    }
    // The CSV uses only the first, third and sixth column titles.
    const QStringList lines = records::rankingCsv(ranked, titles.at(0), titles.at(2), titles.at(5));
    // Without --csv, the lines go to stdout.
    if (csv.isEmpty()) {
        for (const QString &line : lines)
            out << line << '\n';
        return ExitSuccess;
    }
    QString reason;
    // The lines are joined with CRLF and encoded as plain text before the save.
    if (!base::saveFileSafely(csv, base::encodePlainText(base::joinCrLf(lines)), &reason)) {
        err << "Could not save " << csv << ": " << reason << '\n';
        return ExitFailure;
    }
    return ExitSuccess;
}

} // namespace examora::cli
