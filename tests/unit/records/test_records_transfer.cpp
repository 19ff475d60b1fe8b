/*
 * Tests the export, import and restructure of training records on each engine that enginetest
 * lists: SQLite database folders and, for data rows whose tag starts with "postgresql", a database
 * on a server. Each test makes empty tables with emptyDatabase and fills them with raw SQL through
 * an enginetest Connection. It then runs RecordsTransfer through a TrainingDb and reads the tables
 * back with a Connection to compare them. Server databases live in g_servers until cleanup clears
 * it after each test run. Data rows must be made with row() or enginetest, because onServer picks
 * the engine from the current data tag.
 */
#include <csignal>
#include <sys/resource.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include "RecordsEngines.h"
#include "base/core/TextFile.h"
#include "common/ChildProcess.h"
#include "common/CliRun.h"
#include "records/core/RecordsTransfer.h"
#include "records/core/TrainingDb.h"

using namespace examora;
using namespace examora::records;

namespace {

// The exact text restructure returns on success; the tests check it never appears when a step
// fails.
const QString Restructured = QStringLiteral("Database is restructured!");

using Connection = enginetest::Connection;

/** The databases of this test on the server, dropped when it ends. */
std::vector<std::unique_ptr<enginetest::ServerDatabase>> g_servers;

/** The engine of the test running: the tag of its data row starts with it. */
bool onServer()
{
    // A test without data rows has no tag, so it cannot match the prefix and always runs on a
    // database folder.
    return QByteArray(QTest::currentDataTag()).startsWith("postgresql");
}

/** A row of a test's data for one engine. */
QTestData &row(const QString &engine, const char *name)
{
    // The tag reads "engine: name", as in "postgresql: a bad date", so onServer sees the engine at
    // its start. The engine value fills the first column, which the data functions declare as
    // "engine".
    return QTest::addRow("%s: %s", qPrintable(engine), name) << engine;
}

/** Records with their tables and nothing in them: a database folder, or a database on the server. */
Location emptyDatabase(const QTemporaryDir &dir, const QString &name)
{
    // The folder is dir/name/Tallyrix; on the server the name plays no part.
    Location where = Location::folder(dir.filePath(name + QStringLiteral("/Tallyrix")));
    if (onServer()) {
        // Kept in g_servers so the database outlives this function and is dropped only at cleanup.
        g_servers.push_back(std::make_unique<enginetest::ServerDatabase>());
        where = g_servers.back()->location();
    }
    TrainingDb db(where);
    const Result<void> created = db.createMissingTables();
    // A failure only warns; the test goes on and its later comparisons show the damage.
    if (!created)
        qWarning() << created.error().message;
    return where;
}

QString fileOf(const Location &folder)
{
    // Only meaningful for a folder location: the single database file inside it.
    return folder.path() + u'/' + TrainingDb::fileName();
}

/**
 * Records that are awkward for a comma-separated file: commas and quotes in keys and file names,
 * a line break in a name, a learner without ID, empty optional fields, a date at midnight, and
 * numbers with gaps as deleting leaves them.
 */
void seedAwkwardRecords(const Location &folder)
{
    // Numbers 3, 5, 8, 9 and 4, 7, 11, 12 leave gaps, so an import that kept old numbers would
    // show up. Name holds the learner name and ID joined by a comma.
    Connection c(folder);
    c.exec("INSERT INTO Namen VALUES (3, 'Smith, Jr.,A7', 'quiz,one.exa')");
    c.exec("INSERT INTO Namen VALUES (5, 'Ann \"Q\",', 'b.exa')");
    // Bound as a parameter so the CR LF reaches the table as-is, rather than being written into
    // the SQL text.
    c.exec("INSERT INTO Namen VALUES (8, ?, 'b.exa')", {QStringLiteral("Two\r\nLines,42")});
    c.exec("INSERT INTO Namen VALUES (9, 'Plain,1', 'b.exa')");
    c.exec("INSERT INTO Dat VALUES (4, 3, '2026-03-04 13:05:06', 80, 120, 5, 1, 1)");
    // Midnight with null Score and Zeit: the export should write the date alone and two empty
    // fields.
    c.exec("INSERT INTO Dat VALUES (7, 5, '2026-03-05 00:00:00', NULL, NULL, 0, 0, 0)");
    c.exec("INSERT INTO Dat VALUES (11, 3, '2025-12-31 23:59:59', -1, 30, 2, 2, 1)");
    // An exercise with no date at all, for learner 8.
    c.exec("INSERT INTO Dat VALUES (12, 8, NULL, 0, 0, 0, 0, 0)");
    // State rows exist only for exercises 4 and 11; exercises 7 and 12 have none.
    c.exec("INSERT INTO SplStand VALUES (2, 4, 1, 10, 1, 0)");
    c.exec("INSERT INTO SplStand VALUES (6, 4, 2, NULL, 0, 1)");
    c.exec("INSERT INTO SplStand VALUES (9, 11, 1, 7, 1, 0)");
    c.exec("INSERT INTO SplStand VALUES (10, 11, 1, 3, 1, 0)");
    // The counters hold the highest number used in each table, as they would after normal use.
    c.exec("UPDATE NamenID SET ID1 = 9");
    c.exec("UPDATE DatID SET ID2 = 12");
    c.exec("UPDATE SplStandID SET ID3 = 10");
}

/** Every record with its links resolved, without the numbers, which an import hands out anew. */
QStringList recordsOf(const Location &folder)
{
    Connection c(folder);
    // Names and files are compared as text, since an import gives every row a new number.
    QStringList all = c.rows("SELECT 'N', Name, Datei FROM Namen ORDER BY Datei, Name");
    // For each exercise, its state rows in SpielStandNr order as FrageNo/FrZeit/falsch/notsolved
    // joined by ';', with a null FrZeit as "null". For exercise 4 of the seed this gives
    // "1/10/1/0;2/null/0/1". The SQLite form sorts in a subquery because its group_concat here has
    // no ORDER BY.
    const QString states =
        c.isServer()
            ? QStringLiteral("(SELECT string_agg(FrageNo || '/' || COALESCE(CAST(FrZeit AS TEXT), 'null') || "
                             "'/' || falsch || '/' || notsolved, ';' ORDER BY SpielStandNr) FROM SplStand S "
                             "WHERE S.DatNr = D.DatNr)")
            : QStringLiteral("(SELECT group_concat(FrageNo || '/' || ifnull(FrZeit, 'null') || '/' || falsch || "
                             "'/' || notsolved, ';') FROM (SELECT * FROM SplStand S WHERE S.DatNr = D.DatNr "
                             "ORDER BY SpielStandNr))");
    // The join replaces NameNr with the learner's name and file, so two databases compare equal
    // even though their numbers differ.
    all += c.rows("SELECT 'D', N.Name, N.Datei, D.Datum, D.Score, D.Zeit, D.A, D.F, D.fertig, " + states +
                  " FROM Dat D JOIN Namen N ON N.NameNr = D.NameNr "
                  "ORDER BY N.Datei, N.Name, D.Datum, D.Zeit");
    // A separate count of exercises with a null date, score or time, so nulls must survive as
    // nulls rather than turn into zeros.
    all += c.rows("SELECT 'null fields', count(*) FROM Dat WHERE Datum IS NULL OR Score IS NULL OR Zeit IS NULL");
    return all;
}

/** Everything in the file, numbers and counters included: for "nothing changed". */
QStringList dumpOf(const Location &folder)
{
    Connection c(folder);
    QStringList all;
    // ORDER BY 2 sorts on the first real column, the number or counter, since column 1 is the
    // table's name. Any change to numbers, counters or data shows in the dump.
    for (const char *table : {"NamenID", "DatID", "SplStandID", "Namen", "Dat", "SplStand"})
        all += c.rows(QStringLiteral("SELECT '%1', * FROM %1 ORDER BY 2").arg(QLatin1String(table)));
    return all;
}

void writeFile(const QString &path, const QString &text)
{
    QFile f(path);
    // QVERIFY here returns only from writeFile; the test records the failure but the caller goes
    // on.
    QVERIFY(f.open(QIODevice::WriteOnly));
    // Written in Windows-1252 bytes, as the files the import reads.
    f.write(base::encode1252(text));
}

/** Writes the three files, lines joined with CR LF. */
void writeCsv(const QString &folder, const QStringList &namen, const QStringList &dat, const QStringList &splStand)
{
    // Creates the folder and any missing parents; writing then fails only if that fails.
    QDir().mkpath(folder);
    writeFile(folder + QStringLiteral("/Namen.csv"), base::joinCrLf(namen));
    writeFile(folder + QStringLiteral("/Dat.csv"), base::joinCrLf(dat));
    writeFile(folder + QStringLiteral("/SplStand.csv"), base::joinCrLf(splStand));
}

// The first lines of the three files, in the order the export writes them.
const QString NamenHeader = QStringLiteral("NameNr,Name,IDNumber,Datei");
const QString DatHeader = QStringLiteral("DatNr,NameNr,Datum,Score,Zeit,A,F,fertig");
const QString SplStandHeader = QStringLiteral("SpielStandNr,DatNr,FrageNo,FrZeit,falsch,notsolved");

QByteArray bytesOf(const QString &path)
{
    QFile f(path);
    // An empty result for a missing file, so it can never equal the expected contents.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// Each private slot is a test; a slot ending in _data gives the rows its test runs once each.
class TestRecordsTransfer : public QObject
{
    Q_OBJECT

private slots:
    // Drops the server databases a test made, so each test run starts without them.
    void cleanup() { g_servers.clear(); }

    // The files are the same byte for byte whichever engine held the records.
    void exportWritesTheThreeFilesQuotedOnlyWhereNeeded_data() { enginetest::addEngines(); }
    void exportWritesTheThreeFilesQuotedOnlyWhereNeeded()
    {
        QTemporaryDir dir;
        const Location source = emptyDatabase(dir, QStringLiteral("a"));
        seedAwkwardRecords(source);
        TrainingDb db(source);
        const QString out = dir.filePath(QStringLiteral("csv"));
        const Result<void> exported = RecordsTransfer::exportTables(db, out);
        QVERIFY2(exported.ok(), qPrintable(exported.error().message));

        // Stored "Smith, Jr.,A7" is split at its first comma into Name "Smith" and IDNumber "
        // Jr.,A7", which is quoted for its comma. Quotes are doubled, the CR LF stays inside
        // quotes, and row 5's empty ID is an empty field. Fields with no comma, quote or line
        // break go out bare.
        QCOMPARE(bytesOf(out + QStringLiteral("/Namen.csv")), QByteArray("NameNr,Name,IDNumber,Datei\r\n"
                                                                         "3,Smith,\" Jr.,A7\",\"quiz,one.exa\"\r\n"
                                                                         "5,\"Ann \"\"Q\"\"\",,b.exa\r\n"
                                                                         "8,\"Two\r\nLines\",42,b.exa\r\n"
                                                                         "9,Plain,1,b.exa\r\n"));
        // Exercises by learner; dates in one form whatever the locale, the date alone at midnight.
        QCOMPARE(bytesOf(out + QStringLiteral("/Dat.csv")), QByteArray("DatNr,NameNr,Datum,Score,Zeit,A,F,fertig\r\n"
                                                                       "4,3,03/04/2026 13:05:06,80,120,5,1,True\r\n"
                                                                       "11,3,12/31/2025 23:59:59,-1,30,2,2,True\r\n"
                                                                       "7,5,03/05/2026,,,0,0,False\r\n"
                                                                       "12,8,,0,0,0,0,False\r\n"));
        // falsch and notsolved become True or False; the null FrZeit of row 6 is an empty field.
        QCOMPARE(bytesOf(out + QStringLiteral("/SplStand.csv")),
                 QByteArray("SpielStandNr,DatNr,FrageNo,FrZeit,falsch,notsolved\r\n"
                            "2,4,1,10,True,False\r\n"
                            "6,4,2,,False,True\r\n"
                            "9,11,1,7,True,False\r\n"
                            "10,11,1,3,True,False\r\n"));
    }

    void exportThenImportKeepsEveryRecord_data() { enginetest::addEngines(); }
    void exportThenImportKeepsEveryRecord()
    {
        QTemporaryDir dir;
        const Location source = emptyDatabase(dir, QStringLiteral("a"));
        seedAwkwardRecords(source);
        const QString out = dir.filePath(QStringLiteral("csv"));
        {
            TrainingDb db(source);
            QVERIFY(RecordsTransfer::exportTables(db, out).ok());
        }
        const Location target = emptyDatabase(dir, QStringLiteral("b"));
        {
            TrainingDb db(target);
            // Imported into a second, empty database, so every row must get a new number there.
            const Result<ImportCounts> counts = RecordsTransfer::importTables(db, out);
            QVERIFY2(counts.ok(), qPrintable(counts.error().message));
            // Four names, four exercises and four state rows: all of the seed, with none dropped
            // for having no exercise or no state.
            QCOMPARE(*counts, (ImportCounts{4, 4, 4}));
        }
        QCOMPARE(recordsOf(target), recordsOf(source));
        // New numbers come from the counters, so the next quiz window goes on after them.
        Connection c(target);
        // The target's counters end at the count of each table, so rows added later get numbers
        // after the imported ones.
        QCOMPARE(c.value("SELECT ID1 || ',' || ID2 || ',' || ID3 FROM NamenID, DatID, SplStandID"),
                 QStringLiteral("4,4,4"));
        // Every imported state row points at an imported exercise, even though both got new
        // numbers.
        QCOMPARE(c.value("SELECT count(*) FROM SplStand S JOIN Dat D ON D.DatNr = S.DatNr"), QStringLiteral("4"));
    }

    // No data rows, so this runs on a database folder only.
    void largeFilesKeepEveryRecord()
    {
        // Files are read a piece at a time: quoted names with commas, quotes and line breaks must come
        // through wherever a piece ends, and so must every row of files far larger than one piece.
        QTemporaryDir dir;
        const Location source = emptyDatabase(dir, QStringLiteral("a"));
        {
            Connection c(source);
            c.exec("BEGIN");
            // 40000 learners with one exercise and two state rows each. The name shape turns with
            // i % 3; for i = 3 it is: Name "3", Jr. then CR LF then x,ID3, quoted with quotes,
            // commas and a line break.
            for (int i = 1; i <= 40000; ++i) {
                const QString name = i % 3 == 0   ? QStringLiteral("'Name \"%1\", Jr.' || char(13, 10) || 'x,ID%1'")
                                     : i % 3 == 1 ? QStringLiteral("'Plain %1,%1'")
                                                  : QStringLiteral("'Comma, %1,'");
                // Seven questionnaire files, quiz0.exa to quiz6.exa, by i % 7.
                c.exec(QStringLiteral("INSERT INTO Namen VALUES (%1, %2, 'quiz%3.exa')")
                           .arg(i)
                           .arg(name.arg(i))
                           .arg(i % 7));
                // Seconds are i % 60 padded to two digits (i = 5 gives 13:05:05); the score is i %
                // 101.
                c.exec(QStringLiteral("INSERT INTO Dat VALUES (%1, %1, '2026-03-04 13:05:%2', %3, 60, 5, 1, 1)")
                           .arg(i)
                           .arg(i % 60, 2, 10, QLatin1Char('0'))
                           .arg(i % 101));
                // Numbers 2i and 2i + 1 never collide: i = 1 gives 2 and 3, i = 2 gives 4 and 5.
                c.exec(QStringLiteral("INSERT INTO SplStand VALUES (%1, %2, 1, 10, 1, 0)").arg(2 * i).arg(i));
                c.exec(QStringLiteral("INSERT INTO SplStand VALUES (%1, %2, 2, NULL, 0, 1)").arg(2 * i + 1).arg(i));
            }
            c.exec("COMMIT");
        }
        const QString out = dir.filePath(QStringLiteral("csv"));
        {
            TrainingDb db(source);
            QVERIFY(RecordsTransfer::exportTables(db, out).ok());
        }
        // More than one mebibyte, so the names file takes more than one read of the size that
        // linesBrokenAtTheEndOfARead uses.
        QVERIFY(QFileInfo(out + QStringLiteral("/Namen.csv")).size() > 1024 * 1024);
        const Location target = emptyDatabase(dir, QStringLiteral("b"));
        {
            TrainingDb db(target);
            const Result<ImportCounts> counts = RecordsTransfer::importTables(db, out);
            QVERIFY2(counts.ok(), qPrintable(counts.error().message));
            // Every row arrives: 40000 names and exercises, twice as many state rows.
            QCOMPARE(*counts, (ImportCounts{40000, 40000, 80000}));
        }
        QCOMPARE(recordsOf(target), recordsOf(source));
    }

    // Each row's "at" puts a chosen byte of the line last in the first read. "7,Ann,1,q.exa\r\n"
    // is 15 bytes, so 14 leaves CR before the boundary and LF after it. In the doubled quote, 6
    // ends on the first quote of the pair. With the quoted line break, 5 ends on its CR. For "a
    // closing quote", 7 ends on the quote that closes "Ann".
    void linesBrokenAtTheEndOfARead_data()
    {
        // Where the first megabyte of the file ends: the read stops there and the reader must wait for
        // the rest rather than take what it has as a line.
        QTest::addColumn<QByteArray>("straddling"); // the line whose bytes reach over the boundary
        QTest::addColumn<int>("at");                // how many of its bytes the first read holds
        QTest::addColumn<QString>("name");          // the learner key it gives
        // Name "Ann" and ID "1" are stored joined by a comma.
        QTest::newRow("between CR and LF") << QByteArray("7,Ann,1,q.exa\r\n") << 14 << "Ann,1";
        QTest::newRow("inside a doubled quote") << QByteArray("7,\"A \"\"B\"\"\",1,q.exa\r\n") << 6 << "A \"B\",1";
        QTest::newRow("a line break inside quotes, CR at the end")
            << QByteArray("7,\"A\r\nB\",1,q.exa\r\n") << 5 << "A\r\nB,1";
        QTest::newRow("a closing quote at the end") << QByteArray("7,\"Ann\",1,q.exa\r\n") << 7 << "Ann,1";
    }
    void linesBrokenAtTheEndOfARead()
    {
        QFETCH(QByteArray, straddling);
        QFETCH(int, at);
        QFETCH(QString, name);
        // 1048576 bytes, the read size the boundary is placed at.
        constexpr int Read = 1 << 20;
        QByteArray namen = "NameNr,Name,IDNumber,Datei\r\n";
        int filler = 0;
        QStringList expected;
        // A filler of 100000 + n has six digits, so each line is 6 + 8 + 6 + 10 = 30 bytes.
        const int lineLength = 30; // "1NNNNN,Filler 1NNNNN,1,q.exa\r\n"
        auto fill = [&](int upTo) {
            // Filler lines up to a last one of 20 to 49 bytes, which ends exactly at upTo.
            while (namen.size() + lineLength + 20 <= upTo) {
                ++filler;
                namen += QByteArray::number(100000 + filler) + ",Filler " + QByteArray::number(100000 + filler) +
                         ",1,q.exa\r\n";
            }
            // One line of the length that brings the file exactly to upTo.
            const int rest = upTo - int(namen.size());
            QVERIFY(rest >= 20);
            // "9," plus rest - 12 x's plus ",1,q.exa\r\n" (10 bytes) is exactly rest bytes. With
            // rest = 20 the name is 8 x's.
            namen += "9," + QByteArray(rest - 12, 'x') + ",1,q.exa\r\n";
            QCOMPARE(namen.size(), qsizetype(upTo));
        };
        // The file reaches Read - at bytes before the line starts, so exactly "at" of its bytes
        // fall in the first megabyte. For at = 14 that is 1048562.
        fill(Read - at);
        // One more line after the straddling one checks that the reader picks up cleanly past the
        // boundary.
        namen += straddling;
        namen += "8,Last,2,q.exa\r\n";
        QTemporaryDir dir;
        const QString csv = dir.filePath(QStringLiteral("csv"));
        QDir().mkpath(csv);
        {
            QFile f(csv + QStringLiteral("/Namen.csv"));
            QVERIFY(f.open(QIODevice::WriteOnly));
            // Written as raw bytes so the byte counts that fill computed stay exact.
            f.write(namen);
        }
        // One exercise for learner 7, the straddling line, so the join shows what name that line
        // gave.
        writeFile(csv + QStringLiteral("/Dat.csv"), DatHeader + QStringLiteral("\r\n1,7,03/04/2026,1,2,3,0,True"));
        writeFile(csv + QStringLiteral("/SplStand.csv"), SplStandHeader);
        const Location target = emptyDatabase(dir, QStringLiteral("b"));
        {
            TrainingDb db(target);
            const Result<ImportCounts> counts = RecordsTransfer::importTables(db, csv);
            QVERIFY2(counts.ok(), qPrintable(counts.error().message));
        }
        Connection c(target);
        // The filler lines plus three: the line of x's, the straddling line and "Last". A boundary
        // taken as a line end would change this count.
        QCOMPARE(c.value("SELECT count(*) FROM Namen"), QString::number(filler + 3));
        QCOMPARE(c.rows("SELECT N.Name FROM Dat D JOIN Namen N ON N.NameNr = D.NameNr"), QStringList{name});
        QCOMPARE(c.value("SELECT Name FROM Namen WHERE Name LIKE 'Last%'"), QStringLiteral("Last,2"));
    }

    // The export is expected to write elsewhere and replace the files only once all succeed; the
    // checks below bear out only that the old files survive.
    void aFailedExportKeepsTheOldFiles()
    {
        // The disk refuses more than 64 KB in the middle of the names file: the files of the last export
        // stay as they were, no half file or temporary file is left, and the failure is said.
        QTemporaryDir dir;
        const Location source = emptyDatabase(dir, QStringLiteral("a"));
        {
            Connection c(source);
            c.exec("BEGIN");
            // About 40 bytes per line for 4000 learners, well over the 64 KB the limit allows.
            for (int i = 1; i <= 4000; ++i)
                c.exec(QStringLiteral("INSERT INTO Namen VALUES (%1, 'Learner number %1,ID%1', 'quiz.exa')").arg(i));
            c.exec("COMMIT");
        }
        const QString out = dir.filePath(QStringLiteral("csv"));
        QDir().mkpath(out);
        // Each old file holds "old " and its own name, so any change to any file is seen.
        for (const QString &name : RecordsTransfer::fileNames())
            writeFile(out + u'/' + name, QStringLiteral("old ") + name);
        // The lambda's reply comes back as bytes: "1" on success, else "0" followed by the error
        // message.
        const QByteArray reply = childtest::inChild([&] {
            const rlimit limit{64 * 1024, 64 * 1024};
            // With RLIMIT_FSIZE, a write past 64 KB fails. With SIGXFSZ ignored, the write returns
            // an error instead of the signal ending the process.
            setrlimit(RLIMIT_FSIZE, &limit);
            std::signal(SIGXFSZ, SIG_IGN);
            TrainingDb db(source);
            const Result<void> done = RecordsTransfer::exportTables(db, out);
            return (done ? QByteArray("1") : "0" + done.error().message.toUtf8());
        });
        QVERIFY2(reply.startsWith('0'), reply.constData());
        // The failure message must name the file whose write failed.
        QVERIFY2(reply.contains("Namen.csv"), reply.constData());
        // Byte for byte the old contents; toLatin1 gives the same bytes as the 1252 encoding for
        // this ASCII text.
        for (const QString &name : RecordsTransfer::fileNames())
            QCOMPARE(bytesOf(out + u'/' + name), (QStringLiteral("old ") + name).toLatin1());
        QStringList expected = RecordsTransfer::fileNames();
        expected.sort();
        // Hidden files are listed too, so a temporary file left behind, even a dot file, would
        // break the match.
        QCOMPARE(QDir(out).entryList(QDir::Files | QDir::Hidden, QDir::Name), expected);
    }

    void importRules_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QStringList>("namen");
        QTest::addColumn<QStringList>("dat");
        QTest::addColumn<QStringList>("splStand");
        // Each exercise reads "D|Name|Datei|Datum|Score|Zeit|A|F|fertig", with Name as name and ID
        // joined by a comma. Each state row reads "S|DatNr|FrageNo|FrZeit|falsch|notsolved".
        QTest::addColumn<QStringList>("expected"); // exercises, then state rows, as stored
        for (const QString &e : enginetest::Engines) {

            const QStringList oneName{NamenHeader, "1,Ann,7,q.exa"};
            // "True" and "1" give 1 and lower-case "true" gives 0. So exercise 1 is done and 3 is
            // done, but 2 is not. In the states, "true" gives falsch 0 while "TRUE" gives
            // notsolved 0. A date alone gives 00:00:00.
            row(e, "True and 1 are true, lower-case true is not")
                << oneName
                << QStringList{DatHeader, "1,1,03/04/2026 13:05:06,80,120,5,1,True", "2,1,03/04/2026,0,0,0,0,true",
                               "3,1,03/04/2026,0,0,0,0,1"}
                << QStringList{SplStandHeader, "1,1,1,10,true,True", "2,1,2,3,1,TRUE"}
                << QStringList{"D|Ann,7|q.exa|2026-03-04 00:00:00|0|0|0|0|0",
                               "D|Ann,7|q.exa|2026-03-04 00:00:00|0|0|0|0|1",
                               "D|Ann,7|q.exa|2026-03-04 13:05:06|80|120|5|1|1", "S|1|1|10|0|1", "S|1|2|3|1|0"};
            // "1:05:06 PM" becomes 13:05:06 and "12:00:00 AM" midnight. "1/2/2026" is read month
            // first, as 2 January, and "7:08" without seconds becomes 07:08:00.
            row(e, "12-hour times, one-digit days, date alone")
                << oneName
                << QStringList{DatHeader, "1,1,3/4/2026 1:05:06 PM,1,2,3,0,True",
                               "2,1,12/31/2025 12:00:00 AM,1,2,3,0,False", "3,1,1/2/2026,1,2,3,0,False",
                               "4,1,01/02/2026 7:08,1,2,3,0,False"}
                << QStringList{SplStandHeader}
                << QStringList{
                       "D|Ann,7|q.exa|2025-12-31 00:00:00|1|2|3|0|0", "D|Ann,7|q.exa|2026-01-02 00:00:00|1|2|3|0|0",
                       "D|Ann,7|q.exa|2026-01-02 07:08:00|1|2|3|0|0", "D|Ann,7|q.exa|2026-03-04 13:05:06|1|2|3|0|1"};
            // The exercise line has seven fields: Score and Zeit are empty, A = 2, F = 0 and the
            // missing fertig becomes 0. "1,1,4" leaves FrZeit empty and falsch and notsolved 0.
            row(e, "short lines leave the last fields empty")
                << oneName << QStringList{DatHeader, "1,1,03/04/2026,,,2,0"} << QStringList{SplStandHeader, "1,1,4"}
                << QStringList{"D|Ann,7|q.exa|2026-03-04 00:00:00|||2|0|0", "S|1|4||0|0"};
            // A three-field header makes the same short line give the same result as above.
            row(e, "a header naming fewer fields than the table has")
                << oneName << QStringList{DatHeader, "1,1,03/04/2026,,,2,0"}
                << QStringList{"SpielStandNr,DatNr,FrageNo", "1,1,4"}
                << QStringList{"D|Ann,7|q.exa|2026-03-04 00:00:00|||2|0|0", "S|1|4||0|0"};
            // An empty name and ID still give the stored key "," and not a null.
            row(e, "empty text fields stay text")
                << QStringList{NamenHeader, "1,,,q.exa"} << QStringList{DatHeader, "1,1,03/04/2026,0,0,0,0,False"}
                << QStringList{SplStandHeader} << QStringList{"D|,|q.exa|2026-03-04 00:00:00|0|0|0|0|0"};
            row(e, "only the header lines")
                << QStringList{NamenHeader} << QStringList{DatHeader} << QStringList{SplStandHeader} << QStringList{};
            // Bob, who has no exercises, does not show in the join. Exercise 6 names learner 99,
            // who is not in the file, so it and its state row are left out. Exercise 5 gets the
            // new number 1, which its state row now shows.
            row(e, "a name without exercises, exercises of no name")
                << QStringList{NamenHeader, "1,Ann,7,q.exa", "2,Bob,,q.exa"}
                << QStringList{DatHeader, "5,1,03/04/2026,0,0,0,0,False", "6,99,03/04/2026,0,0,0,0,False"}
                << QStringList{SplStandHeader, "1,5,1,0,False,True", "2,6,1,0,False,True"}
                << QStringList{"D|Ann,7|q.exa|2026-03-04 00:00:00|0|0|0|0|0", "S|1|1|0|0|1"};
            // The quote that never closes stays as text: the name is "Ann with ID 3, and Bob's
            // line is read as its own line.
            row(e, "old file without quotes: a name opening with a quote that never closes")
                << QStringList{NamenHeader, "1,\"Ann,3,q.exa", "2,Bob,4,q.exa"}
                << QStringList{DatHeader, "1,1,03/04/2026,0,0,0,0,False", "2,2,03/05/2026,0,0,0,0,False"}
                << QStringList{SplStandHeader}
                << QStringList{"D|\"Ann,3|q.exa|2026-03-04 00:00:00|0|0|0|0|0",
                               "D|Bob,4|q.exa|2026-03-05 00:00:00|0|0|0|0|0"};
            // Exercise 5 is copied to both learners numbered 1, as exercises 1 and 2, and its
            // state row goes with each copy.
            row(e, "a number given twice in the name file: both learners get its exercises")
                << QStringList{NamenHeader, "1,Ann,7,q.exa", "1,Bob,8,q.exa"}
                << QStringList{DatHeader, "5,1,03/04/2026,0,0,0,0,False"}
                << QStringList{SplStandHeader, "1,5,3,0,True,False"}
                << QStringList{"D|Ann,7|q.exa|2026-03-04 00:00:00|0|0|0|0|0",
                               "D|Bob,8|q.exa|2026-03-04 00:00:00|0|0|0|0|0", "S|1|3|0|1|0", "S|2|3|0|1|0"};
            // A quote inside an unquoted field is kept as a character.
            row(e, "old file without quotes: a quote inside a name stays")
                << QStringList{NamenHeader, "1,O\"Neil,3,q.exa"}
                << QStringList{DatHeader, "1,1,03/04/2026,0,0,0,0,False"} << QStringList{SplStandHeader}
                << QStringList{"D|O\"Neil,3|q.exa|2026-03-04 00:00:00|0|0|0|0|0"};
        }
    }
    void importRules()
    {
        QFETCH(QStringList, namen);
        QFETCH(QStringList, dat);
        QFETCH(QStringList, splStand);
        QFETCH(QStringList, expected);
        QTemporaryDir dir;
        const QString csv = dir.filePath(QStringLiteral("csv"));
        writeCsv(csv, namen, dat, splStand);
        const Location target = emptyDatabase(dir, QStringLiteral("b"));
        {
            TrainingDb db(target);
            const Result<ImportCounts> counts = RecordsTransfer::importTables(db, csv);
            QVERIFY2(counts.ok(), qPrintable(counts.error().message));
        }
        Connection c(target);
        QStringList stored =
            c.rows("SELECT 'D', N.Name, N.Datei, D.Datum, D.Score, D.Zeit, D.A, D.F, D.fertig FROM Dat D "
                   "JOIN Namen N ON N.NameNr = D.NameNr ORDER BY D.Datum, D.fertig");
        stored += c.rows("SELECT 'S', DatNr, FrageNo, FrZeit, falsch, notsolved FROM SplStand ORDER BY SpielStandNr");
        QCOMPARE(stored, expected);
    }

    void aFailedImportLeavesTheDatabaseAsItWas_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QStringList>("namen");
        QTest::addColumn<QStringList>("dat");
        QTest::addColumn<QStringList>("splStand");
        QTest::addColumn<QString>("message");
        for (const QString &e : enginetest::Engines) {

            const QStringList namen{NamenHeader, "1,Ann,7,q.exa", "2,Bob,8,q.exa"};
            const QStringList dat{DatHeader, "1,1,03/04/2026,0,0,1,0,True", "2,2,03/05/2026,0,0,2,1,True"};
            row(e, "a bad number in the last line of the third file")
                << namen << dat
                << QStringList{SplStandHeader, "1,1,1,0,False,False", "2,2,1,0,True,False", "3,2,x,0,False,False"}
                << "SplStand.csv, line 4: 'x' is not a valid whole number.";
            // Month 13 does not exist, so the date is refused.
            row(e, "a bad date") << namen
                                 << QStringList{DatHeader, "1,1,03/04/2026,0,0,1,0,True", "2,2,13/45/2026,0,0,2,1,True"}
                                 << QStringList{SplStandHeader} << "Dat.csv, line 3: '13/45/2026' is not a valid date.";
            // A only: an empty Score or Zeit is taken as empty, but an empty A is a bad number.
            row(e, "a required number missing")
                << namen << QStringList{DatHeader, "1,1,03/04/2026,0,0,1,0,True", "2,2,03/05/2026,0,0,,1,True"}
                << QStringList{SplStandHeader} << "Dat.csv, line 3: '' is not a valid whole number.";
            // A line short of fields is allowed, but the file name may not be missing.
            row(e, "a name line without its file name")
                << QStringList{NamenHeader, "1,Ann,7,q.exa", "2,Bob,8"} << dat << QStringList{SplStandHeader}
                << "Namen.csv, line 3: the questionnaire file name is missing.";
            // With only two header fields, the very first name line lacks its file name.
            row(e, "a name file whose header names two fields")
                << QStringList{"NameNr,Name", "1,Ann"} << dat << QStringList{SplStandHeader}
                << "Namen.csv, line 2: the questionnaire file name is missing.";
            // One field more than the header is a corrupted file, reported apart from per-field
            // errors.
            row(e, "too many fields in the third file")
                << namen << dat << QStringList{SplStandHeader, "1,1,1,0,False,False", "2,2,1,0,True,False,extra"}
                << "SplStand.csv is corrupted!\r\n";
            row(e, "lines counted across a quoted line break")
                << QStringList{NamenHeader, "1,\"Ann\r\nB\",7,q.exa", "2,Bob,8,"} << dat << QStringList{SplStandHeader}
                << "Namen.csv, line 4: the questionnaire file name is missing.";
            // Unquoted, "Ann, B" splits into two fields, giving five, one more than the header.
            row(e, "a quoted comma is one field, an unquoted one is not")
                << QStringList{NamenHeader, "1,\"Ann, B\",7,q.exa", "2,Ann, B,7,q.exa"} << dat
                << QStringList{SplStandHeader} << "Namen.csv is corrupted!\r\n";
        }
    }
    void aFailedImportLeavesTheDatabaseAsItWas()
    {
        QFETCH(QStringList, namen);
        QFETCH(QStringList, dat);
        QFETCH(QStringList, splStand);
        QFETCH(QString, message);
        QTemporaryDir dir;
        const Location target = emptyDatabase(dir, QStringLiteral("b"));
        // Seeded first, so a failed import must leave existing rows and counters untouched, not
        // just an empty database.
        seedAwkwardRecords(target);
        const QStringList before = dumpOf(target);
        const QString csv = dir.filePath(QStringLiteral("csv"));
        writeCsv(csv, namen, dat, splStand);
        {
            TrainingDb db(target);
            const Result<ImportCounts> counts = RecordsTransfer::importTables(db, csv);
            QVERIFY(!counts.ok());
            QVERIFY2(counts.error().message.contains(message), qPrintable(counts.error().message));
            // The place is named with the full path of the file.
            QVERIFY2(counts.error().message.contains(QDir::toNativeSeparators(csv)),
                     qPrintable(counts.error().message));
        }
        QCOMPARE(dumpOf(target), before);
    }

