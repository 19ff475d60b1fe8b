/*
 * Checks the maintenance side of TrainingDb and RecordsTransfer against a real database: listing
 * learners in a chosen order, deleting a learner with all their rows, opening another database
 * read-only, importing single exercises from it, stopping long jobs through the progress callback,
 * and exporting chosen tables. Each test builds its records with makeDatabase, fills them with
 * seed, and reads them back as text through a Connection opened per query, so the checks see only
 * what was committed. Tests with a data row take their engine from the row's tag; tests without
 * one fall to the folder engine. Server databases collected in g_servers live until cleanup()
 * clears them after each test.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include "RecordsEngines.h"
#include "records/core/RecordsTransfer.h"
#include "records/core/TrainingDb.h"

using namespace examora;
using namespace examora::records;

namespace {

using Connection = enginetest::Connection;

/** The databases of this test on the server, dropped when it ends. */
std::vector<std::unique_ptr<enginetest::ServerDatabase>> g_servers;

// Path of the database file inside a folder location; it means nothing for a server location, so
// only the folder-only test uses it.
QString fileOf(const Location &folder)
{
    return folder.path() + u'/' + TrainingDb::fileName();
}

/** The engine of the test running (its data row's tag starts with it), or the one asked for. */
QString engineOfTest()
{
    // A tag such as "postgresql: name" selects the server; any other tag, or none when the test
    // has no data rows, selects SQLite.
    return QByteArray(QTest::currentDataTag()).startsWith("postgresql") ? QStringLiteral("postgresql")
                                                                        : QStringLiteral("sqlite");
}

/** Records with their tables: a database folder, or a database of its own on the server. */
Location makeDatabase(const QTemporaryDir &dir, const QString &name, const QString &engine = engineOfTest())
{
    // The folder default is <dir>/<name>/ plus a fixed subfolder; for the server engine it is
    // replaced below, so the temporary folder then stays unused.
    Location where = Location::folder(dir.filePath(name + QStringLiteral("/Tallyrix")));
    if (engine == QLatin1String("postgresql")) {
        // Kept in g_servers so the server database outlives this function and is dropped only in
        // cleanup(); a local object would drop it before the test could use it.
        g_servers.push_back(std::make_unique<enginetest::ServerDatabase>());
        where = g_servers.back()->location();
    }
    TrainingDb db(where);
    // A failure is only logged: the test goes on and the later comparisons show what is missing.
    if (const Result<void> created = db.createMissingTables(); !created)
        qWarning() << created.error().message;
    return where;
}

/** Two learners; Anna has two exercises (3 and 5 state rows), Ben one; the counters stand at the highest numbers. */
void seed(const Location &folder)
{
    // Column order of the inserts: Namen (NameNr, Name, Datei), Dat (DatNr, NameNr, Datum, Score,
    // Zeit, A, F, fertig), SplStand (SpielStandNr, DatNr, FrageNo, FrZeit, falsch, notsolved). The
    // exec results are not checked.
    Connection c(folder);
    c.exec("INSERT INTO Namen VALUES (1, 'Anna,17', 'Physics.qzd'), (2, 'Ben,', 'Chemistry.qze')");
    c.exec("INSERT INTO Dat VALUES (10, 1, '2024-03-10 09:00:00', 80, 125, 3, 1, 1), "
           "(11, 1, '2024-03-11 09:30:00', 0, 12, 0, 0, 0), (12, 2, '2024-03-09 10:00:00', 100, 40, 2, 0, 1)");
    // Exercise 10 owns state rows 1 to 3, exercise 11 rows 4 and 5, Ben's exercise 12 rows 6 and
    // 7; the tests below rely on this split.
    c.exec("INSERT INTO SplStand VALUES (1, 10, 3, 5, 1, 0), (2, 10, 1, 6, 1, 0), (3, 10, 2, 7, 0, 0), "
           "(4, 11, 1, 0, 0, 1), (5, 11, 2, 0, 0, 1), (6, 12, 1, 4, 0, 0), (7, 12, 2, 5, 0, 0)");
    // The counters are set to the highest numbers in use (2, 12, 7), so the next numbers handed
    // out would be 3, 13 and 8.
    c.exec("UPDATE NamenID SET ID1 = 2");
    c.exec("UPDATE DatID SET ID2 = 12");
    c.exec("UPDATE SplStandID SET ID3 = 7");
}

