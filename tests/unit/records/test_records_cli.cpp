/*
 * Runs the records, results, stats, quiz and copy commands of the command-line program as child
 * processes and checks their exit codes, their output on both streams, and the databases they
 * leave behind. Refusals are expected to exit with 2 and to touch nothing, while success exits
 * with 0. Place prepares a folder or a server database for one test, together with the arguments
 * that name it, and dump turns every row into typed text so that two sets of records can be
 * compared exactly. Several tests start processes concurrently or copy the program binaries, so
 * they depend on files and a server being reachable from the test.
 */
#include <algorithm>
#include <functional>
#include <memory>

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "RecordsEngines.h"
#include "TestPaths.h"
#include "common/CliRun.h"
#include "common/QuizFixture.h"
#include "common/SqlConnection.h"
#include "records/core/TrainingDb.h"

namespace {

using clitest::Cli;
using clitest::Run;

// Puts "records" before the arguments; tests of the other commands build their own argument lists.
Run runCli(const QStringList &args)
{
    return clitest::run(QStringList{QStringLiteral("records")} + args);
}

using Connection = SqlConnection;
using examora::records::Location;

/** Where one test's records are, and how the terminal companion is told: FOLDER, or --database ADDRESS. */
struct Place
{
    // Owns the test records for as long as the Place lives.
    std::unique_ptr<enginetest::TestRecords> records;
    QStringList args;

    /** root: a data root or its "Tallyrix" folder. */
    Place(const QString &engine, const QString &root)
        : records(std::make_unique<enginetest::TestRecords>(
              engine,
              QFileInfo(root).fileName() == QLatin1String("Tallyrix") ? root : root + QStringLiteral("/Tallyrix")))
    {
        // For a folder the root is passed on as given, not the normalised path, so the program's
        // own resolution of a data root is exercised too.
        args = records->isServer() ? QStringList{"--database", records->location().text()} : QStringList{root};
    }
    const Location &where() const { return records->location(); }
};

/**
 * Every row of the six tables and the clicks, each value with its type as the engine hands it back
 * ("integer:5", "text:'Anna'", "null"), in the order of the numbers: two dumps are equal when the
 * records are equal byte for byte.
 */
QStringList dump(const Location &where)
{
    enginetest::Connection c(where);
    // The counters come first, then the data tables, then the clicks; each entry lists the columns
    // to print in order.
    const QList<std::pair<const char *, QStringList>> tables{
        {"NamenID", {"ID1"}},
        {"DatID", {"ID2"}},
        {"SplStandID", {"ID3"}},
        {"Namen", {"NameNr", "Name", "Datei"}},
        {"Dat", {"DatNr", "NameNr", "Datum", "Score", "Zeit", "A", "F", "fertig"}},
        {"SplStand", {"SpielStandNr", "DatNr", "FrageNo", "FrZeit", "falsch", "notsolved"}},
        {"WrongChoice", {"SpielStandNr", "Datum", "Antwort", "ersterVersuch"}}};
    QStringList lines;
    for (const auto &[table, columns] : tables) {
        QStringList typed;
        for (const QString &column : columns) {
            // The server's types are fixed; SQLite says what each value holds.
            typed << (c.isServer() ? QStringLiteral("CASE WHEN %1 IS NULL THEN 'null' WHEN pg_typeof(%1) = "
                                                    "'bigint'::regtype THEN 'integer:' || %1 ELSE 'text:' || "
                                                    "encode(convert_to(%1::text, 'UTF8'), 'hex') END")
                                         .arg(column)
                                   : QStringLiteral("CASE WHEN %1 IS NULL THEN 'null' WHEN typeof(%1) = 'integer' "
                                                    "THEN 'integer:' || %1 ELSE typeof(%1) || ':' || "
                                                    "lower(hex(CAST(%1 AS BLOB))) END")
                                         .arg(column));
        }
        const QString order =
            QLatin1String(table) == QLatin1String("WrongChoice") ? QStringLiteral("rowid") : columns.first();
        // The typed columns of a row are joined by spaces and the row is prefixed with its table's
        // name.
        for (const QString &row :
             c.rows(QStringLiteral("SELECT %1 FROM %2 ORDER BY %3").arg(typed.join(" || ' ' || "), table, order)))
            lines << QLatin1String(table) + u' ' + row;
    }
    return lines;
}

} // namespace

// One slot per behaviour of the command-line program; every test works in its own temporary folder
// or server database.
class TestRecordsCli : public QObject
{
    Q_OBJECT

private slots:
    void initCreatesTheFolderAndTheTablesOnce()
    {
        QTemporaryDir dir;
        // Several missing levels of folders must all be created by init.
        const QString folder = dir.path() + QStringLiteral("/server/share/Tallyrix");
        const Run init = runCli({"init", folder});
        QCOMPARE(init.exitCode, 0);
        QCOMPARE(init.err, QString());
        const QString file = folder + QStringLiteral("/Tallyrix.sqlite");
        QVERIFY(QFileInfo(file).isFile());
        {
            Connection db(file);
            // The six of every database and the wrong clicks' table.
            QCOMPARE(db.value("SELECT count(*) FROM sqlite_master WHERE type = 'table'"), QStringLiteral("7"));
            // All three counters start at 0.
            QCOMPARE(db.value("SELECT ID1 + ID2 + ID3 FROM NamenID, DatID, SplStandID"), QStringLiteral("0"));
        }

        // allocate prints the last number of the block it hands out: 10 numbers from 0 give 1 to
        // 10 and print 10, and 3 more print 13.
        QCOMPARE(runCli({"allocate", folder, "SplStandID", "10"}).out, QStringLiteral("10\n"));
        QCOMPARE(runCli({"allocate", folder, "SplStandID", "3"}).out, QStringLiteral("13\n"));
        // Each counter runs on its own: NamenID starts at 1 despite SplStandID standing at 13.
        QCOMPARE(runCli({"allocate", folder, "NamenID", "1"}).out, QStringLiteral("1\n"));
        // A second init keeps what exists, so SplStandID goes on at 14.
        QCOMPARE(runCli({"init", folder}).exitCode, 0);
        QCOMPARE(runCli({"allocate", folder, "SplStandID", "1"}).out, QStringLiteral("14\n"));
    }