    void aMissingFileImportsNothing_data() { enginetest::addEngines(); }
    void aMissingFileImportsNothing()
    {
        QTemporaryDir dir;
        const Location target = emptyDatabase(dir, QStringLiteral("b"));
        const QString csv = dir.filePath(QStringLiteral("csv"));
        writeCsv(csv, {NamenHeader, "1,Ann,7,q.exa"}, {DatHeader}, {SplStandHeader});
        // The other two files are valid; the missing third alone must stop the whole import.
        QVERIFY(QFile::remove(csv + QStringLiteral("/SplStand.csv")));
        const QStringList before = dumpOf(target);
        TrainingDb db(target);
        const Result<ImportCounts> counts = RecordsTransfer::importTables(db, csv);
        QVERIFY(!counts.ok());
        // The message names the native path of the missing file after a CR LF.
        QCOMPARE(counts.error().message, QStringLiteral("Could not find the file:\r\n") +
                                             QDir::toNativeSeparators(csv + QStringLiteral("/SplStand.csv")));
        QCOMPARE(dumpOf(target), before);
    }

    void importingTwiceReusesTheLearnersAndAddsTheExercisesAgain_data() { enginetest::addEngines(); }
    void importingTwiceReusesTheLearnersAndAddsTheExercisesAgain()
    {
        QTemporaryDir dir;
        const QString csv = dir.filePath(QStringLiteral("csv"));
        writeCsv(csv, {NamenHeader, "1,Ann,7,q.exa", "2,Bob,,q.exa"},
                 {DatHeader, "1,1,03/04/2026,50,10,2,1,True", "2,2,03/05/2026,0,3,0,0,False"},
                 {SplStandHeader, "1,1,1,4,True,False", "2,1,2,6,False,False"});
        const Location target = emptyDatabase(dir, QStringLiteral("b"));
        {
            // A learner already recorded on the questionnaire gets the exercises.
            Connection c(target);
            // "Bob," is Bob with an empty ID on q.exa, which the file's "2,Bob,,q.exa" matches.
            c.exec("INSERT INTO Namen VALUES (1, 'Bob,', 'q.exa')");
            c.exec("UPDATE NamenID SET ID1 = 1");
        }
        TrainingDb db(target);
        const Result<ImportCounts> first = RecordsTransfer::importTables(db, csv);
        QVERIFY(first.ok());
        // Only Ann is new and gets number 2; Bob is found again, and both exercises and both state
        // rows are added.
        QCOMPARE(*first, (ImportCounts{1, 2, 2}));
        const Result<ImportCounts> second = RecordsTransfer::importTables(db, csv);
        QVERIFY(second.ok());
        // Every name is found this time, yet the exercises and state rows are added again.
        QCOMPARE(*second, (ImportCounts{0, 2, 2}));
        Connection c(target);
        QCOMPARE(c.rows("SELECT NameNr, Name, Datei FROM Namen ORDER BY NameNr"),
                 (QStringList{"1|Bob,|q.exa", "2|Ann,7|q.exa"}));
        QCOMPARE(c.rows("SELECT N.Name, count(*) FROM Dat D JOIN Namen N ON N.NameNr = D.NameNr GROUP BY N.Name "
                        "ORDER BY N.Name"),
                 (QStringList{"Ann,7|2", "Bob,|2"}));
        // Each import adds its two state rows to one exercise, so two imports give 2 exercises
        // with 4 rows.
        QCOMPARE(c.value("SELECT count(DISTINCT DatNr) || ',' || count(*) FROM SplStand"), QStringLiteral("2,4"));
    }