// Each row comes back as one string with its columns joined by '|', as the expected values such as
// "40|Zed,|Physics.qzd" show.
QStringList rows(const Location &folder, const QString &sql)
{
    Connection c(folder);
    return c.rows(sql);
}

QStringList allRows(const Location &folder)
{
    Connection c(folder);
    // A snapshot of the three data tables and the three counters, each row tagged with a letter
    // for its table, so that two snapshots are equal only when none of these rows or counters
    // changed.
    return c.rows("SELECT 'N', NameNr, Name, Datei FROM Namen ORDER BY NameNr") +
           c.rows("SELECT 'D', * FROM Dat ORDER BY DatNr") +
           c.rows("SELECT 'S', * FROM SplStand ORDER BY SpielStandNr") + c.rows("SELECT ID1 FROM NamenID") +
           c.rows("SELECT ID2 FROM DatID") + c.rows("SELECT ID3 FROM SplStandID");
}

} // namespace

// Runs each maintenance scenario on a fresh temporary folder or server database, so no test
// depends on another's rows.
class TestMaintenance : public QObject
{
    Q_OBJECT

private slots:
    // Dropping the server databases here, after every test, keeps one test's databases from piling
    // up on the server or being seen by the next.
    void cleanup() { g_servers.clear(); }

    void namesAreListedByTheChosenColumn_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<int>("order");
        QTest::addColumn<QList<qint64>>("numbers");
        // Four rows per engine, each giving the NameNr sequence the chosen order must yield for
        // the seeded learners plus Cleo (and Dora in the last row).
        for (const QString &e : enginetest::Engines) {
            QTest::addRow("%s: number", qPrintable(e))
                << e << int(TrainingDb::NameOrder::NameNr) << QList<qint64>{1, 2, 3};
            // By name the alphabetical order of Anna, Ben and Cleo matches their numbers, so it is
            // again 1, 2, 3.
            QTest::addRow("%s: name", qPrintable(e)) << e << int(TrainingDb::NameOrder::Name) << QList<qint64>{1, 2, 3};
            // By file: Biology (3) before Chemistry (2) before Physics (1).
            QTest::addRow("%s: file", qPrintable(e))
                << e << int(TrainingDb::NameOrder::Datei) << QList<qint64>{3, 2, 1};
            // Byte order, as SQLite sorts: capitals before small letters, whatever the server's locale says.
            QTest::addRow("%s: file, letter case", qPrintable(e))
                << e << int(TrainingDb::NameOrder::Datei) << QList<qint64>{3, 2, 1, 4};
        }
    }
    void namesAreListedByTheChosenColumn()
    {
        QFETCH(int, order);
        QFETCH(QList<qint64>, numbers);
        QTemporaryDir dir;
        const Location folder = makeDatabase(dir, "a");
        seed(folder);
        // Cleo is added for every row, so each order has three learners to sort.
        Connection(folder).exec("INSERT INTO Namen VALUES (3, 'Cleo,5', 'Biology.qzd')");
        // Only the letter-case rows add Dora, whose file differs from Cleo's in case alone.
        if (QByteArray(QTest::currentDataTag()).endsWith("letter case"))
            Connection(folder).exec("INSERT INTO Namen VALUES (4, 'Dora,5', 'biology.qzd')");
        TrainingDb db(folder);
        // The order travels through the data table as an int and is cast back to the enum here.
        const auto names = db.names(TrainingDb::NameOrder(order));
        // names is a result object; on failure its message is printed with the failed check.
        QVERIFY2(names, qPrintable(names.error().message));
        QList<qint64> got;
        for (const NameRow &n : *names)
            got << n.NameNr;
        QCOMPARE(got, numbers);
    }

    // One data row per engine; the row's tag lets makeDatabase pick the engine.
    void deletingANameTakesItsExercisesAndStateRows_data() { enginetest::addEngines(); }
    void deletingANameTakesItsExercisesAndStateRows()
    {
        QTemporaryDir dir;
        const Location folder = makeDatabase(dir, "a");
        seed(folder);
        TrainingDb db(folder);
        // Deleting Anna (1) must remove her exercises 10 and 11 and their state rows 1 to 5, while
        // Ben's exercise 12 and rows 6 and 7 stay.
        QVERIFY(db.deleteName(1));
        QCOMPARE(rows(folder, "SELECT NameNr FROM Namen"), QStringList{"2"});
        QCOMPARE(rows(folder, "SELECT DatNr FROM Dat"), QStringList{"12"});
        QCOMPARE(rows(folder, "SELECT SpielStandNr FROM SplStand ORDER BY 1"), (QStringList{"6", "7"}));
    }

    // Has no data rows, so it always runs on the folder engine, where the file's bytes can be
    // compared.
    void aForeignDatabaseIsNeverCreatedNorWritten()
    {
        QTemporaryDir dir;
        const QString missing = dir.filePath("none/Tallyrix");
        TrainingDb absent(missing);
        // Opening a folder that does not exist fails, and the check after it shows that the failed
        // open made no folder either.
        QVERIFY(!absent.openReadOnly());
        QVERIFY(!QFileInfo::exists(missing));

        const Location folder = makeDatabase(dir, "b");
        seed(folder);
        // The whole file is read before the read-only handle is opened; the comparison at the end
        // proves it was not touched.
        const QByteArray before = [&] {
            QFile f(fileOf(folder));
            f.open(QIODevice::ReadOnly);
            return f.readAll();
        }();
        TrainingDb foreign(folder);
        QVERIFY(foreign.openReadOnly());
        // Reading still works through the read-only handle: both seeded learners are listed.
        QCOMPARE(foreign.names()->size(), 2);
        // Both writes are refused, deleting a learner and allocating a counter number alike.
        QVERIFY(!foreign.deleteName(1));
        QVERIFY(!foreign.AllocateId(Counter::DatID, 1));
        QFile f(fileOf(folder));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), before);
    }

    void importingAnExerciseMatchesTheLearnerAndNumbersAnew_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        // Every pair of engines, including the two mixed ones, so an import can cross from a
        // folder to the server and back.
        for (const QString &from : enginetest::Engines)
            for (const QString &to : enginetest::Engines)
                QTest::addRow("%s to %s", qPrintable(from), qPrintable(to)) << from << to;
    }
    void importingAnExerciseMatchesTheLearnerAndNumbersAnew()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QTemporaryDir dir;
        // The foreign side holds the seed; its counters stand at 2, 12 and 7.
        const Location foreignFolder = makeDatabase(dir, "foreign", from);
        seed(foreignFolder);
        const Location localFolder = makeDatabase(dir, "local", to);
        // Anna is known here already on the same file; her number differs.
        {
            Connection c(localFolder);
            // Zed (40) takes a number with the same file but another name, so only Anna (41)
            // matches, by name and file together; her foreign number 1 plays no part.
            c.exec("INSERT INTO Namen VALUES (40, 'Zed,', 'Physics.qzd'), (41, 'Anna,17', 'Physics.qzd')");
            // With these counters the imported rows must start at NameNr 42, DatNr 101 and
            // SpielStandNr 58.
            c.exec("UPDATE NamenID SET ID1 = 41");
            c.exec("UPDATE DatID SET ID2 = 100");
            c.exec("UPDATE SplStandID SET ID3 = 57");
        }
        // The answers Anna clicked wrongly in exercise 10 travel with it.
        Connection(foreignFolder)
            .exec("INSERT INTO WrongChoice VALUES (1, '2024-03-10 09:00:10', 'D', 1), (1, '2024-03-10 09:00:20', 'B', "
                  "0), "
                  "(2, '2024-03-10 09:01:00', 'A', 1), (6, '2024-03-09 10:00:05', 'C', 1)");
        TrainingDb foreign(foreignFolder);
        QVERIFY(foreign.openReadOnly());
        TrainingDb local(localFolder);

        // First import of exercise 10: Anna is matched to 41, the exercise takes DatNr 101, and
        // its three state rows take 58, 59 and 60.
        const auto first = local.importExercise(foreign, 10);
        QVERIFY2(first, qPrintable(first.error().message));
        QCOMPARE(first->DatNr, 101);
        QCOMPARE(first->NameNr, 41);
        // Importing the same exercise again is not refused: it becomes a new exercise, 102, with
        // state rows 61 to 63.
        const auto second = local.importExercise(foreign, 10);
        QVERIFY(second);
        QCOMPARE(second->DatNr, 102);
        // Ben is new here.
        QVERIFY(local.importExercise(foreign, 12));

        QCOMPARE(rows(localFolder, "SELECT NameNr, Name, Datei FROM Namen ORDER BY NameNr"),
                 (QStringList{"40|Zed,|Physics.qzd", "41|Anna,17|Physics.qzd", "42|Ben,|Chemistry.qze"}));
        QCOMPARE(rows(localFolder, "SELECT * FROM Dat ORDER BY DatNr"),
                 (QStringList{"101|41|2024-03-10 09:00:00|80|125|3|1|1", "102|41|2024-03-10 09:00:00|80|125|3|1|1",
                              "103|42|2024-03-09 10:00:00|100|40|2|0|1"}));
        // One block per exercise, in the order the rows had.
        QCOMPARE(rows(localFolder, "SELECT * FROM SplStand ORDER BY SpielStandNr"),
                 (QStringList{"58|101|3|5|1|0", "59|101|1|6|1|0", "60|101|2|7|0|0", "61|102|3|5|1|0", "62|102|1|6|1|0",
                              "63|102|2|7|0|0", "64|103|1|4|0|0", "65|103|2|5|0|0"}));
        // The state counter ends at the last number used, 65, so later allocations cannot collide
        // with the imported rows.
        QCOMPARE(rows(localFolder, "SELECT ID3 FROM SplStandID"), QStringList{"65"});
        // The wrong answers follow their state rows to the new numbers: foreign row 1 becomes 58
        // and 61, row 2 becomes 59 and 62, row 6 becomes 64; dates, answers and first-try flags
        // are kept.
        QCOMPARE(
            rows(localFolder, "SELECT SpielStandNr, Datum, Antwort, ersterVersuch FROM WrongChoice ORDER BY rowid"),
            (QStringList{"58|2024-03-10 09:00:10|D|1", "58|2024-03-10 09:00:20|B|0", "59|2024-03-10 09:01:00|A|1",
                         "61|2024-03-10 09:00:10|D|1", "61|2024-03-10 09:00:20|B|0", "62|2024-03-10 09:01:00|A|1",
                         "64|2024-03-09 10:00:05|C|1"}));
    }

    void aFailedImportOfAnExerciseLeavesNothing_data() { enginetest::addEngines(); }
    void aFailedImportOfAnExerciseLeavesNothing()
    {
        QTemporaryDir dir;
        // Both sides use the engine of the data row.
        const Location foreignFolder = makeDatabase(dir, "foreign");
        seed(foreignFolder);
        const Location localFolder = makeDatabase(dir, "local");
        // The state rows are refused after the learner and the exercise went in.
        Connection refuser(localFolder);
        // The server needs a trigger function written in plpgsql, while SQLite raises the error
        // inside the trigger itself; either way every insert into SplStand fails with the text
        // "refused".
        if (refuser.isServer()) {
            QVERIFY(refuser.exec("CREATE FUNCTION no_states() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN RAISE "
                                 "EXCEPTION 'refused'; END $$"));
            QVERIFY(refuser.exec("CREATE TRIGGER no_states BEFORE INSERT ON SplStand FOR EACH ROW EXECUTE FUNCTION "
                                 "no_states()"));
        } else {
            QVERIFY(refuser.exec("CREATE TRIGGER no_states BEFORE INSERT ON SplStand "
                                 "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
        }
        // Taken after the trigger exists, so the snapshot holds exactly the rows an import must
        // leave untouched.
        const QStringList before = allRows(localFolder);
        TrainingDb foreign(foreignFolder);
        QVERIFY(foreign.openReadOnly());
        TrainingDb local(localFolder);
        const auto result = local.importExercise(foreign, 10);
        QVERIFY(!result);
        // The engine's error text reaches the caller in the result's message.
        QVERIFY(result.error().message.contains("refused"));
        // The learner and exercise rows, written before the state rows were refused, are gone and
        // the counters are back, so the import ran as one transaction.
        QCOMPARE(allRows(localFolder), before);
        // An exercise number the foreign database lacks is also a failure.
        QVERIFY(!local.importExercise(foreign, 999));
    }

    // Has no data rows, so it runs on the folder engine only.
    void progressCanStopImportExportAndRestructure()
    {
        QTemporaryDir dir;
        const Location folder = makeDatabase(dir, "a");
        seed(folder);
        const QString out = dir.filePath("csv");
        TrainingDb db(folder);
        // Exported once without a callback; these files are the input of both imports below.
        QVERIFY(RecordsTransfer::exportTables(db, out));
        QList<std::pair<qint64, qint64>> seen;
        // Records every progress report and never stops, so the reports of a full run can be
        // inspected afterwards.
        const auto counting = [&](qint64 done, qint64 total) {
            seen.append({done, total});
            return true;
        };

        // A stopped import leaves the database as it was, although it had written rows already.
        const QStringList before = allRows(folder);
        int calls = 0;
        // The callback allows the first call and any call at zero; the next call with progress
        // already made returns false, stopping the import part-way.
        const auto imported = RecordsTransfer::importTables(db, out, [&](qint64 done, qint64) {
            ++calls;
            return done == 0 || calls < 2;
        });
        QVERIFY(!imported);
        QCOMPARE(imported.error().message, RecordsTransfer::cancelledText());
        QCOMPARE(allRows(folder), before);

        seen.clear();
        // The same files now import fully, with the progress reports recorded.
        QVERIFY(RecordsTransfer::importTables(db, out, counting));
        QVERIFY(!seen.isEmpty());
        // Counted in bytes of the three files, to the last one.
        qint64 bytes = 0;
        // The progress total is the summed size in bytes of the exported files, and the last
        // report shows all of it done.
        for (const QString &name : RecordsTransfer::fileNames())
            bytes += QFileInfo(QDir(out).filePath(name)).size();
        QCOMPARE(seen.last(), (std::pair<qint64, qint64>{bytes, bytes}));

        // A stopped export writes no file at all.
        const QString none = dir.filePath("none");
        // The callback refuses at its first call, so the export stops before any file is
        // completed.
        QVERIFY(!RecordsTransfer::exportTables(db, none, [](qint64, qint64) { return false; }));
        // A folder that was never created also lists no files, so this check passes whether or not
        // the folder was made.
        QVERIFY(QDir(none).entryList(QDir::Files).isEmpty());

        // Going on only while done is below 1, the restructure stops at the first report after a
        // step is complete.
        const auto stopped = RecordsTransfer::restructure(db, [](qint64 done, qint64) { return done < 1; });
        QVERIFY(!stopped);
        QCOMPARE(stopped.error().message, RecordsTransfer::cancelledText());
        seen.clear();
        const auto restructured = RecordsTransfer::restructure(db, counting);
        QVERIFY(restructured);
        // A full restructure reports in three steps, the last one being (3, 3).
        QCOMPARE(seen.last(), (std::pair<qint64, qint64>{3, 3}));
    }

    void exportWritesOnlyTheChosenFiles()
    {
        QTemporaryDir dir;
        const Location folder = makeDatabase(dir, "a");
        seed(folder);
        TrainingDb db(folder);
        const QString states = dir.filePath("elsewhere/States.csv");
        QDir().mkpath(dir.filePath("elsewhere"));
        // The three paths are taken in table order (names, exercises, state rows); an empty path
        // skips that table, so no exercise file is written.
        QVERIFY(RecordsTransfer::exportTables(db, QStringList{dir.filePath("N.csv"), QString(), states}));
        QVERIFY(QFileInfo::exists(dir.filePath("N.csv")));
        QVERIFY(QFileInfo::exists(states));
        // Only the names file lies in the test folder itself, which shows that the skipped table
        // was written nowhere there.
        QCOMPARE(QDir(dir.path()).entryList({"*.csv"}, QDir::Files), QStringList{"N.csv"});
        QFile f(states);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // The state file opens with the column names, ends lines with CR LF, and writes the 0/1
        // flags as False/True, so state row 1 (1, 10, 3, 5, 1, 0) becomes "1,10,3,5,True,False".
        QVERIFY(
            f.readAll().startsWith("SpielStandNr,DatNr,FrageNo,FrZeit,falsch,notsolved\r\n1,10,3,5,True,False\r\n"));
    }
};

// Qt Test's main with a non-GUI application; the moc include is needed because the Q_OBJECT class
// is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestMaintenance)
#include "test_maintenance.moc"