    void wrongArguments_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("message");
        // "@" stands for the records folder and is replaced in the test; every row must fail with
        // exit code 2.
        QTest::newRow("unknown counter") << QStringList{"allocate", "@", "Dat", "3"} << "unknown counter: Dat";
        // Counter names are matched with case, so "datid" is unknown.
        QTest::newRow("counter name is exact")
            << QStringList{"allocate", "@", "datid", "3"} << "unknown counter: datid";
        QTest::newRow("zero numbers") << QStringList{"allocate", "@", "DatID", "0"} << "at least 1: 0";
        QTest::newRow("negative") << QStringList{"allocate", "@", "DatID", "-3"} << "at least 1: -3";
        // A count that is not a number gets the same message as zero or a negative count.
        QTest::newRow("not a number") << QStringList{"allocate", "@", "DatID", "ten"} << "at least 1: ten";
        QTest::newRow("N missing") << QStringList{"allocate", "@", "DatID"} << "usage:";
        QTest::newRow("unknown command") << QStringList{"reset", "@"} << "usage:";
    }
    void wrongArguments()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, message);
        QTemporaryDir dir;
        const QString folder = dir.path() + QStringLiteral("/Tallyrix");
        args.replaceInStrings(QStringLiteral("@"), folder);
        const Run run = runCli(args);
        // Each refusal happens before the folder is touched: nothing on standard output and no
        // folder created.
        QCOMPARE(run.exitCode, 2);
        QCOMPARE(run.out, QString());
        QVERIFY2(run.err.contains(message), qPrintable(run.err));
        QVERIFY(!QFileInfo::exists(folder));
    }

    void companionFoundBesideOrSaidMissing()
    {
        // The records commands live in examora-cli-full: found beside examora-cli as installed, and
        // said clearly, not run half, when it is not there.
        QTemporaryDir dir;
        const QString bin = dir.filePath(QStringLiteral("usr/bin"));
        QDir().mkpath(bin);
        // A lone copy of the program in a bin folder, without the companion that carries the
        // records commands.
        QVERIFY(QFile::copy(clitest::Cli, bin + QStringLiteral("/examora-cli")));
        QFile::setPermissions(bin + QStringLiteral("/examora-cli"), QFile::ReadOwner | QFile::ExeOwner);
        const QString folder = dir.filePath(QStringLiteral("Tallyrix"));
        QProcess p;
        p.start(bin + QStringLiteral("/examora-cli"), {QStringLiteral("records"), QStringLiteral("init"), folder});
        QVERIFY(p.waitForFinished(60000));
        // Without the companion the command exits with 2, names what is missing, and creates no
        // folder.
        QCOMPARE(p.exitCode(), 2);
        QVERIFY2(QString::fromUtf8(p.readAllStandardError()).contains(QStringLiteral("needs examora-cli-full")),
                 "the missing companion is named");
        QVERIFY(!QFileInfo::exists(folder));

        // The companion is placed in libexec beside bin, as an installation would lay it out.
        const QString libexec = dir.filePath(QStringLiteral("usr/libexec/examora"));
        QDir().mkpath(libexec);
        QVERIFY(QFile::copy(QFileInfo(clitest::Cli).absolutePath() + QStringLiteral("/examora-cli-full"),
                            libexec + QStringLiteral("/examora-cli-full")));
        QFile::setPermissions(libexec + QStringLiteral("/examora-cli-full"), QFile::ReadOwner | QFile::ExeOwner);
        p.start(bin + QStringLiteral("/examora-cli"), {QStringLiteral("records"), QStringLiteral("init"), folder});
        QVERIFY(p.waitForFinished(60000));
        // Now the same call is handed on and succeeds, creating the database file.
        QCOMPARE(p.exitCode(), 0);
        QVERIFY(QFileInfo::exists(folder + QStringLiteral("/Tallyrix.sqlite")));
    }

    void busyDatabaseEndsTheCommand()
    {
        QTemporaryDir dir;
        const QString folder = dir.path() + QStringLiteral("/Tallyrix");
        // allocate on a folder that does not exist yet creates it together with the database.
        QCOMPARE(runCli({"allocate", folder, "DatID", "5"}).out, QStringLiteral("5\n"));
        Connection holder(folder + QStringLiteral("/Tallyrix.sqlite"));
        // An exclusive transaction held by another connection locks the file for the whole run.
        QVERIFY(holder.exec("BEGIN EXCLUSIVE"));
        const Run run = runCli({"allocate", folder, "DatID", "1"});
        QVERIFY(holder.exec("ROLLBACK"));
        QCOMPARE(run.exitCode, 2);
        QCOMPARE(run.out, QString());
        // The run fails with exit code 2, prints nothing on standard output, and gives this
        // message word for word.
        QCOMPARE(run.err, QStringLiteral("Database is busy! Try again?\n"));
        // The counter still stands at 5, so the refused run booked nothing.
        QCOMPARE(holder.value("SELECT ID2 FROM DatID"), QStringLiteral("5"));
    }

    void folderIsTheDatabaseFolderOrADataRoot_data()
    {
        QTest::addColumn<QString>("given");
        QTest::addColumn<QString>("database");
        // The folder itself or its parent data root, with or without a trailing slash, must reach
        // the same database file.
        QTest::newRow("database folder") << "/server/Tallyrix"
                                         << "/server/Tallyrix/Tallyrix.sqlite";
        QTest::newRow("database folder with a slash") << "/server/Tallyrix/"
                                                      << "/server/Tallyrix/Tallyrix.sqlite";
        QTest::newRow("data root") << "/server"
                                   << "/server/Tallyrix/Tallyrix.sqlite";
        QTest::newRow("data root with a slash") << "/server/"
                                                << "/server/Tallyrix/Tallyrix.sqlite";
    }
    void folderIsTheDatabaseFolderOrADataRoot()
    {
        QFETCH(QString, given);
        QFETCH(QString, database);
        QTemporaryDir dir;
        QCOMPARE(runCli({"init", dir.path() + given}).exitCode, 0);
        QVERIFY(QFileInfo(dir.path() + database).isFile());
        QCOMPARE(runCli({"allocate", dir.path() + given, "DatID", "2"}).out, QStringLiteral("2\n"));
        // The other way of naming the same records goes on with the same numbers.
        QCOMPARE(runCli({"allocate", dir.path() + "/server", "DatID", "1"}).out, QStringLiteral("3\n"));
        QCOMPARE(runCli({"allocate", dir.path() + "/server/Tallyrix", "DatID", "1"}).out, QStringLiteral("4\n"));
        // No database is made at the data root itself, and none in a doubled folder.
        QVERIFY(!QFileInfo::exists(dir.path() + "/server/Tallyrix.sqlite"));
        QVERIFY(!QFileInfo::exists(dir.path() + "/server/Tallyrix/Tallyrix/Tallyrix.sqlite"));
    }

    void resultsRankTheFinishedExercisesOfTheRange_data() { enginetest::addEngines(); }
    void resultsRankTheFinishedExercisesOfTheRange()
    {
        QFETCH(QString, engine);
        QTemporaryDir dir;
        const QString root = dir.path() + QStringLiteral("/server");
        // The engine comes from the data row; place.args names the records in the way that engine
        // needs.
        const Place place(engine, root);
        QCOMPARE(runCli(QStringList{"init"} + place.args).exitCode, 0);
        {
            enginetest::Connection db(place.where());
            QVERIFY(db.exec("INSERT INTO Namen VALUES (1, 'Anna,17', 'Physics.qzd')"));
            QVERIFY(db.exec("INSERT INTO Namen VALUES (2, 'Smith,J, 7', 'Physics.qzd')"));
            QVERIFY(db.exec("INSERT INTO Namen VALUES (3, 'Ben,3', 'Other.qze')"));
            const QString dat = QStringLiteral("INSERT INTO Dat (DatNr, NameNr, Datum, Score, Zeit, A, F, fertig) "
                                               "VALUES (%1, %2, '%3', %4, %5, 1, 0, %6)");
            // Rows 1 to 3 qualify: Anna 80 % in 125 s, Smith 80 % in 90 s, Anna 100 % in 300 s at
            // midnight of the 6th.
            for (const QString &row : {dat.arg(1).arg(1).arg("2024-03-05 09:30:15").arg(80).arg(125).arg(1),
                                       dat.arg(2).arg(2).arg("2024-03-05 10:00:00").arg(80).arg(90).arg(1),
                                       dat.arg(3).arg(1).arg("2024-03-06 00:00:00").arg(100).arg(300).arg(1),
                                       // Left out: unfinished, unranked, on the --to day, another file.
                                       dat.arg(4).arg(1).arg("2024-03-05 11:00:00").arg(100).arg(10).arg(0),
                                       dat.arg(5).arg(2).arg("2024-03-05 11:00:00").arg(-1).arg(10).arg(1),
                                       dat.arg(6).arg(2).arg("2024-03-07 08:00:00").arg(100).arg(10).arg(1),
                                       dat.arg(7).arg(3).arg("2024-03-05 11:00:00").arg(100).arg(10).arg(1)})
                QVERIFY2(db.exec(row), qPrintable(row));
        }
        // Only Physics.qzd exercises from 5 to 7 March count.
        const QStringList args{"--quiz", "Physics.qzd", "--from", "2024-03-05", "--to", "2024-03-07"};
        QProcess p;
        p.start(Cli, QStringList{"results"} + place.args + args);
        QVERIFY(p.waitForFinished(60000));
        QCOMPARE(p.exitCode(), 0);
        // 100 % ranks above 80 %, and of the two 80 % rows the faster one (90 s) ranks first; 300
        // s prints as 5 min 0 s and the midnight row as its date alone.
        const QString expected = QStringLiteral("Rank,Name,ID,% correct,Min,Sec,Date\n"
                                                "1,Anna,17,100,5,0,03/06/2024\n"
                                                "2,Smith,\"J, 7\",80,1,30,03/05/2024 10:00:00\n"
                                                "3,Anna,17,80,2,5,03/05/2024 09:30:15\n");
        QCOMPARE(QString::fromUtf8(p.readAllStandardOutput()), expected);

        // The same lines into a file, with CR LF; the old file is replaced only when all is written.
        const QString out = dir.path() + QStringLiteral("/PhysicsR.csv");
        p.start(Cli, QStringList{"results"} + place.args + args + QStringList{"--csv", out});
        QVERIFY(p.waitForFinished(60000));
        QCOMPARE(p.exitCode(), 0);
        QFile file(out);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The file holds the same text with CR LF line ends, compared as Latin-1 bytes.
        QCOMPARE(file.readAll(), QString(expected).replace(QStringLiteral("\n"), QStringLiteral("\r\n")).toLatin1());
    }

    void resultsRefuseWhatTheyCannotRead_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("message");
        // "@" becomes a folder that init prepared; "@/none" holds no records.
        QTest::newRow("no records") << QStringList{"@/none",     "--quiz", "a.qze",     "--from",
                                                   "2024-01-01", "--to",   "2024-02-01"}
                                    << "No training records in";
        // Dates must be given as year-month-day; a day.month.year date is refused.
        QTest::newRow("bad date") << QStringList{"@", "--quiz", "a.qze", "--from", "5.3.2024", "--to", "2024-02-01"}
                                  << "not a date";
        // A missing required option is named first, then the usage is printed.
        QTest::newRow("no questionnaire") << QStringList{"@", "--from", "2024-01-01", "--to", "2024-02-01"}
                                          << "missing: --quiz\nusage: examora-cli results";
        // A mistake is named before the usage is shown.
        const QStringList range{"@", "--quiz", "a.qze", "--from", "2024-01-01", "--to", "2024-02-01"};
        QTest::newRow("unknown option") << range + QStringList{"--bogus"} << "unknown option: --bogus\nusage:";
        QTest::newRow("--pdf without a file") << range + QStringList{"--pdf"} << "--pdf needs a value";
        QTest::newRow("--csv and --pdf") << range + QStringList{"--csv", "a.csv", "--pdf", "a.pdf"}
                                         << "--csv and --pdf: one at a time";
        QTest::newRow("--data-sheet alone") << range + QStringList{"--data-sheet"} << "--data-sheet goes with --pdf";
    }
    void resultsRefuseWhatTheyCannotRead()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, message);
        QTemporaryDir dir;
        // init is run first so that only the arguments, not the records, can be at fault.
        QCOMPARE(runCli({"init", dir.path()}).exitCode, 0);
        args.replaceInStrings(QStringLiteral("@"), dir.path());
        QProcess p;
        p.start(Cli, QStringList{"results"} + args);
        QVERIFY(p.waitForFinished(60000));
        QCOMPARE(p.exitCode(), 2);
        const QString err = QString::fromUtf8(p.readAllStandardError());
        QVERIFY2(err.contains(message), qPrintable(err));
    }

    void resultsAsPdf_data()
    {
        QTest::addColumn<QStringList>("extra");
        QTest::addColumn<QString>("storedPassword");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("said");
        QTest::addColumn<int>("pages");
        // "pw" in the old number form: its byte sum times 1713.
        const QString pw = QStringLiteral("395703");
        // The ranking list prints on one page with or without a stored password.
        QTest::newRow("ranking list") << QStringList{} << pw << 0 << "1 pages" << 1;
        QTest::newRow("data sheet, no password set") << QStringList{"--data-sheet"} << "" << 0 << "3 pages" << 3;
        QTest::newRow("data sheet, password")
            << QStringList{"--data-sheet", "--password", "pw"} << pw << 0 << "3 pages" << 3;
        // With a password stored, the data sheet needs --password; without it the command exits
        // with 2 and no PDF is written.
        QTest::newRow("data sheet, password missing") << QStringList{"--data-sheet"} << pw << 2 << "--password" << 0;
        QTest::newRow("data sheet, wrong password")
            << QStringList{"--data-sheet", "--password", "px"} << pw << 2 << "Authorisation denied!" << 0;
    }
    void resultsAsPdf()
    {
        QFETCH(QStringList, extra);
        QFETCH(QString, storedPassword);
        QFETCH(int, exitCode);
        QFETCH(QString, said);
        QFETCH(int, pages);
        QTemporaryDir dir;
        const QString root = dir.path() + QStringLiteral("/root");
        QCOMPARE(runCli({"init", root}).exitCode, 0);
        {
            Connection db(root + QStringLiteral("/Tallyrix/Tallyrix.sqlite"));
            QVERIFY(db.exec("INSERT INTO Namen VALUES (1, 'Anna,17', 'Physics.qzd'), (2, 'Ben,', 'Physics.qzd')"));
            QVERIFY(db.exec("INSERT INTO Dat (DatNr, NameNr, Datum, Score, Zeit, A, F, fertig) VALUES "
                            "(1, 1, '2024-03-05 09:30:15', 80, 125, 5, 1, 1), (2, 2, '2024-03-05 10:00:00', 100, 90, "
                            "5, 0, 1), (3, 1, '2024-03-06 10:00:00', 60, 90, 5, 2, 1)"));
            // State rows of exercises 1 and 3 are marked wrong, so the data sheet has wrong
            // answers to show.
            QVERIFY(db.exec("INSERT INTO SplStand VALUES (1, 1, 2, 5, 1, 0), (2, 3, 1, 5, 1, 0), (3, 3, 4, 5, 1, 0)"));
        }
        // The teacher's settings beside the records; the terminal's own program folder holds none.
        QStringList settings(44);
        // Forty-four empty lines with only the eighth set to the stored password, which may be
        // empty.
        settings[7] = storedPassword;
        QFile ini(root + QStringLiteral("/Examora.ini"));
        QVERIFY(ini.open(QIODevice::WriteOnly));
        // Lines end in CR LF, including the last one, and are written as Latin-1.
        ini.write(settings.join(QStringLiteral("\r\n")).toLatin1() + "\r\n");
        ini.close();
        QDir().mkpath(dir.path() + QStringLiteral("/program"));
        const QString out = dir.path() + QStringLiteral("/report.pdf");
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("EXAMORA_PROGRAM_FOLDER"), dir.path() + QStringLiteral("/program"));
        p.setProcessEnvironment(env);
        p.start(Cli, QStringList{"results", root, "--quiz", "Physics.qzd", "--from", "2024-03-01", "--to", "2024-03-07",
                                 "--pdf", out} +
                         extra);
        QVERIFY(p.waitForFinished(60000));
        // Standard output and standard error are searched together, because the expected words
        // come from either stream.
        const QString told = QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError());
        QCOMPARE(p.exitCode(), exitCode);
        QVERIFY2(told.contains(said), qPrintable(told));
        QFile pdf(out);
        if (pages == 0) {
            // A refused run must leave no PDF behind.
            QVERIFY(!pdf.exists());
            return;
        }
        QVERIFY(pdf.open(QIODevice::ReadOnly));
        const QByteArray bytes = pdf.readAll();
        QVERIFY(bytes.startsWith("%PDF"));
        // Counts each "/Type /Page" object; the lookahead skips "/Pages", the tree node, so the
        // count is the number of pages.
        static const QRegularExpression page(QStringLiteral("/Type\\s*/Page(?!s)"));
        QCOMPARE(int(QString::fromLatin1(bytes).count(page)), pages);
    }

    void damagedCounterNeverHandsOutANumberInUse()
    {
        QTemporaryDir dir;
        const QString folder = dir.path() + QStringLiteral("/Tallyrix");
        // The first allocation creates the folder and the database.
        QCOMPARE(runCli({"allocate", folder, "DatID", "1"}).out, QStringLiteral("1\n"));
        {
            Connection other(folder + QStringLiteral("/Tallyrix.sqlite"));
            // Another program stores DatNr 9 and spoils the counter with text.
            QVERIFY(other.exec("INSERT INTO Dat (DatNr, NameNr, A, F, fertig) VALUES (9, 1, 0, 0, 0)"));
            QVERIFY(other.exec("UPDATE DatID SET ID2 = 'abc'"));
        }
        // Asking for 2 numbers now prints 11: the block 10 to 11 follows the highest DatNr in use
        // (9), the run still exits with 0, and the warning names DatID.
        const Run run = runCli({"allocate", folder, "DatID", "2"});
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.out, QStringLiteral("11\n"));
        QVERIFY2(run.err.contains(QLatin1String("DatID")), qPrintable(run.err));
        // The next number is 12 with no warning, so the previous run stored a sound counter again.
        const Run again = runCli({"allocate", folder, "DatID", "1"});
        QCOMPARE(again.out, QStringLiteral("12\n"));
        QCOMPARE(again.err, QString());
    }

    void fourProgramsNeverShareANumber_data() { enginetest::addEngines(); }
    void fourProgramsNeverShareANumber()
    {
        QFETCH(QString, engine);
        QTemporaryDir dir;
        // The programs also race to create the tables in the empty folder (the empty database).
        const QString folder = dir.path() + QStringLiteral("/Tallyrix");
        // The folder starts empty, so the first programs also race to create the tables.
        const Place place(engine, folder);
        constexpr int Programs = 4;
        constexpr int RunsEach = 24;
        const QStringList counters{"DatID", "SplStandID"};

        struct Booked
        {
            QString counter;
            qint64 n;
            Run run;
        };
        QList<Booked> booked;
        int running = Programs;
        QEventLoop loop;
        std::vector<std::unique_ptr<QProcess>> processes;
        std::vector<int> runsDone(Programs, 0);
        // Run k of worker w uses counter (k + w) mod 2 and asks for 1 + (7k + w) mod 5 numbers:
        // worker 0 first takes 1 DatID, worker 1 takes 2 SplStandID.
        std::function<void(int)> startNext = [&](int worker) {
            const int k = runsDone[worker];
            const QString counter = counters.at((k + worker) % 2);
            const qint64 n = 1 + (k * 7 + worker) % 5;
            QProcess *p = processes[worker].get();
            // The counter and count are stored on the process so the finished handler knows what
            // that run asked for.
            p->setProperty("counter", counter);
            p->setProperty("n", n);
            p->start(Cli, QStringList{"records", "allocate"} + place.args + QStringList{counter, QString::number(n)});
        };
        for (int w = 0; w < Programs; ++w) {
            processes.push_back(std::make_unique<QProcess>());
            QProcess *p = processes.back().get();
            // Each worker has one QProcess reused for all its runs; when a run ends, its result is
            // recorded and the same worker starts its next run, until it has done RunsEach.
            connect(p, &QProcess::finished, this, [&, w, p](int code, QProcess::ExitStatus status) {
                booked.append(
                    {p->property("counter").toString(), p->property("n").toLongLong(),
                     Run{status == QProcess::NormalExit ? code : -1, QString::fromUtf8(p->readAllStandardOutput()),
                         QString::fromUtf8(p->readAllStandardError())}});
                if (++runsDone[w] < RunsEach)
                    startNext(w);
                else if (--running == 0)
                    loop.quit();
            });
        }
        for (int w = 0; w < Programs; ++w)
            startNext(w);
        // A safety stop after 100 s; running then stays above 0 and the next check fails.
        QTimer::singleShot(100000, &loop, &QEventLoop::quit);
        loop.exec();
        QCOMPARE(running, 0);
        QCOMPARE(booked.size(), Programs * RunsEach);

        enginetest::Connection db(place.where());
        for (const QString &counter : counters) {
            QList<qint64> numbers;
            for (const Booked &b : booked) {
                if (b.counter != counter)
                    continue;
                QVERIFY2(b.run.exitCode == 0, qPrintable(b.run.err));
                const qint64 last = b.run.out.trimmed().toLongLong();
                // Each printed number is the last of its block, so the block covers last − n + 1
                // to last.
                for (qint64 i = last - b.n + 1; i <= last; ++i)
                    numbers.append(i);
            }
            std::sort(numbers.begin(), numbers.end());
            QList<qint64> expected;
            for (qint64 i = 1; i <= numbers.size(); ++i)
                expected.append(i);
            // Sorted, the numbers of each counter must be exactly 1 to the total, with no gap and
            // no number handed out twice.
            QCOMPARE(numbers, expected);
            const QString field = counter == QLatin1String("DatID") ? QStringLiteral("ID2") : QStringLiteral("ID3");
            // The counter ends at the total, and its table still has a single row.
            QCOMPARE(db.value(QStringLiteral("SELECT %1 FROM %2").arg(field, counter)).toLongLong(),
                     qint64(numbers.size()));
            QCOMPARE(db.value(QStringLiteral("SELECT count(*) FROM %1").arg(counter)), QStringLiteral("1"));
        }
    }

    void databaseOptionOnEveryCommand_data()
    {
        QTest::addColumn<QStringList>("args"); // @ is the server's address, OUT a folder of the test
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("out");
        const QStringList range{"--quiz", "Physics.qze", "--from", "2024-03-01", "--to", "2024-03-31"};
        // "@" becomes the server address and "OUT" a temporary folder; the server database holds
        // one exercise with three questions.
        QTest::newRow("records init") << QStringList{"records", "init", "--database", "@"} << 0 << "";
        // newExercise already took DatID 1, so two more numbers end at 3.
        QTest::newRow("records allocate")
            << QStringList{"records", "allocate", "--database", "@", "DatID", "2"} << 0 << "3\n";
        // The option may also stand before the subcommand; SplStandID stood at 3 from the three
        // questions, so the next is 4.
        QTest::newRow("option first") << QStringList{"records", "--database", "@", "allocate", "SplStandID", "1"} << 0
                                      << "4\n";
        QTest::newRow("records export") << QStringList{"records", "export", "--database", "@", "OUT"} << 0
                                        << "OUT/Namen.csv\nOUT/Dat.csv\nOUT/SplStand.csv\n";
        QTest::newRow("records restructure")
            << QStringList{"records", "restructure", "--database", "@"} << 0 << "Database is restructured!\n";
        // Score 67 and 30 s give "67,0,30" in the ranking.
        QTest::newRow("results") << QStringList{"results", "--database", "@"} + range << 0
                                 << "Rank,Name,ID,% correct,Min,Sec,Date\n1,Anna,17,67,0,30,03/05/2024 09:30:15\n";
        // Question 2, answered wrongly once out of one, shows 100 %; the others have an empty
        // wrong field and 0 %.
        QTest::newRow("stats") << QStringList{"stats", "--database", "@"} + range << 0
                               << "Question No,Time used Sec,No of wrong answers,in %\n1,10,,0\n2,10,1,100\n3,10,,0\n";
        QTest::newRow("stats --items") << QStringList{"stats", "--database", "@", "--items"} + range << 0
                                       << "Question,Difficulty";
        // A folder together with --database, an address that is not one or has no database name,
        // and a missing value all exit with 2.
        QTest::newRow("a folder as well") << QStringList{"records", "init", "OUT", "--database", "@"} << 2 << "";
        QTest::newRow("not an address") << QStringList{"records", "init", "--database", "OUT"} << 2 << "";
        QTest::newRow("address without a database")
            << QStringList{"records", "init", "--database", "postgresql://examora@localhost:5432"} << 2 << "";
        QTest::newRow("value missing") << QStringList{"records", "init", "--database"} << 2 << "";
    }
    void databaseOptionOnEveryCommand()
    {
        QFETCH(QStringList, args);
        QFETCH(int, exitCode);
        QFETCH(QString, out);
        enginetest::ServerDatabase server;
        QVERIFY(server.created());
        {
            // One finished exercise of three questions, the second answered wrongly.
            examora::records::TrainingDb db(server.location());
            QVERIFY(db.createMissingTables());
            // Creates learner 1 and the first NameNr.
            QVERIFY(db.findOrCreateName("Anna,17", "Physics.qze"));
            // One exercise for learner 1 with questions 1, 2 and 3; the updates below then finish
            // it and set its answers.
            QVERIFY(db.newExercise(1, {1, 2, 3}));
            enginetest::Connection c(server.location());
            QVERIFY(c.exec("UPDATE Dat SET Datum = '2024-03-05 09:30:15', Score = 67, Zeit = 30, A = 3, F = 1, "
                           "fertig = 1"));
            QVERIFY(c.exec("UPDATE SplStand SET FrZeit = 10, notsolved = 0, falsch = CASE WHEN FrageNo = 2 THEN 1 "
                           "ELSE 0 END"));
        }
        QTemporaryDir dir;
        args.replaceInStrings(QStringLiteral("@"), server.location().text());
        args.replaceInStrings(QStringLiteral("OUT"), dir.path());
        out.replace(QStringLiteral("OUT"), dir.path());
        const Run run = clitest::run(args);
        QVERIFY2(run.exitCode == exitCode, qPrintable(run.err));
        if (exitCode != 0) {
            // A refusal must print the usage or name the option or the missing database.
            QVERIFY2(run.err.contains(QStringLiteral("usage:")) || run.err.contains(QStringLiteral("--database")) ||
                         run.err.contains(QStringLiteral("no database")),
                     qPrintable(run.err));
            return;
        }
        // Only the start of the output is compared; an empty expectation requires empty output.
        QVERIFY2(out.isEmpty() ? run.out.isEmpty() : run.out.startsWith(out), qPrintable(run.out));
        QCOMPARE(run.err, QString());
    }

    void quizOnTheServerLeavesTheDataRootWithoutRecords()
    {
        enginetest::ServerDatabase server;
        QVERIFY(server.created());
        QTemporaryDir dir;
        const QString program = dir.path() + QStringLiteral("/program/");
        const QString root = dir.path() + QStringLiteral("/server/");
        QVERIFY(QDir().mkpath(program));
        const QString file = dir.path() + QStringLiteral("/Space.qze");
        QVERIFY(examora::base::writeLines1252(
            file,
            quiztest::questionnaireLines({quiztest::Question::choice("Largest planet?", {"Jupiter", "Mars"}, "0"),
                                          quiztest::Question::choice("Nearest star?", {"The Sun", "Sirius"}, "0")})));
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("EXAMORA_PROGRAM_FOLDER", program);
        p.setProcessEnvironment(env);
        // The quiz writes its records to the server database, while the data root is given as
        // well.
        p.start(Cli, {"quiz", file, "--data-root", root, "--database", server.location().text(), "--seed", "5"});
        // A wrong click first, then both right.
        p.write("Anna\n17\nB\nA\nA\n");
        p.closeWriteChannel();
        QVERIFY(p.waitForFinished(60000));
        QVERIFY2(p.exitCode() == 0, p.readAllStandardError().constData());
        QVERIFY(QString::fromUtf8(p.readAllStandardOutput()).contains("Score: 50"));
        enginetest::Connection c(server.location());
        // Two questions with one wrong click give A = 2, F = 1 and a score of 50, stored under the
        // learner's name with the ID joined after a comma.
        QCOMPARE(c.rows("SELECT N.Name, N.Datei, D.A, D.F, D.Score, D.fertig FROM Namen N JOIN Dat D ON D.NameNr = "
                        "N.NameNr"),
                 QStringList{"Anna,17|Space.qze|2|1|50|1"});
        // The single wrong click is stored as a first-try answer.
        QCOMPARE(c.rows("SELECT Antwort, ersterVersuch FROM WrongChoice"), QStringList{"B|1"});
        // With --database the data root gets no database file.
        QVERIFY(!QFileInfo::exists(root + QStringLiteral("Tallyrix/Tallyrix.sqlite")));
    }

    void serverThatCannotBeReachedIsSaid()
    {
        // The server exists but the database named does not.
        Location nowhere = enginetest::serverAdmin().withDatabase(QStringLiteral("examora_no_such_database"));
        const Run run = runCli({"allocate", "--database", nowhere.text(), "DatID", "1"});
        QCOMPARE(run.exitCode, 2);
        QVERIFY2(run.err.startsWith(QStringLiteral("The training records on the database server cannot be used. ")),
                 qPrintable(run.err));
        // The address stands on a line of its own, whole.
        QVERIFY2(run.err.contains(QStringLiteral("\r\n(%1)").arg(nowhere.text())), qPrintable(run.err));
        // What is wrong and what to do, not the driver's words.
        QVERIFY2(run.err.contains(QStringLiteral("The server has no database \"examora_no_such_database\". Check its "
                                                 "name")),
                 qPrintable(run.err));
    }

    void copyThroughTheServerKeepsEveryRowByteForByte()
    {
        QTemporaryDir dir;
        const QString from = dir.path() + QStringLiteral("/school/Tallyrix");
        // The source is the folder itself; the copy below names it by its data root.
        QCOMPARE(runCli({"init", from}).exitCode, 0);
        {
            // What years of quiz windows leave: keys with commas, quotes and letters beyond Latin-1, an
            // exercise without a date, times not yet booked, numbers beyond 32 bits, rows deleted in
            // between, the clicks, and counters ahead of their tables.
            Connection db(from + QStringLiteral("/Tallyrix.sqlite"));
            QVERIFY(db.exec("INSERT INTO Namen VALUES (1, 'Anna,17', 'Physics.qze'), (3, 'O''Brien, \"Jo\",7', "
                            "'Übungen/Ωmega.qze'), (4294967299, 'Łukasz,', 'a,b.qze')"));
            QVERIFY(db.exec("INSERT INTO Dat VALUES (1, 1, '2024-03-05 09:30:15', 80, 125, 5, 1, 1), "
                            "(2, 3, NULL, -1, NULL, 0, 0, 0), (5000000000, 4294967299, '1999-12-31 23:59:59', 0, "
                            "9000000000, 70001, 40000, 1)"));
            QVERIFY(db.exec("INSERT INTO SplStand VALUES (1, 1, 1, 10, 0, 0), (2, 1, 2, NULL, 1, 1), (4, 2, 7, 0, 0, "
                            "1), (6000000000, 5000000000, 3, 32768, 1, 0)"));
            QVERIFY(db.exec("INSERT INTO WrongChoice VALUES (2, '2024-03-05 09:31:00', 'C', 1), (2, "
                            "'2024-03-05 09:31:02', 'A', 0), (6000000000, '1999-12-31 23:59:59', 'D', 1)"));
            QVERIFY(db.exec("UPDATE NamenID SET ID1 = 4294967300"));
            QVERIFY(db.exec("UPDATE DatID SET ID2 = 5000000007"));
            QVERIFY(db.exec("UPDATE SplStandID SET ID3 = 6000000000"));
        }
        const QStringList original = dump(Location::folder(from));
        // 3 counters, 3 names, 3 exercises, 4 state rows and 3 clicks.
        QCOMPARE(original.size(), 3 + 3 + 3 + 4 + 3);

        enginetest::ServerDatabase server;
        QVERIFY(server.created());
        // Copying from the data root onto an empty server database.
        const Run there = runCli({"copy", dir.path() + QStringLiteral("/school"), server.location().text()});
        QVERIFY2(there.exitCode == 0, qPrintable(there.err));
        // The summary counts the copied rows; the counters are not among them.
        QCOMPARE(there.out, QStringLiteral("3 names, 3 exercises, 4 question rows, 3 wrong answers\n"));
        // The server's typed dump equals the folder's, so 64-bit numbers, NULLs and non-Latin text
        // arrive unchanged.
        QCOMPARE(dump(server.location()), original);

        const QString back = dir.path() + QStringLiteral("/back/Tallyrix");
        // Copying back from the server into a folder not yet made yields the same dump again.
        const Run again = runCli({"copy", server.location().text(), back});
        QVERIFY2(again.exitCode == 0, qPrintable(again.err));
        QCOMPARE(dump(Location::folder(back)), original);

        // The copies go on numbering where the original would.
        QCOMPARE(runCli({"allocate", back, "DatID", "1"}).out, QStringLiteral("5000000008\n"));
        QCOMPARE(runCli({"allocate", "--database", server.location().text(), "SplStandID", "2"}).out,
                 QStringLiteral("6000000002\n"));
    }

    void copyRefusesATargetThatHoldsRecords_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("setup");
        for (const QString &e : enginetest::Engines) {
            // Any trace of records counts against the target: a learner, a counter above zero, or
            // a single click.
            QTest::addRow("%s: a learner", qPrintable(e)) << e << "INSERT INTO Namen VALUES (1, 'Old,1', 'x.qze')";
            QTest::addRow("%s: a counter only", qPrintable(e)) << e << "UPDATE DatID SET ID2 = 1";
            QTest::addRow("%s: a click only", qPrintable(e))
                << e << "INSERT INTO WrongChoice (SpielStandNr, Datum, Antwort, ersterVersuch) VALUES (1, 'd', 'A', 1)";
        }
    }
    void copyRefusesATargetThatHoldsRecords()
    {
        QFETCH(QString, engine);
        QFETCH(QString, setup);
        QTemporaryDir dir;
        const QString from = dir.path() + QStringLiteral("/from");
        // Allocating creates the source records with DatID at 4.
        QCOMPARE(runCli({"allocate", from, "DatID", "4"}).exitCode, 0);
        const Place target(engine, dir.path() + QStringLiteral("/to"));
        QCOMPARE(runCli(QStringList{"init"} + target.args).exitCode, 0);
        QVERIFY(enginetest::Connection(target.where()).exec(setup));
        const QStringList before = dump(target.where());

        // The last argument of the target is its folder or its server address.
        const Run run = runCli({"copy", from, target.args.last()});
        QCOMPARE(run.exitCode, 2);
        QCOMPARE(run.out, QString());
        QVERIFY2(run.err.contains(QStringLiteral("already holds training records")), qPrintable(run.err));
        // The refusal changes nothing in the target.
        QCOMPARE(dump(target.where()), before);
    }

    void copyNeedsRecordsToCopy()
    {
        QTemporaryDir dir;
        // The source folder does not exist: the copy exits with 2 and creates no target folder.
        const Run run = runCli({"copy", dir.path() + QStringLiteral("/none"), dir.path() + QStringLiteral("/to")});
        QCOMPARE(run.exitCode, 2);
        QVERIFY2(run.err.startsWith(QStringLiteral("No training records in")), qPrintable(run.err));
        QVERIFY(!QFileInfo::exists(dir.path() + QStringLiteral("/to")));
    }
};

// Qt Test's main without a GUI; the moc include is needed because the class is declared in this
// .cpp file.
QTEST_GUILESS_MAIN(TestRecordsCli)
#include "test_records_cli.moc"