    // No data rows, so this runs on a database folder only.
    void restructureSaysSoOnlyWhenEveryStepSucceeded()
    {
        QTemporaryDir dir;
        const Location folder = emptyDatabase(dir, QStringLiteral("a"));
        seedAwkwardRecords(folder);
        {
            // Enough rows that the tables and indexes fill many pages, and some deleted space to give back.
            Connection c(folder);
            // Adds state rows 100 to 5000 to exercise 4, then deletes 100 to 2000, freeing pages
            // for the restructure to give back.
            c.exec("WITH RECURSIVE n(i) AS (SELECT 100 UNION ALL SELECT i + 1 FROM n WHERE i < 5000) "
                   "INSERT INTO SplStand SELECT i, 4, i % 40, i % 17, i % 2, 0 FROM n");
            c.exec("DELETE FROM SplStand WHERE SpielStandNr BETWEEN 100 AND 2000");
        }
        const QStringList before = dumpOf(folder);
        const qint64 sizeBefore = QFileInfo(fileOf(folder)).size();
        {
            TrainingDb db(folder);
            const Result<QString> done = RecordsTransfer::restructure(db);
            QVERIFY2(done.ok(), qPrintable(done.error().message));
            QCOMPARE(*done, Restructured);
        }
        // The same rows, numbers and counters as before: the restructure changes only the file's
        // layout.
        QCOMPARE(dumpOf(folder), before);
        QVERIFY(QFileInfo(fileOf(folder)).size() < sizeBefore);

        // Pages in the middle of the file overwritten: whatever step finds it, it is no success.
        {
            QFile f(fileOf(folder));
            QVERIFY(f.open(QIODevice::ReadWrite));
            const qint64 size = f.size();
            // The file must exceed 32768 bytes so the overwritten third lies well past its start.
            QVERIFY(size > 8 * 4096);
            f.seek(size / 3);
            // Overwrites one third of the file, starting a third of the way in.
            f.write(QByteArray(int(size / 3), '\x5a'));
        }
        TrainingDb db(folder);
        const Result<QString> damaged = RecordsTransfer::restructure(db);
        QVERIFY(!damaged.ok());
        QVERIFY(!damaged.error().message.isEmpty());
        // The failure may come from any step, but its message never carries the success text.
        QVERIFY(!damaged.error().message.contains(Restructured));
    }

    void restructureOnTheServerKeepsEveryRow()
    {
        QTemporaryDir dir;
        // Runs on the server with no data rows: the database is made here directly rather than
        // through emptyDatabase.
        g_servers.push_back(std::make_unique<enginetest::ServerDatabase>());
        const Location server = g_servers.back()->location();
        {
            TrainingDb db(server);
            QVERIFY(db.createMissingTables());
        }
        seedAwkwardRecords(server);
        {
            Connection c(server);
            QVERIFY(c.exec("INSERT INTO SplStand SELECT i, 4, i % 40, i % 17, i % 2, 0 FROM generate_series(100, 5000) "
                           "AS i"));
            QVERIFY(c.exec("DELETE FROM SplStand WHERE SpielStandNr BETWEEN 100 AND 2000"));
        }
        const QStringList before = dumpOf(server);
        TrainingDb db(server);
        QList<qint64> steps;
        // The callback records each (step, total) pair and returns true every time.
        const Result<QString> done = RecordsTransfer::restructure(db, [&](qint64 step, qint64 total) {
            steps << step << total;
            return true;
        });
        QVERIFY2(done.ok(), qPrintable(done.error().message));
        QCOMPARE(*done, Restructured);
        // Four calls: step 0 of 3 before the work, then 1, 2 and 3 of 3.
        QCOMPARE(steps, (QList<qint64>{0, 3, 1, 3, 2, 3, 3, 3}));
        QCOMPARE(dumpOf(server), before);
        // The tables were measured for the planner.
        QVERIFY(Connection(server)
                    .value("SELECT count(*) FROM pg_stat_user_tables WHERE last_analyze IS NOT NULL "
                           "OR last_vacuum IS NOT NULL")
                    .toInt() >= 7);
    }

    void restructureOfABusyDatabaseSaysWhy_data() { enginetest::addEngines(); }
    void restructureOfABusyDatabaseSaysWhy()
    {
        QTemporaryDir dir;
        const Location folder = emptyDatabase(dir, QStringLiteral("a"));
        seedAwkwardRecords(folder);
        Connection other(folder);
        // On SQLite, the other connection does not wait for locks but fails at once.
        if (!other.isServer())
            other.exec("PRAGMA busy_timeout = 0");
        // In the middle of a booking: SQLite's write lock, on the server a table being written.
        QVERIFY(other.exec(other.isServer() ? "BEGIN" : "BEGIN IMMEDIATE"));
        QVERIFY(other.exec("INSERT INTO Namen VALUES (100, 'X,', 'x.exa')"));
        TrainingDb db(folder, LockPolicy{1, 0, 0});
        // Must fail with the busy message rather than wait for the other connection.
        const Result<QString> done = RecordsTransfer::restructure(db);
        QVERIFY(!done.ok());
        QCOMPARE(done.error().message, QStringLiteral("The database is busy. Please close all applications using it!"));
        // Ends the other connection's transaction, and with it the lock it holds.
        other.exec("ROLLBACK");
    }

    void terminalCommands()
    {
        QTemporaryDir dir;
        const Location source = emptyDatabase(dir, QStringLiteral("a"));
        seedAwkwardRecords(source);
        const QString out = dir.filePath(QStringLiteral("csv"));
        // Exit code 0 and nothing on standard error mean success.
        const clitest::Run exported = clitest::run({"records", "export", source.path(), out});
        QCOMPARE(exported.exitCode, 0);
        QCOMPARE(exported.err, QString());
        QVERIFY(QFileInfo(out + QStringLiteral("/SplStand.csv")).isFile());

        // A data root is as good as its database folder; the tables are made where there are none.
        const QString root = dir.filePath(QStringLiteral("root"));
        const clitest::Run imported = clitest::run({"records", "import", root, out});
        QCOMPARE(imported.exitCode, 0);
        // The counts printed match those of exportThenImportKeepsEveryRecord.
        QCOMPARE(imported.out, QStringLiteral("4 new names, 4 exercises, 4 question rows\n"));
        QCOMPARE(recordsOf(Location::folder(root + QStringLiteral("/Tallyrix"))), recordsOf(source));

        const clitest::Run restructured = clitest::run({"records", "restructure", root});
        QCOMPARE(restructured.exitCode, 0);
        QCOMPARE(restructured.out, Restructured + u'\n');

        writeFile(out + QStringLiteral("/Dat.csv"), base::joinCrLf({DatHeader, "4,3,03/04/2026,1,2,3,4,True,x"}));
        const QStringList before = dumpOf(Location::folder(root + QStringLiteral("/Tallyrix")));
        const clitest::Run corrupted = clitest::run({"records", "import", root, out});
        // Exit code 2 for a failed command, and the database must stay as it was.
        QCOMPARE(corrupted.exitCode, 2);
        // On the terminal the message lines end in LF, where the library message in importRules'
        // data ends in CR LF.
        QVERIFY2(corrupted.err.contains(QStringLiteral(" is corrupted!\n")), qPrintable(corrupted.err));
        QVERIFY2(corrupted.err.contains(QStringLiteral("Dat.csv, line 2: 9 fields where the first line has 8.")),
                 qPrintable(corrupted.err));
        QCOMPARE(dumpOf(Location::folder(root + QStringLiteral("/Tallyrix"))), before);

        const clitest::Run missing = clitest::run({"records", "import", root, dir.filePath(QStringLiteral("none"))});
        QCOMPARE(missing.exitCode, 2);
        QVERIFY2(missing.err.startsWith(QStringLiteral("Could not find the file:\n")), qPrintable(missing.err));

        // A folder with no database must not be exported, even though out exists.
        const clitest::Run nothing = clitest::run({"records", "export", dir.filePath(QStringLiteral("empty")), out});
        QCOMPARE(nothing.exitCode, 2);
        QVERIFY(nothing.err.startsWith(QStringLiteral("No training records in ")));

        // A restructure with no folder prints its usage.
        const clitest::Run usage = clitest::run({"records", "restructure"});
        QCOMPARE(usage.exitCode, 2);
        QVERIFY(usage.err.contains(QStringLiteral("examora-cli records restructure FOLDER")));

        // The damaged file of a restructure: exit code 2, never the success message.
        {
            QFile f(fileOf(source));
            QVERIFY(f.open(QIODevice::ReadWrite));
            f.seek(1024);
            // Everything after the first 1024 bytes of the source file is overwritten.
            f.write(QByteArray(int(f.size()) - 1024, '\x5a'));
        }
        const clitest::Run damaged = clitest::run({"records", "restructure", source.path()});
        QCOMPARE(damaged.exitCode, 2);
        QVERIFY(!damaged.out.contains(Restructured));
    }
};

// Runs the tests with a QCoreApplication and no GUI; the .moc include is needed since the class
// with Q_OBJECT is in this file.
QTEST_GUILESS_MAIN(TestRecordsTransfer)
#include "test_records_transfer.moc"
