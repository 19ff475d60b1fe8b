/*
 * Tests TrainingDb, the store of learners (Namen), exercises (Dat), the state rows of each
 * exercise's questions (SplStand) and wrong answer clicks (WrongChoice). Three counter tables,
 * NamenID, DatID and SplStandID, hand out their numbers. Most tests run once per engine: an SQLite
 * file in a temporary folder, or a database of its own on a PostgreSQL server. The engine is taken
 * from the data tag's prefix when init() builds enginetest::TestRecords. init installs a fixed
 * clock, a seeded random and a scripted prompter, and cleanup fails the test if any message box or
 * beep was asked for. Results are read both through TrainingDb and through an OtherConnection that
 * stands for another program. Some tests start RECORDS_BOOKER processes or a server of their own,
 * to cover concurrent bookings, killed bookings and a server going away.
 */
#include <memory>

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTest>

#include "RecordsEngines.h"
#include "base/core/Clock.h"
#include "base/core/InterfaceTexts.h"
#include "base/core/Random.h"
#include "base/core/ScriptedPrompter.h"
#include "common/FileBytes.h"
#include "records/core/Schema.h"
#include "records/core/TrainingDb.h"

using namespace examora;
using namespace examora::records;

namespace {

// Message expected on a Busy error once the busy question says no or none is set; busyDatabase
// compares it whole.
const QString BusyText = QStringLiteral("Database is busy! Try again?");

// Builds a local date and time; the parts left out are zero, so at(2024, 3, 1) is midnight at the
// start of that day.
QDateTime at(int y, int m, int d, int h = 0, int min = 0, int s = 0)
{
    return QDateTime(QDate(y, m, d), QTime(h, min, s));
}

/** Another program's connection to the same records. */
using OtherConnection = enginetest::Connection;
using enginetest::Engines;

/** A row of a test's data for one engine: the tag starts with the engine, which init() reads. */
QTestData &row(const QString &engine, const char *name)
{
    // The tag reads "engine: name", and the engine also fills the first column. For example,
    // row("postgresql", "ranking") gives the tag "postgresql: ranking", which onServer()
    // recognises.
    return QTest::addRow("%s: %s", qPrintable(engine), name) << engine;
}

/** Reads go straight through SQLite or through Qt's driver (the server's only way): all must give the same. */
void addReadPaths()
{
    QTest::addColumn<QString>("engine");
    QTest::addColumn<bool>("direct");
    row("sqlite", "direct") << true;
    row("sqlite", "through Qt's driver") << false;
    row("postgresql", "through Qt's driver") << false;
}

bool onServer()
{
    // True only for tags beginning with "postgresql". A test without data, or with tags like
    // "direct", therefore runs on SQLite; busyReadIsAskedAboutToo and
    // resultQueriesUseTheCoveringIndexes rely on that.
    return QByteArray(QTest::currentDataTag()).startsWith("postgresql");
}

QList<qint64> numbersOf(const QList<StateRow> &rows)
{
    // Keeps the rows' order, so comparisons also check the order in which TrainingDb returned
    // them.
    QList<qint64> result;
    for (const StateRow &r : rows)
        result.append(r.SpielStandNr);
    return result;
}

QList<qint64> numbersOf(const QList<ExerciseRow> &rows)
{
    // Same as above for exercises: their DatNr values in the order returned.
    QList<qint64> result;
    for (const ExerciseRow &r : rows)
        result.append(r.DatNr);
    return result;
}

} // namespace

class TestTrainingDb : public QObject
{
    Q_OBJECT

private:
    // A new temporary folder for each test, made in init and removed last in cleanup.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<base::ScriptedPrompter> m_prompter;
    // Installed as base::Clock in init; rows written by TrainingDb take their Datum from it, so
    // tests move it with set() to date what they book.
    base::FixedClock m_clock{at(2024, 3, 5, 9, 30, 15)};
    // Path of a folder that does not exist yet; the SQLite file is created inside it by
    // createMissingTables.
    QString m_folder;
    // The engine-specific test records; on the server this is a database of its own, dropped when
    // the object goes.
    std::unique_ptr<enginetest::TestRecords> m_records;
    /** Where this test's records are: the folder, or a database of its own on the server. */
    Location m_where;

    // Path of the SQLite file; on the server no such file appears.
    QString file() const { return m_folder + QStringLiteral("/Tallyrix.sqlite"); }

    /** A quiz run of one exercise: each question solved in `times[i]` seconds, the listed ones
     *  answered wrongly first; finished with `score` unless score is empty. */
    qint64 work(TrainingDb &db, const QString &name, const QString &datei, const QDateTime &when,
                const QList<qint64> &times, const QList<qint64> &wrong, std::optional<qint64> score,
                Ranking ranking = Ranking::Ranked)
    {
        // The clock is set before booking, so the exercise's Datum is `when`.
        m_clock.set(when);
        const auto learner = db.findOrCreateName(name, datei);
        QList<qint64> frageNos;
        // One question per time: times {5, 6, 7} gives question numbers 1, 2 and 3.
        for (int i = 1; i <= times.size(); ++i)
            frageNos.append(i);
        const auto exercise = db.newExercise(learner->NameNr, frageNos, ranking);
        const auto rows = db.states(exercise->DatNr);
        Progress p;
        // Assumes states() returns the rows in booking order, so row i belongs to times.at(i).
        for (int i = 0; i < rows->size(); ++i) {
            const StateRow &row = rows->at(i);
            // A wrong question is marked before it is solved, and the wrong count in the progress
            // grows with it.
            if (wrong.contains(row.FrageNo)) {
                db.markWrong(row.SpielStandNr);
                ++p.F;
            }
            // Progress is cumulative: for times {5, 6, 7} with {2} wrong, the last call sends A =
            // 3, F = 1, Zeit = 18.
            ++p.A;
            p.Zeit += times.at(i);
            db.questionSolved(exercise->DatNr, p, row.SpielStandNr, times.at(i));
        }
        // With std::nullopt the exercise stays unfinished, which the ranking then leaves out.
        if (score)
            db.finishExercise(exercise->DatNr, *score);
        return exercise->DatNr;
    }

private slots:
    void init()
    {
        // Each test starts from a fresh folder, fresh records and a fresh prompter, so no rows
        // carry over between tests or engines.
        m_dir = std::make_unique<QTemporaryDir>();
        m_folder = m_dir->path() + QStringLiteral("/data/Tallyrix");
        m_records = std::make_unique<enginetest::TestRecords>(
            onServer() ? QStringLiteral("postgresql") : QStringLiteral("sqlite"), m_folder);
        // On the server a new database must be created for every test; without one the test cannot
        // run.
        QVERIFY2(m_records->ready(), "the test server takes no new database");
        m_where = m_records->location();
        m_prompter = std::make_unique<base::ScriptedPrompter>();
        // Reset to the base time, since earlier tests move the shared clock.
        m_clock.set(at(2024, 3, 5, 9, 30, 15));
        base::Clock::setInstance(&m_clock);
        // Seeded with 7, so anything drawn from base::Random repeats from run to run.
        base::Random::seed(7);
    }
    void cleanup()
    {
        // The clock is taken out first, before anything else can read the time.
        base::Clock::setInstance(nullptr);
        // The prompter's lists are copied before it is destroyed; the checks then run after all
        // resources are freed, because a failing check returns at once.
        const QStringList unexpected = m_prompter->unexpected;
        // The records tell their callers; they never show a box or beep themselves.
        const qsizetype shown = m_prompter->boxes.size() + m_prompter->beeps.size();
        m_prompter.reset();
        // Records are released before the temporary folder, so the SQLite file is closed before
        // its folder is deleted.
        m_records.reset();
        m_dir.reset();
        QVERIFY2(unexpected.isEmpty(), qPrintable(unexpected.join(u'\n')));
        QCOMPARE(shown, 0);
    }

    void firstStartCreatesEverythingAndNumbersFromOne_data() { enginetest::addEngines(); }
    void firstStartCreatesEverythingAndNumbersFromOne()
    {
        TrainingDb db(m_where);
        // Nothing exists before the first createMissingTables: the folder is made by it.
        QVERIFY(!QFileInfo::exists(m_folder));
        QVERIFY(db.createMissingTables());
        // Only SQLite leaves a file; on the server the folder path is unused.
        QCOMPARE(QFileInfo(file()).isFile(), !m_records->isServer());

        OtherConnection other(m_where);
        if (!other.isServer())
            QCOMPARE(other.value("PRAGMA journal_mode"), QStringLiteral("delete"));
        // Each counter table starts with exactly one row holding 0, so the first number handed out
        // is 1.
        QCOMPARE(other.rows("SELECT ID1 FROM NamenID"), QStringList{"0"});
        QCOMPARE(other.rows("SELECT ID2 FROM DatID"), QStringList{"0"});
        QCOMPARE(other.rows("SELECT ID3 FROM SplStandID"), QStringList{"0"});

        const auto learner = db.findOrCreateName("Anna,17", "Physics.qze");
        QVERIFY(learner);
        // The first learner gets number 1.
        QCOMPARE(*learner, (NameRow{1, "Anna,17", "Physics.qze"}));
        const auto exercise = db.newExercise(learner->NameNr, {3, 1, 2});
        QVERIFY(exercise);
        // The fields are DatNr, NameNr, Datum, Score, Zeit, A, F and fertig; a new exercise is
        // unscored and unfinished, dated by the fixed clock.
        const ExerciseRow expected{1, 1, at(2024, 3, 5, 9, 30, 15), 0, 0, 0, 0, false};
        QCOMPARE(*exercise, expected);
        QCOMPARE(db.exercises(1).value(), QList<ExerciseRow>{expected});
        // State rows are numbered in the order the questions were given: questions 3, 1, 2 get
        // rows 1, 2, 3. Each is open (notsolved) with no time and not wrong.
        QCOMPARE(db.states(1).value(),
                 (QList<StateRow>{{1, 1, 3, 0, false, true}, {2, 1, 1, 0, false, true}, {3, 1, 2, 0, false, true}}));
        // Datum is stored as the text "YYYY-MM-DD HH:MM:SS", which other programs read directly.
        QCOMPARE(other.value("SELECT Datum FROM Dat"), QStringLiteral("2024-03-05 09:30:15"));
        // Each counter holds the last number it handed out: one learner, one exercise, three state
        // rows.
        QCOMPARE(db.counterValue(Counter::NamenID).value(), 1);
        QCOMPARE(db.counterValue(Counter::DatID).value(), 1);
        QCOMPARE(db.counterValue(Counter::SplStandID).value(), 3);
        // No counter needed repairing, so there is nothing to warn about.
        QVERIFY(exercise.notice().isEmpty());
    }

    void tablesAndIndexesCarryTheirNames_data()
    {
        // Columns are listed in table order, and indexes sorted by name, as the queries below
        // return them.
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QStringList>("columns");
        QTest::addColumn<QStringList>("indexes");
        for (const QString &e : Engines) {
            row(e, "NamenID") << "NamenID" << QStringList{"ID1"} << QStringList{};
            row(e, "DatID") << "DatID" << QStringList{"ID2"} << QStringList{};
            row(e, "SplStandID") << "SplStandID" << QStringList{"ID3"} << QStringList{};
            row(e, "Namen") << "Namen" << QStringList{"NameNr", "Name", "Datei"}
                            << QStringList{"Datei", "DateiName", "Name"};
            row(e, "Dat") << "Dat" << QStringList{"DatNr", "NameNr", "Datum", "Score", "Zeit", "A", "F", "fertig"}
                          << QStringList{"DatRanking", "Datum", "NameNr", "Score", "ScoreZeit", "Zeit", "fertig"};
            row(e, "SplStand") << "SplStand"
                               << QStringList{"SpielStandNr", "DatNr", "FrageNo", "FrZeit", "falsch", "notsolved"}
                               << QStringList{"DatNr",  "FrZeit",   "FrageNo", "SplStandStatistics",
                                              "falsch", "notsolved"};
            // The server numbers the clicks in a column of its own, where SQLite has its hidden rowid.
            row(e, "WrongChoice") << "WrongChoice"
                                  << (QStringList{"SpielStandNr", "Datum", "Antwort", "ersterVersuch"} +
                                      (e == "postgresql" ? QStringList{"rowid"} : QStringList{}))
                                  << QStringList{"WrongChoiceState"};
        }
    }
    // Compares the tables as created with their expected column and index names, per engine.
    void tablesAndIndexesCarryTheirNames()
    {
        QFETCH(QString, table);
        QFETCH(QStringList, columns);
        QFETCH(QStringList, indexes);
        TrainingDb db(m_where);
        QVERIFY(db.createMissingTables());
        OtherConnection other(m_where);
        if (!other.isServer()) {
            // origin 'c' picks the indexes made by CREATE INDEX, leaving out those SQLite makes
            // for keys and unique constraints.
            QCOMPARE(other.rows("SELECT name FROM pragma_table_info(?) ORDER BY cid", {table}), columns);
            QCOMPARE(other.rows("SELECT name FROM pragma_index_list(?) WHERE origin = 'c' ORDER BY name", {table}),
                     indexes);
            return;
        }
        // The server folds the unquoted names to lower case, in the tables as in every statement.
        auto lower = [](QStringList names) {
            for (QString &n : names)
                n = n.toLower();
            names.sort();
            return names;
        };
        // Column order is compared as it is, only lower-cased; index names are lower-cased and
        // sorted.
        QCOMPARE(other.rows("SELECT column_name FROM information_schema.columns WHERE table_schema = current_schema() "
                            "AND table_name = ? ORDER BY ordinal_position",
                            {table.toLower()}),
                 [&] {
                     QStringList l;
                     for (const QString &c : columns)
                         l << c.toLower();
                     return l;
                 }());
        // The backslash escapes the LIKE wildcard "_", so only names ending in "_pkey", the
        // server's primary key indexes, are left out.
        QCOMPARE(other.rows("SELECT indexname FROM pg_indexes WHERE schemaname = current_schema() AND tablename = ? "
                            "AND indexname NOT LIKE '%\\_pkey' ORDER BY indexname",
                            {table.toLower()}),
                 lower(indexes));
        // Each index carries the table's key, as SQLite's carry the row number.
        const QString key = table == "Namen"      ? "namenr"
                            : table == "Dat"      ? "datnr"
                            : table == "SplStand" ? "spielstandnr"
                                                  : "";
        // Lists any index whose definition lacks "INCLUDE (key)"; none may be found.
        if (!key.isEmpty())
            QCOMPARE(
                other.rows("SELECT indexname FROM pg_indexes WHERE schemaname = current_schema() AND tablename = ? "
                           "AND indexname NOT LIKE '%\\_pkey' AND indexdef NOT LIKE ?",
                           {table.toLower(), "% INCLUDE (" + key + ")"}),
                QStringList{});
        // Numbers of 64 bits, and texts that sort byte by byte as SQLite's do, whatever the server's locale.
        QCOMPARE(other.rows("SELECT DISTINCT data_type || '|' || COALESCE(collation_name, '-') FROM "
                            "information_schema.columns WHERE table_schema = current_schema() AND table_name = ? "
                            "ORDER BY 1",
                            {table.toLower()}),
                 (table.endsWith("ID") || table == "SplStand" ? QStringList{"bigint|-"}
                                                              : QStringList{"bigint|-", "text|C"}));
    }

    void missingTablesAreAddedAndExistingOnesKept_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("drop");
        QTest::addColumn<QString>("check");
        QTest::addColumn<QStringList>("expected");
        for (const QString &e : Engines) {
            // Each row gives a statement that damages the tables, a query run after
            // createMissingTables, and its result.
            const bool server = e == "postgresql";
            // Ten state rows were booked, so SplStandID stands at 10 when nothing is dropped.
            row(e, "nothing missing") << ""
                                      << "SELECT ID3 FROM SplStandID" << QStringList{"10"};
            // A recreated counter starts again at 0, while SplStandID keeps its 10.
            row(e, "counter table missing")
                << "DROP TABLE DatID"
                << "SELECT (SELECT ID2 FROM DatID) || ',' || (SELECT ID3 FROM SplStandID)" << QStringList{"0,10"};
            // SplStand comes back empty while the one Dat row stays.
            row(e, "state table missing")
                << "DROP TABLE SplStand"
                << "SELECT count(*) || ',' || (SELECT count(*) FROM Dat) FROM SplStand" << QStringList{"0,1"};
            // The recreated Namen table gets its three indexes again; the server's names are lower
            // case.
            row(e, "name table missing")
                << "DROP TABLE Namen"
                << (server ? "SELECT indexname FROM pg_indexes WHERE tablename = 'namen' AND indexname NOT LIKE "
                             "'%pkey' ORDER BY indexname"
                           : "SELECT lower(name) FROM pragma_index_list('Namen') ORDER BY name")
                << QStringList{"datei", "dateiname", "name"};
            // Tables of an earlier version without the indexes the queries need: the rows stay.
            row(e, "index missing")
                << "DROP INDEX DatRanking"
                << (server ? "SELECT (SELECT count(*) FROM Dat) || ',' || count(*) FROM pg_indexes WHERE indexname = "
                             "'datranking'"
                           : "SELECT (SELECT count(*) FROM Dat) || ',' || count(*) FROM pragma_index_list('Dat') "
                             "WHERE name = 'DatRanking'")
                << QStringList{"1,1"};
            // A database whose trigger something dropped: it comes back, the clicks stay.
            row(e, "trigger missing") << (server ? "DROP TRIGGER WrongChoiceOfState ON SplStand"
                                                 : "DROP TRIGGER WrongChoiceOfState")
                                      << (server ? "SELECT tgname FROM pg_trigger WHERE NOT tgisinternal"
                                                 : "SELECT lower(name) FROM sqlite_master WHERE type = 'trigger'")
                                      << QStringList{"wrongchoiceofstate"};
        }
    }
    void missingTablesAreAddedAndExistingOnesKept()
    {
        // Each row damages the database with its statement, then runs createMissingTables again
        // and reads the result.
        QFETCH(QString, drop);
        QFETCH(QString, check);
        QFETCH(QStringList, expected);
        {
            TrainingDb db(m_where);
            QVERIFY(db.createMissingTables());
            // Ten state rows, all for question 1, for learner number 1; no learner row is made
            // first and the booking still succeeds.
            QVERIFY(db.newExercise(1, QList<qint64>(10, 1)));
        }
        // The "nothing missing" row drops nothing.
        if (!drop.isEmpty())
            QVERIFY(OtherConnection(m_where).exec(drop));
        TrainingDb db(m_where);
        QVERIFY(db.createMissingTables());
        QCOMPARE(OtherConnection(m_where).rows(check), expected);
    }

    void olderDatabaseGetsTheChoiceTableAndReadsAsBefore_data() { enginetest::addEngines(); }
    void olderDatabaseGetsTheChoiceTableAndReadsAsBefore()
    {
        QList<StateRow> states;
        QList<ExerciseResponses> responses;
        {
            TrainingDb db(m_where);
            QVERIFY(db.createMissingTables());
            // Three questions, the second answered wrongly first, finished with 67 points: DatNr 1
            // and state rows 1 to 3.
            work(db, "Anna,17", "Physics.qze", at(2024, 3, 5, 10), {5, 6, 7}, {2}, 67);
            // Read before the click table goes, so that afterwards the reads can be shown
            // unchanged.
            states = db.states(1).value();
            responses = db.exerciseResponses("Physics.qze", QDate(2024, 3, 1), QDate(2024, 3, 9)).value();
        }
        {
            // The database as an older program left it: no table of clicks, no trigger.
            OtherConnection older(m_where);
            // On the server the trigger runs a function of the same name, which goes as well.
            if (older.isServer()) {
                QVERIFY(older.exec("DROP TRIGGER WrongChoiceOfState ON SplStand"));
                QVERIFY(older.exec("DROP FUNCTION WrongChoiceOfState()"));
            } else {
                QVERIFY(older.exec("DROP TRIGGER WrongChoiceOfState"));
            }
            QVERIFY(older.exec("DROP TABLE WrongChoice"));
        }
        // The tables, indexes and triggers of the clicks, in lower case as the server keeps them.
        const QString objects =
            m_where.isServer()
                ? QStringLiteral("SELECT relname FROM pg_class WHERE relname LIKE 'wrongchoice%' AND relkind IN "
                                 "('r', 'i') UNION ALL SELECT tgname FROM pg_trigger WHERE tgname LIKE "
                                 "'wrongchoice%' UNION ALL SELECT proname FROM pg_proc WHERE proname LIKE "
                                 "'wrongchoice%' ORDER BY 1")
                : QStringLiteral("SELECT lower(name) FROM sqlite_master WHERE name LIKE 'WrongChoice%' ORDER BY 1");
        // A new object on the damaged database, as a newer program would open it.
        TrainingDb db(m_where);
        // Reading alone neither fails nor changes the file.
        QCOMPARE(db.wrongChoices("Physics.qze", QDate(2024, 3, 1), QDate(2024, 3, 9)).value(), QList<RecordedChoice>{});
        // The read above made no table, index or trigger.
        QCOMPARE(OtherConnection(m_where).rows(objects), QStringList{});
        QVERIFY(db.createMissingTables());
        // The server lists the trigger and its function separately under the same name, hence the
        // name twice: table, trigger, function, index. SQLite lists table, trigger and index.
        QCOMPARE(OtherConnection(m_where).rows(objects),
                 (m_where.isServer()
                      ? QStringList{"wrongchoice", "wrongchoiceofstate", "wrongchoiceofstate", "wrongchoicestate"}
                      : QStringList{"wrongchoice", "wrongchoiceofstate", "wrongchoicestate"}));
        QCOMPARE(db.states(1).value(), states);
        QCOMPARE(db.exerciseResponses("Physics.qze", QDate(2024, 3, 1), QDate(2024, 3, 9)).value(), responses);
        // Question 2 was marked wrong before the table existed; no click of it appears now.
        QCOMPARE(db.wrongChoices("Physics.qze", QDate(2024, 3, 1), QDate(2024, 3, 9)).value(), QList<RecordedChoice>{});
        // From now on the clicks are kept.
        QVERIFY(db.markWrong(3, {3}));
        QCOMPARE(OtherConnection(m_where).rows("SELECT SpielStandNr, Antwort, ersterVersuch FROM WrongChoice"),
                 QStringList{"3|D|1"});
    }

    void wrongChoicesAreBookedWithTheirState_data() { enginetest::addEngines(); }
    void wrongChoicesAreBookedWithTheirState()
    {
        TrainingDb db(m_where);
        QVERIFY(db.createMissingTables());
        // Four questions, state rows 1 to 4.
        QVERIFY(db.newExercise(1, {1, 2, 3, 4}));
        OtherConnection other(m_where);
        const QString choices = QStringLiteral("SELECT SpielStandNr, Datum, Antwort, ersterVersuch FROM WrongChoice "
                                               "ORDER BY rowid");
        // Answer index 1 on row 1, stored as B at the clock time 09:30:15.
        QVERIFY(db.markWrong(1, {1}));
        m_clock.set(at(2024, 3, 5, 9, 31, 2));
        // The second wrong click on the same row is no longer the first try.
        QVERIFY(db.markWrong(1, {2}));
        // A typed answer, or the solution shown: marked wrong, no click to record.
        QVERIFY(db.markWrong(2));
        // Without feedback, two wrong answers sent at once: both are the first try.
        QVERIFY(db.markWrong(3, {0, 3}));
        // Each click is kept with its row, its time and its letter; the two clicks of row 3 carry
        // the same time.
        QCOMPARE(other.rows(choices), (QStringList{"1|2024-03-05 09:30:15|B|1", "1|2024-03-05 09:31:02|C|0",
                                                   "3|2024-03-05 09:31:02|A|1", "3|2024-03-05 09:31:02|D|1"}));
        // Rows 1 to 3 are marked wrong, including row 2, which has no click.
        QCOMPARE(other.rows("SELECT falsch FROM SplStand ORDER BY SpielStandNr"), (QStringList{"1", "1", "1", "0"}));

        // An answer that does not exist fails the whole booking: the row stays unmarked.
        const auto refused = db.markWrong(4, {1, 4});
        QVERIFY(!refused);
        QCOMPARE(refused.error().kind, RecordsError::Kind::Engine);
        QCOMPARE(other.value("SELECT falsch FROM SplStand WHERE SpielStandNr = 4"), QStringLiteral("0"));
        QCOMPARE(other.value("SELECT count(*) FROM WrongChoice"), QStringLiteral("4"));
        // A row deleted behind the window's back takes no click.
        QVERIFY(db.markWrong(99, {0}));
        QCOMPARE(other.value("SELECT count(*) FROM WrongChoice"), QStringLiteral("4"));
    }

    // Each path deletes state rows a different way; "left" is what remains of the clicks 1|A, 2|B
    // and 4|D.
    void deletingStateRowsTakesTheirChoices_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<int>("path");
        QTest::addColumn<QStringList>("left");
        for (const QString &e : Engines) {
            // The first exercise owns rows 1 to 3, so only the click of row 4 (second exercise)
            // remains.
            row(e, "exercise deleted") << 0 << QStringList{"4|D"};
            row(e, "empty question removed") << 1 << QStringList{"2|B", "4|D"};
            row(e, "open rows of empty questions removed") << 2 << QStringList{"2|B", "4|D"};
            // Deleting the second exercise's rows 4 and 5 from another connection takes row 4's
            // click too, so the database removes clicks even without TrainingDb.
            row(e, "another program deletes state rows") << 3 << QStringList{"1|A", "2|B"};
        }
    }
    void deletingStateRowsTakesTheirChoices()
    {
        // First exercise: rows 1 to 3; second: rows 4 and 5. Clicks are booked on rows 1, 2 and 4.
        QFETCH(int, path);
        QFETCH(QStringList, left);
        TrainingDb db(m_where);
        QVERIFY(db.createMissingTables());
        const auto first = db.newExercise(1, {1, 2, 3});
        const auto second = db.newExercise(1, {1, 2});
        QVERIFY(first && second);
        QVERIFY(db.markWrong(1, {0}));
        QVERIFY(db.markWrong(2, {1}));
        QVERIFY(db.markWrong(4, {3}));
        switch (path) {
        case 0:
            QVERIFY(db.deleteExercise(first->DatNr));
            break;
        case 1:
            QVERIFY(db.removeStateRow(1));
            break;
        case 2:
            // Row 1 was only marked wrong, never solved, so it is still open and is the one row
            // removed.
            QCOMPARE(db.removeOpenStates(first->DatNr, {1}).value(), 1);
            break;
        default:
            QVERIFY(OtherConnection(m_where).exec("DELETE FROM SplStand WHERE DatNr = ?", {second->DatNr}));
        }
        QCOMPARE(OtherConnection(m_where).rows("SELECT SpielStandNr, Antwort FROM WrongChoice ORDER BY rowid"), left);
    }

    void blockOfStateRowsFollowsTheCounter_data() { enginetest::addEngines(); }
    void blockOfStateRowsFollowsTheCounter()
    {
        TrainingDb db(m_where);
        QVERIFY(db.createMissingTables());
        // The counter is set to 57 from outside, as another program might leave it.
        QVERIFY(OtherConnection(m_where).exec("UPDATE SplStandID SET ID3 = 57"));
        const QList<qint64> frageNos{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
        const auto exercise = db.newExercise(1, frageNos);
        QVERIFY(exercise);
        // Ten rows take the block 58 to 67, and the counter ends at its last number.
        QCOMPARE(db.counterValue(Counter::SplStandID).value(), 67);
        QCOMPARE(numbersOf(db.states(exercise->DatNr).value()),
                 (QList<qint64>{58, 59, 60, 61, 62, 63, 64, 65, 66, 67}));
        // AllocateId returns the last number of the reserved block. From 67, ten numbers are 68 to
        // 77, so it returns 77; one more gives 78.
        QCOMPARE(db.AllocateId(Counter::SplStandID, 10).value(), 77);
        QCOMPARE(db.AllocateId(Counter::SplStandID, 1).value(), 78);
    }

    void numbersBeyond32Bits_data() { enginetest::addEngines(); }
    void numbersBeyond32Bits()
    {
        TrainingDb db(m_where);
        QVERIFY(db.createMissingTables());
        // 4294967296 is 2 to the power 32, so the next number needs more than 32 bits.
        QVERIFY(OtherConnection(m_where).exec("UPDATE DatID SET ID2 = 4294967296"));
        const auto exercise = db.newExercise(1, {1});
        QVERIFY(exercise);
        // The number survives both booking and reading back without being cut to 32 bits.
        QCOMPARE(exercise->DatNr, Q_INT64_C(4294967297));
        QCOMPARE(db.exercises(1)->value(0).DatNr, Q_INT64_C(4294967297));
    }

    void damagedCounterGoesOnAfterHighestNumber_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QStringList>("setup");
        QTest::addColumn<int>("counter");
        QTest::addColumn<qint64>("expected");
        // An exercise row with a chosen DatNr, written past the counter.
        const QString dat = QStringLiteral("INSERT INTO Dat (DatNr, NameNr, A, F, fertig) VALUES (%1, 1, 0, 0, 0)");
        // Only SQLite lets a number field hold a text.
        row("sqlite", "text in the counter")
            << QStringList{dat.arg(3), dat.arg(7), "UPDATE DatID SET ID2 = 'abc'"} << int(Counter::DatID) << qint64(8);
        // In each row the counter is behind its table or invalid; the number handed out is one
        // past the table's highest key, or 1 when the table is empty.
        for (const QString &e : Engines) {
            row(e, "counter below the highest number")
                << QStringList{dat.arg(3), dat.arg(7), "UPDATE DatID SET ID2 = 2"} << int(Counter::DatID) << qint64(8);
            row(e, "negative counter, empty table")
                << QStringList{"UPDATE DatID SET ID2 = -1"} << int(Counter::DatID) << qint64(1);
            row(e, "names counter left at 0") << QStringList{"INSERT INTO Namen VALUES (12, 'Wes', 'two.qze')"}
                                              << int(Counter::NamenID) << qint64(13);
            row(e, "state rows counter left at 0")
                << QStringList{"INSERT INTO SplStand (SpielStandNr, DatNr, FrageNo) VALUES (40, 1, 1)"}
                << int(Counter::SplStandID) << qint64(41);
        }
    }
    void damagedCounterGoesOnAfterHighestNumber()
    {
        // The setup statements damage one counter after the tables exist.
        QFETCH(QStringList, setup);
        QFETCH(int, counter);
        QFETCH(qint64, expected);
        TrainingDb db(m_where);
        QVERIFY(db.createMissingTables());
        OtherConnection other(m_where);
        for (const QString &sql : setup)
            QVERIFY2(other.exec(sql), qPrintable(sql));

        // Asks for one number from the damaged counter.
        const auto repaired = db.AllocateId(Counter(counter), 1);
        QCOMPARE(repaired.value(), expected);
        // The number is good; the caller is told of the repair, to be said as a warning.
        QVERIFY2(repaired.notice().contains(Schema::tableName(Counter(counter))), qPrintable(repaired.notice()));
        // Repaired once, the counter and its table agree again: nothing more is said.
        const auto next = db.AllocateId(Counter(counter), 2);
        QCOMPARE(next.value(), expected + 2);
        QVERIFY(next.notice().isEmpty());
        QCOMPARE(db.counterValue(Counter(counter)).value(), expected + 2);
    }

    void everyRepairOfABookingIsSaid_data() { enginetest::addEngines(); }
    void everyRepairOfABookingIsSaid()
    {
        TrainingDb db(m_where);
        QVERIFY(db.createMissingTables());
        const auto learner = db.findOrCreateName("Anna,17", "Physics.qze");
        QVERIFY(learner);
        QVERIFY(db.newExercise(learner->NameNr, {1, 2}));
        OtherConnection other(m_where);
        // DatID goes back to 0 although Dat already holds exercise 1.
        QVERIFY(other.exec("UPDATE DatID SET ID2 = 0"));
        // Only SQLite accepts text in a number column, so the server gets a negative counter
        // instead.
        QVERIFY(other.exec(other.isServer() ? "UPDATE SplStandID SET ID3 = -3" : "UPDATE SplStandID SET ID3 = 'x'"));
        // One booking takes a number from both damaged counters: both repairs are told.
        const auto exercise = db.newExercise(learner->NameNr, {1, 2});
        QVERIFY(exercise);
        // Number 2, one past the exercise already in Dat.
        QCOMPARE(exercise->DatNr, 2);
        QVERIFY2(exercise.notice().contains("DatID") && exercise.notice().contains("SplStandID"),
                 qPrintable(exercise.notice()));
    }

    void allocationFailsWithoutHandingOutANumber_data()
    {
        // Each row damages a counter or asks for an impossible count; the allocation must fail and
        // leave the counter as it was.
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("setup");
        QTest::addColumn<int>("counter");
        QTest::addColumn<qint64>("n");
        QTest::addColumn<QString>("message");
        for (const QString &e : Engines) {
            row(e, "no number asked for") << "" << int(Counter::SplStandID) << qint64(0) << "cannot reserve 0";
            row(e, "negative count") << "" << int(Counter::DatID) << qint64(-2) << "cannot reserve -2";
            row(e, "counter row missing")
                << "DELETE FROM DatID" << int(Counter::DatID) << qint64(1) << "DatID holds 0 rows";
            row(e, "two counter rows") << "INSERT INTO NamenID VALUES (5)" << int(Counter::NamenID) << qint64(1)
                                       << "NamenID holds 2 rows";
            // The counter already holds the largest 64-bit value, so one more number cannot be
            // given.
            row(e, "counter at the top") << "UPDATE DatID SET ID2 = 9223372036854775807" << int(Counter::DatID)
                                         << qint64(1) << "cannot be counted on";
        }
        // The engine's own message with its code, without the server's "ERROR:" and the quoted statement.
        row("sqlite", "engine error: table gone")
            << "DROP TABLE SplStandID" << int(Counter::SplStandID) << qint64(1) << "no such table: SplStandID (1). ";
        row("postgresql", "engine error: table gone")
            << "DROP TABLE SplStandID" << int(Counter::SplStandID) << qint64(1)
            << "relation \"splstandid\" does not exist (42P01). ";
    }
    void allocationFailsWithoutHandingOutANumber()
    {
        QFETCH(QString, setup);
        QFETCH(int, counter);
        QFETCH(qint64, n);
        QFETCH(QString, message);
        TrainingDb db(m_where);
        QVERIFY(db.createMissingTables());
        OtherConnection other(m_where);
        if (!setup.isEmpty())
            QVERIFY(other.exec(setup));
        const QString table = Schema::tableName(Counter(counter));
        const QString field = Schema::fieldName(Counter(counter));
        // Snapshot of the counter rows, to show the refused allocation changed nothing.
        const QStringList before = other.rows(QStringLiteral("SELECT %1 FROM %2").arg(field, table));

        const auto refused = db.AllocateId(Counter(counter), n);
        QVERIFY(!refused);
        QCOMPARE(refused.error().kind, RecordsError::Kind::Engine);
        QVERIFY2(refused.error().message.contains(message), qPrintable(refused.error().message));
        // Engine error rows are compared whole; the others only by their part.
        if (message.endsWith("). "))
            QCOMPARE(refused.error().message, message);
        QCOMPARE(other.rows(QStringLiteral("SELECT %1 FROM %2").arg(field, table)), before);
    }

    void failedBookingLeavesNothingBehind_data() { enginetest::addEngines(); }
    void failedBookingLeavesNothingBehind()
    {
        TrainingDb db(m_where);
        QVERIFY(db.createMissingTables());
        OtherConnection other(m_where);
        // The exercise row is written before the state rows' numbers are taken: all of it must go.
        QVERIFY(other.exec("DROP TABLE SplStandID"));
        const auto refused = db.newExercise(1, {1, 2, 3});
        QVERIFY(!refused);
        QCOMPARE(refused.error().message, other.isServer()
                                              ? QStringLiteral("relation \"splstandid\" does not exist (42P01). ")
                                              : QStringLiteral("no such table: SplStandID (1). "));
        // Both the DatID counter and Dat are as before, so the exercise row was undone with the
        // rest of the booking.
        QCOMPARE(other.rows("SELECT ID2 FROM DatID"), QStringList{"0"});
        QCOMPARE(other.rows("SELECT count(*) FROM Dat"), QStringList{"0"});
    }

    void busyDatabase_data()
    {
        QTest::addColumn<QString>("engine");
        // "releaseAtQuestion" is the question at which the other program lets go.
        QTest::addColumn<bool>("asked"); // a busy question is set
        QTest::addColumn<QList<bool>>("answers");
        QTest::addColumn<int>("releaseAtQuestion"); // 0: never
        QTest::addColumn<bool>("succeeds");
        for (const QString &e : Engines) {
            // Without a busy question the booking gives up after its first round of tries.
            row(e, "nobody to ask: given up") << false << QList<bool>{} << 0 << false;
            row(e, "cancel") << true << QList<bool>{false} << 0 << false;
            row(e, "yes after the lock is gone") << true << QList<bool>{true} << 1 << true;
            // Yes at question 1 while still locked, then no at question 2 after another hundred
            // tries.
            row(e, "yes while still locked, then cancel") << true << QList<bool>{true, false} << 0 << false;
            row(e, "yes twice, released at the second") << true << QList<bool>{true, true} << 2 << true;
        }
    }
    void busyDatabase()
    {
        QFETCH(bool, asked);
        QFETCH(QList<bool>, answers);
        QFETCH(int, releaseAtQuestion);
        QFETCH(bool, succeeds);
        // No engine wait and no pause: the hundred tries take no time.
        TrainingDb db(m_where, LockPolicy{100, 0, 0});
        QVERIFY(db.createMissingTables());
        const auto learner = db.findOrCreateName("Anna,17", "Physics.qze");
        QVERIFY(learner);

        // Another program in the middle of a booking: SQLite's write lock, or the server's counter row.
        OtherConnection other(m_where);
        // On SQLite the exclusive transaction blocks every write. On the server, locking the DatID
        // row makes the booking wait for it.
        QVERIFY(other.exec(other.isServer() ? "BEGIN" : "BEGIN EXCLUSIVE"));
        if (other.isServer())
            QVERIFY(other.exec("SELECT ID2 FROM DatID FOR UPDATE"));
        bool locked = true;
        QList<int> attemptsAtQuestion;
        if (asked)
            db.setBusyQuestion([&] {
                attemptsAtQuestion.append(db.lastAttempts());
                if (attemptsAtQuestion.size() == releaseAtQuestion) {
                    other.exec("ROLLBACK");
                    locked = false;
                }
                // value() gives false past the end of the list, so an unscripted question cancels.
                return answers.value(attemptsAtQuestion.size() - 1);
            });

        const auto exercise = db.newExercise(learner->NameNr, {1, 2, 3});
        // Releases the lock if the script never did, so the checks below can read.
        if (locked)
            QVERIFY(other.exec("ROLLBACK"));

        QCOMPARE(exercise.has_value(), succeeds);
        // Asked after every round of a hundred tries, as often as the answer is "try again".
        QCOMPARE(attemptsAtQuestion, QList<int>(answers.size(), 100));
        // After the release the next round's first try books at once. In "yes twice, released at
        // the second", two rounds of 100 tries each end in a question, then the third round
        // succeeds on try 1.
        QCOMPARE(db.lastAttempts(), succeeds ? 1 : 100);
        if (succeeds) {
            QCOMPARE(exercise->DatNr, 1);
            QCOMPARE(numbersOf(db.states(1).value()), (QList<qint64>{1, 2, 3}));
        } else {
            // A cancelled booking leaves counters and tables empty.
            QCOMPARE(exercise.error().kind, RecordsError::Kind::Busy);
            QCOMPARE(exercise.error().message, BusyText);
            QCOMPARE(db.counterValue(Counter::DatID).value(), 0);
            QCOMPARE(db.counterValue(Counter::SplStandID).value(), 0);
            QCOMPARE(other.rows("SELECT count(*) FROM Dat"), QStringList{"0"});
            QCOMPARE(other.rows("SELECT count(*) FROM SplStand"), QStringList{"0"});
        }
    }

    // Only SQLite's reads can be kept waiting: on the server each read sees its own moment of the rows.
    void eightProgramsBookingAtOnceShareNoNumberAndLoseNone_data() { enginetest::addEngines(); }
    void eightProgramsBookingAtOnceShareNoNumberAndLoseNone()
    {
        // Eight processes book eight exercises of five questions each: 64 exercises and 320 state
        // rows in all.
        constexpr int Programs = 8;
        constexpr int Exercises = 8;
        constexpr int Questions = 5;
        {
            TrainingDb db(m_where);
            QVERIFY(db.createMissingTables());
        }
        const QString go = m_dir->path() + QStringLiteral("/go");
        std::vector<std::unique_ptr<QProcess>> programs;
        for (int i = 0; i < Programs; ++i) {
            programs.push_back(std::make_unique<QProcess>());
            // Each booker gets the location (the server's text, or the SQLite folder), the mode
            // "book", the exercise and question counts, and the file to wait for. It prints one
            // number per line.
            programs.back()->start(QStringLiteral(RECORDS_BOOKER),
                                   {m_where.isServer() ? m_where.text() : m_where.path(), "book",
                                    QString::number(Exercises), QString::number(Questions), go});
        }
        for (auto &p : programs)
            QVERIFY(p->waitForStarted());
        // All of them wait for this file: their bookings overlap from the first one on.
        QVERIFY(writeBytes(go, ""));
        QSet<qint64> booked;
        for (auto &p : programs) {
            // Up to two minutes per process; a non-zero exit shows its error output.
            QVERIFY(p->waitForFinished(120000));
            QVERIFY2(p->exitCode() == 0, p->readAllStandardError().constData());
            for (const QByteArray &line : p->readAllStandardOutput().split('\n'))
                if (!line.isEmpty())
                    booked.insert(line.toLongLong());
        }
        constexpr int Total = Programs * Exercises;
        // 64 different numbers came back, so no number was handed to two programs.
        QCOMPARE(booked.size(), Total);

        OtherConnection other(m_where);
        // Every number once, none skipped: 1 to the total, and the counters exactly there.
        QCOMPARE(other.rows("SELECT count(DISTINCT DatNr) || '|' || min(DatNr) || '|' || max(DatNr) FROM Dat"),
                 QStringList{QStringLiteral("%1|1|%1").arg(Total)});
        QCOMPARE(other.rows("SELECT count(DISTINCT SpielStandNr) || '|' || min(SpielStandNr) || '|' || "
                            "max(SpielStandNr) FROM SplStand"),
                 QStringList{QStringLiteral("%1|1|%1").arg(Total * Questions)});
        // Each program made one learner, so the counters stand at 8, 64 and 320.
        QCOMPARE(other.rows("SELECT ID1 || '|' || (SELECT ID2 FROM DatID) || '|' || (SELECT ID3 FROM SplStandID) "
                            "FROM NamenID"),
                 QStringList{QStringLiteral("%1|%2|%3").arg(Programs).arg(Total).arg(Total * Questions)});
        // Each exercise's questions are one block of numbers of its own.
        QCOMPARE(other.rows("SELECT count(*) FROM (SELECT DatNr FROM SplStand GROUP BY DatNr HAVING count(*) <> "
                            "? OR max(SpielStandNr) - min(SpielStandNr) <> ?) AS broken",
                            {Questions, Questions - 1}),
                 QStringList{"0"});
    }

    void bookingOfAKilledProgramLeavesNoHalfExercise_data() { enginetest::addEngines(); }
    void bookingOfAKilledProgramLeavesNoHalfExercise()
    {
        TrainingDb db(m_where);
        QVERIFY(db.createMissingTables());
        // The booking before takes DatNr 1 and state rows 1 and 2.
        QVERIFY(db.newExercise(1, {1, 2}));
        QProcess booker;
        // In "hang" mode the booker stops inside its booking's transaction.
        booker.start(QStringLiteral(RECORDS_BOOKER), {m_where.isServer() ? m_where.text() : m_where.path(), "hang"});
        // It has taken both counters and written the exercise and a state row of three, not yet committed.
        QVERIFY(booker.waitForReadyRead(60000));
        // "inside" is printed once the transaction holds its rows.
        QCOMPARE(booker.readAllStandardOutput(), QByteArray("inside\n"));
        // Killed with its transaction open, so the engine rolls it back.
        booker.kill();
        QVERIFY(booker.waitForFinished());

        // Nothing of the killed booking: its numbers are handed out again, to the next booking.
        const auto next = db.newExercise(1, {1, 2, 3});
        QVERIFY2(next, qPrintable(next.error().message));
        // The next booking gets exercise 2 and rows 3 to 5, the numbers the killed booking had
        // taken.
        QCOMPARE(next->DatNr, 2);
        QCOMPARE(numbersOf(db.states(next->DatNr).value()), (QList<qint64>{3, 4, 5}));
        OtherConnection other(m_where);
        QCOMPARE(other.rows("SELECT DatNr FROM Dat ORDER BY DatNr"), (QStringList{"1", "2"}));
        // Two rows of the first exercise plus three of the new one.
        QCOMPARE(other.rows("SELECT count(*) FROM SplStand"), QStringList{"5"});
        // The learner the program made in a booking of its own, before, stays.
        QCOMPARE(other.rows("SELECT Name FROM Namen"), QStringList{"Hanging,1"});
    }

    void serverGoingAwayMidQuizLosesOnlyTheAnswerInFlight()
    {
        // A server of this test's own, which it stops and starts again.
        enginetest::OwnServer server;
        QVERIFY(server.running());
        // A database on this test's own server, which the test can stop and restart.
        enginetest::ServerDatabase database(*Location::parse(server.url()));
        QVERIFY(database.created());
        // Three tries per round, with no waiting.
        TrainingDb db(database.location(), LockPolicy{3, 0, 0});
        QVERIFY(db.createMissingTables());
        const auto learner = db.findOrCreateName("Anna,17", "Physics.qze");
        const auto exercise = db.newExercise(learner->NameNr, {1, 2, 3});
        QVERIFY(exercise);
        // Question 1 (state row 1) is solved in 10 seconds: one answer, no wrong one, 10 seconds
        // so far.
        QVERIFY(db.questionSolved(exercise->DatNr, Progress{1, 0, 10}, 1, 10));

        QVERIFY(server.stop());
        // The answer to question 2 is in flight when the server goes.
        int asked = 0;
        // The first question would say yes and the second no; the count shows whether it was asked
        // at all.
        db.setBusyQuestion([&] { return ++asked < 2; });
        const auto lost = db.questionSolved(exercise->DatNr, Progress{2, 0, 25}, 2, 15);
        QVERIFY(!lost);
        QCOMPARE(lost.error().kind, RecordsError::Kind::Engine);
        const QString said = lost.error().message;
        // The message starts with the teacher's text and ends with a line break and the location
        // in parentheses.
        QVERIFY2(said.startsWith(QStringLiteral("The training records on the database server cannot be used. ")) &&
                     said.endsWith(QStringLiteral("\r\n(%1)").arg(database.location().text())),
                 qPrintable(said));
        // Not taken for a busy database: the learner is not asked to try again and again.
        QCOMPARE(asked, 0);
        // While it is away every call says so.
        const auto away = db.states(exercise->DatNr);
        // The call fails as well instead of waiting.
        QVERIFY(!away);
        // The server is down: said in the teacher's words.
        QVERIFY2(away.error().message.startsWith(QStringLiteral("The training records on the database server")) &&
                     away.error().message.contains(QStringLiteral("No database server is running")),
                 qPrintable(away.error().message));

        // Back again: the same object connects anew, and only the answer in flight is missing.
        QVERIFY(server.resume());
        const auto states = db.states(exercise->DatNr);
        QVERIFY2(states, qPrintable(states.error().message));
        // Row 1 keeps its 10 seconds and is solved; rows 2 and 3 are still open, so the lost
        // answer left nothing half written.
        QCOMPARE(states.value(), (QList<StateRow>{{1, exercise->DatNr, 1, 10, false, false},
                                                  {2, exercise->DatNr, 2, 0, false, true},
                                                  {3, exercise->DatNr, 3, 0, false, true}}));
        // The exercise still counts one answer.
        QCOMPARE(db.exercises(learner->NameNr)->value(0).A, 1);
        // Sent again after the restart, the answer is booked in full.
        QVERIFY(db.questionSolved(exercise->DatNr, Progress{2, 0, 25}, 2, 15));
        QCOMPARE(db.states(exercise->DatNr)->value(1).FrZeit, 15);
    }

    void aServerLeftRunningIsStoppedByTheNextStart()
    {
        // A crashed test run leaves its server behind; the next start of the same folder ends it first.
        enginetest::OwnServer server;
        QVERIFY(server.running());
        // The server's pid file lies in the "data" folder next to its socket folder, which is the
        // host of its location. The file's first line is the server's process id.
        const QString pidFile =
            QFileInfo(Location::parse(server.url())->host()).filePath() + QStringLiteral("/data/postmaster.pid");
        auto postmaster = [&] {
            QFile f(pidFile);
            // Gives 0 when the file cannot be read.
            return f.open(QIODevice::ReadOnly) ? f.readLine().trimmed().toLongLong() : 0;
        };
        const qint64 stale = postmaster();
        QVERIFY(stale > 0);
        // The old process is alive before the restart.
        QVERIFY(QFileInfo::exists(QStringLiteral("/proc/%1").arg(stale)));
        // Starting on the same folder again, with the old server still running.
        QVERIFY(server.resume());
        const qint64 fresh = postmaster();
        // A new process owns the folder now.
        QVERIFY(fresh > 0 && fresh != stale);
        // The old process is gone, or is only a zombie whose command line reads empty.
        QVERIFY(!QFileInfo::exists(QStringLiteral("/proc/%1/cmdline").arg(stale)) ||
                QFile(QStringLiteral("/proc/%1/cmdline").arg(stale)).size() == 0);
        // The restarted server takes a new database.
        QVERIFY(enginetest::ServerDatabase(*Location::parse(server.url())).created());
        QVERIFY(server.stop());
        // A stopped server leaves no pid file.
        QVERIFY(!QFileInfo::exists(pidFile));
    }

    void busyReadIsAskedAboutToo_data()
    {
        // These tags don't start with "postgresql", so the test runs on SQLite only.
        QTest::addColumn<bool>("direct");
        QTest::newRow("direct") << true;
        QTest::newRow("through Qt's driver") << false;
    }
    void busyReadIsAskedAboutToo()
    {
        QFETCH(bool, direct);
        // A hundred tries per round, with no waiting.
        TrainingDb db(m_where, LockPolicy{100, 0, 0});
        db.setDirectReading(direct);
        QVERIFY(db.createMissingTables());
        QCOMPARE(db.readsDirectly(), direct);
        OtherConnection other(m_where);
        // An exclusive transaction in SQLite keeps even readers out.
        QVERIFY(other.exec("BEGIN EXCLUSIVE"));
        int questions = 0;
        // The question always says no, so the first question ends the call.
        db.setBusyQuestion([&] {
            ++questions;
            return false;
        });
        // findOrCreateName must first read Namen, and that read is blocked too.
        const auto learner = db.findOrCreateName("Anna,17", "Physics.qze");
        QVERIFY(other.exec("ROLLBACK"));
        QVERIFY(!learner);
        QCOMPARE(learner.error().kind, RecordsError::Kind::Busy);
        // One question after the first round of a hundred tries, then no.
        QCOMPARE(questions, 1);
        // Nothing was written, since the read failed before any write.
        QCOMPARE(other.rows("SELECT count(*) FROM Namen"), QStringList{"0"});
    }

    void readsDoNotWaitForAnotherProgramsBooking_data() { addReadPaths(); }
    void readsDoNotWaitForAnotherProgramsBooking()
    {
        QFETCH(bool, direct);
        // Three tries per round; the reads below must not need a second one.
        TrainingDb db(m_where, LockPolicy{3, 0, 0});
        db.setDirectReading(direct);
        QVERIFY(db.createMissingTables());
        const auto learner = db.findOrCreateName("Anna,17", "Physics.qze");
        QVERIFY(learner);
        const auto exercise = db.newExercise(learner->NameNr, {4, 5, 4});
        QVERIFY(exercise);
        // State row 1 of question 4 is marked wrong.
        QVERIFY(db.markWrong(1));

        // Another workstation is in the middle of a booking: it holds the write lock, not the rows.
        OtherConnection other(m_where);
        // BEGIN IMMEDIATE takes SQLite's write lock but still lets readers in; on the server a
        // transaction is open. The counter update then holds the DatID row.
        QVERIFY(other.exec(other.isServer() ? "BEGIN" : "BEGIN IMMEDIATE"));
        QVERIFY(other.exec("UPDATE DatID SET ID2 = ID2 + 1"));
        // The learners are read while the other transaction is open.
        QCOMPARE(db.learnerKeys().value(), QStringList{"Anna,17"});
        QCOMPARE(db.stateCount(exercise->DatNr).value(), 3);
        // Rows 1 and 3 belong to question 4 and row 1 is marked wrong; with both values of the
        // third argument the first row is number 1.
        QCOMPARE(db.firstState(exercise->DatNr, 4, false).value()->SpielStandNr, 1);
        QCOMPARE(db.firstState(exercise->DatNr, 4, true).value()->SpielStandNr, 1);
        // Question 6 has no row in the exercise: no row, not an error.
        QCOMPARE(db.firstState(exercise->DatNr, 6, false).value(), std::nullopt);
        // All these reads succeeded on their first try.
        QCOMPARE(db.lastAttempts(), 1);
        QVERIFY(other.exec("ROLLBACK"));
    }

    void learnerKeys_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("name1");
        QTest::addColumn<QString>("datei1");
        QTest::addColumn<QString>("name2");
        QTest::addColumn<QString>("datei2");
        QTest::addColumn<bool>("same");
        // A name of more than fifty characters: the words plus forty digits.
        const QString longName = QStringLiteral("Annabelle Gräfin von und zu Wittgenstein-Hohenlohe,%1")
                                     .arg(QStringLiteral("1234567890").repeated(4));
        // A file name well over fifty characters, with non-ASCII letters.
        const QString longFile = QStringLiteral("Übungen zur Thermodynamik ").repeated(4) + QStringLiteral(".qze");
        for (const QString &e : Engines) {
            row(e, "same learner, same file") << "Anna,17"
                                              << "Physics.qze"
                                              << "Anna,17"
                                              << "Physics.qze" << true;
            row(e, "alike, other ID") << "Anna,17"
                                      << "Physics.qze"
                                      << "Anna,18"
                                      << "Physics.qze" << false;
            row(e, "no ID and an ID") << "Anna,"
                                      << "Physics.qze"
                                      << "Anna,17"
                                      << "Physics.qze" << false;
            row(e, "other file") << "Anna,17"
                                 << "Physics.qze"
                                 << "Anna,17"
                                 << "Physics2.qze" << false;
            row(e, "letter case counts") << "Anna,17"
                                         << "Physics.qze"
                                         << "anna,17"
                                         << "Physics.qze" << false;
            row(e, "long keys found again") << longName << longFile << longName << longFile << true;
            // Same long key plus one more digit at the end: a different learner.
            row(e, "long keys differing after 50") << longName << longFile << longName + "9" << longFile << false;
        }
    }
    void learnerKeys()
    {
        QFETCH(QString, name1);
        QFETCH(QString, datei1);
        QFETCH(QString, name2);
        QFETCH(QString, datei2);
        QFETCH(bool, same);
        {
            TrainingDb db(m_where);
            QVERIFY(db.createMissingTables());
            // The first learner is number 1.
            QCOMPARE(db.findOrCreateName(name1, datei1)->NameNr, 1);
        }
        // Found again by the next quiz window, not by the object that created it.
        TrainingDb db(m_where);
        const auto second = db.findOrCreateName(name2, datei2);
        QVERIFY(second);
        // Same key: found as number 1. Otherwise a new learner, number 2.
        QCOMPARE(*second, (NameRow{same ? 1 : 2, name2, datei2}));
        // The first key still finds exactly one row.
        QCOMPARE(db.findName(name1, datei1)->size(), 1);
        QCOMPARE(OtherConnection(m_where).rows("SELECT count(*) FROM Namen"), QStringList{same ? "1" : "2"});
    }

    void longTimesAndCountsAreStored_data() { enginetest::addEngines(); }
    void longTimesAndCountsAreStored()
    {
        TrainingDb db(m_where);
        QVERIFY(db.createMissingTables());
        const auto exercise = db.newExercise(1, {1, 2});
        QVERIFY(exercise);
        // Counts and times above 32767, the largest signed 16-bit value; 32768 is the first past
        // it.
        QVERIFY(db.questionSolved(1, Progress{70000, 40000, 40000}, 1, 33000));
        // The same state row again: its times add up, 33000 + 40000 = 73000.
        QVERIFY(db.questionSolved(1, Progress{70001, 40000, 80000}, 1, 40000));
        // bookTime sets the exercise's time to 100000 and puts 32768 seconds on state row 2.
        QVERIFY(db.bookTime(1, 100000, 2, 32768));
        QVERIFY(db.finishExercise(1, 42));
        const ExerciseRow stored = db.exercises(1)->value(0);
        // The exercise holds the counts of the last progress sent and the time of the last
        // bookTime.
        QCOMPARE(stored.A, 70001);
        QCOMPARE(stored.F, 40000);
        QCOMPARE(stored.Zeit, 100000);
        QCOMPARE(db.states(1)->value(0).FrZeit, 73000);
        QCOMPARE(db.states(1)->value(1).FrZeit, 32768);
    }

    void quizWritesTouchOnlyTheirRows_data() { enginetest::addEngines(); }
    void quizWritesTouchOnlyTheirRows()
    {
        TrainingDb db(m_where);
        QVERIFY(db.createMissingTables());
        const auto other = db.newExercise(1, {1, 2});
        const auto exercise = db.newExercise(1, {1, 2, 3, 4});
        QVERIFY(other && exercise);
        // The first exercise took rows 1 and 2, so the fourth is state row 3.
        const qint64 d = exercise->DatNr; // state rows 3..6

        // Row 4, question 2, is marked wrong.
        QVERIFY(db.markWrong(4));
        // Solving sets row 4's time to 12 and clears notsolved.
        QVERIFY(db.questionSolved(d, Progress{1, 1, 12}, 4, 12));
        // Books 20 seconds for the exercise and 8 on row 5, which stays open.
        QVERIFY(db.bookTime(d, 20, 5, 8));
        // No state row given: only the exercise's time changes, to 25.
        QVERIFY(db.bookTime(d, 25, std::nullopt, 0));
        QCOMPARE(db.states(d).value(), (QList<StateRow>{{3, d, 1, 0, false, true},
                                                        {4, d, 2, 12, true, false},
                                                        {5, d, 3, 8, false, true},
                                                        {6, d, 4, 0, false, true}}));
        // exercises() lists the older exercise first, so value(1) is this one.
        QCOMPARE(db.exercises(1)->value(1).Zeit, 25);

        m_clock.set(at(2024, 3, 6, 14, 0, 0));
        // Resuming re-dates only this exercise, from the clock.
        QVERIFY(db.resumeExercise(d));
        QCOMPARE(db.exercises(1)->value(1).Datum, at(2024, 3, 6, 14, 0, 0));
        QCOMPARE(db.exercises(1)->value(0).Datum, at(2024, 3, 5, 9, 30, 15));

        // Reaching the time limit marks every row of this exercise wrong and not open, solved ones
        // too, and keeps their times.
        QVERIFY(db.timeLimitReached(d, Progress{4, 4, 600}));
        QCOMPARE(db.states(d).value(), (QList<StateRow>{{3, d, 1, 0, true, false},
                                                        {4, d, 2, 12, true, false},
                                                        {5, d, 3, 8, true, false},
                                                        {6, d, 4, 0, true, false}}));
        QVERIFY(db.finishExercise(d, 0));
        // Scored 0, time 600, four answers and four wrong, finished.
        QCOMPARE(db.exercises(1)->value(1), (ExerciseRow{d, 1, at(2024, 3, 6, 14, 0, 0), 0, 600, 4, 4, true}));
        // The other exercise's rows were never touched.
        QCOMPARE(db.states(other->DatNr).value(),
                 (QList<StateRow>{{1, other->DatNr, 1, 0, false, true}, {2, other->DatNr, 2, 0, false, true}}));
        QCOMPARE(db.exercises(1)->value(0),
                 (ExerciseRow{other->DatNr, 1, at(2024, 3, 5, 9, 30, 15), 0, 0, 0, 0, false}));
    }

    void repetitionStaysUnranked_data() { enginetest::addEngines(); }
    void repetitionStaysUnranked()
    {
        TrainingDb db(m_where);
        QVERIFY(db.createMissingTables());
        // A repetition is booked unranked, with -1 as its score.
        const auto repetition = db.newExercise(1, {4, 7}, Ranking::Unranked);
        QVERIFY(repetition);
        QCOMPARE(repetition->Score, -1);
        QCOMPARE(db.exercises(1)->value(0).Score, -1);
        // Finishing it sets fertig but keeps the score at -1, whatever score is passed.
        QVERIFY(db.finishExercise(repetition->DatNr, 100));
        QCOMPARE(db.exercises(1)->value(0).Score, -1);
        QVERIFY(db.exercises(1)->value(0).fertig);
    }

    void deletingAnExerciseTakesItsStateRows_data() { enginetest::addEngines(); }
    void deletingAnExerciseTakesItsStateRows()
    {
        TrainingDb db(m_where);
        QVERIFY(db.createMissingTables());
        const auto learner = db.findOrCreateName("Anna,17", "Physics.qze");
        // The first exercise takes rows 1 to 3, the second 4 and 5.
        const auto first = db.newExercise(learner->NameNr, {1, 2, 3});
        const auto second = db.newExercise(learner->NameNr, {1, 2});
        QVERIFY(first && second);
        // Its state rows go with it; the learner and the other exercise stay.
        QVERIFY(db.deleteExercise(first->DatNr));
        QCOMPARE(numbersOf(db.exercises(learner->NameNr).value()), QList<qint64>{second->DatNr});
        QCOMPARE(db.states(first->DatNr)->size(), 0);
        QCOMPARE(numbersOf(db.states(second->DatNr).value()), (QList<qint64>{4, 5}));
        QCOMPARE(db.findName("Anna,17", "Physics.qze")->size(), 1);
        QCOMPARE(OtherConnection(m_where).rows("SELECT count(*) FROM SplStand"), QStringList{"2"});
    }

    void removingAnEmptyQuestionKeepsTheNumbering_data() { enginetest::addEngines(); }
    void removingAnEmptyQuestionKeepsTheNumbering()
    {
        TrainingDb db(m_where);
        QVERIFY(db.createMissingTables());
        const auto exercise = db.newExercise(1, {1, 2, 3, 4});
        // Removes row 2 only; rows 1, 3 and 4 keep their numbers.
        QVERIFY(db.removeStateRow(2));
        // Other exercises and the statistics refer to these question numbers: they stay.
        QCOMPARE(db.states(exercise->DatNr).value(),
                 (QList<StateRow>{{1, 1, 1, 0, false, true}, {3, 1, 3, 0, false, true}, {4, 1, 4, 0, false, true}}));
    }

    void emptyQuestionsLeaveInOneBooking_data() { enginetest::addEngines(); }
    void emptyQuestionsLeaveInOneBooking()
    {
        TrainingDb db(m_where);
        QVERIFY(db.createMissingTables());
        // Question 2 has a solved row and an open one (a repetition of everything); 5 has none.
        const auto exercise = db.newExercise(1, {1, 2, 3, 4, 2});
        const auto other = db.newExercise(1, {2, 3});
        QVERIFY(exercise && other);
        // Row 2 is solved in 7 seconds with an empty progress; row 5 stays open.
        QVERIFY(db.questionSolved(exercise->DatNr, {}, 2, 7));
        // The open rows of questions 2, 3 and 5 are row 5 and row 3: two rows. Question 5 has
        // none, and the solved row 2 stays.
        QCOMPARE(db.removeOpenStates(exercise->DatNr, {2, 3, 5}).value(), 2);
        // Only the open rows of those questions went, and only in this exercise; numbers stay.
        QCOMPARE(db.states(exercise->DatNr).value(),
                 (QList<StateRow>{{1, 1, 1, 0, false, true}, {2, 1, 2, 7, false, false}, {4, 1, 4, 0, false, true}}));
        // The other exercise's rows of questions 2 and 3 stay.
        QCOMPARE(db.states(other->DatNr)->size(), 2);
        // An empty list removes nothing.
        QCOMPARE(db.removeOpenStates(exercise->DatNr, {}).value(), 0);
    }

    void readFailureIsReturned_data() { addReadPaths(); }
    void readFailureIsReturned()
    {
        QFETCH(bool, direct);
        TrainingDb db(m_where);
        db.setDirectReading(direct);
        QVERIFY(db.createMissingTables());
        // The state table is dropped behind the object's back.
        QVERIFY(OtherConnection(m_where).exec("DROP TABLE SplStand"));
        const auto rows = db.states(1);
        QVERIFY(!rows);
        QCOMPARE(rows.error().kind, RecordsError::Kind::Engine);
        // The engine's text and code, as for a failed allocation.
        QCOMPARE(rows.error().message, m_where.isServer()
                                           ? QStringLiteral("relation \"splstand\" does not exist (42P01). ")
                                           : QStringLiteral("no such table: SplStand (1). "));
    }

    void folderThatCannotBeMadeIsReturned()
    {
        // A file where the database folder would be.
        QVERIFY(QDir().mkpath(m_dir->path() + QStringLiteral("/data")));
        // A file of that name blocks the folder from being made.
        QVERIFY(writeBytes(m_folder, "not a folder"));
        TrainingDb db(m_where);
        const auto created = db.createMissingTables();
        QVERIFY(!created);
        QCOMPARE(created.error().kind, RecordsError::Kind::Engine);
        QCOMPARE(created.error().message, base::InterfaceTexts::text(base::Text::CannotCreateDirectory));
        // Every later call fails as well, without a folder to write to.
        QVERIFY(!db.findOrCreateName("Anna,17", "Physics.qze"));
    }

    void filters_data() { addReadPaths(); }
    void filters()
    {
        QFETCH(bool, direct);
        TrainingDb db(m_where);
        db.setDirectReading(direct);
        QVERIFY(db.createMissingTables());
        QCOMPARE(db.readsDirectly(), direct);
        // DatNr 1: A=0 (nothing solved yet); 2: F>0; 3: all right; 4: F>0 unfinished; 5: other learner
        for (int i = 0; i < 4; ++i)
            QVERIFY(db.newExercise(1, {1, 2, 3}));
        QVERIFY(db.newExercise(2, {1, 2, 3}));
        // Row 4 is the first of exercise 2.
        QVERIFY(db.questionSolved(2, Progress{3, 1, 30}, 4, 10));
        QVERIFY(db.finishExercise(2, 66));
        QVERIFY(db.questionSolved(3, Progress{3, 0, 30}, 7, 10));
        QVERIFY(db.finishExercise(3, 100));
        // Exercise 4 is solved at row 11; then rows 11 and 12 are marked wrong, and row 12 stays
        // open.
        QVERIFY(db.questionSolved(4, Progress{1, 1, 30}, 11, 10));
        QVERIFY(db.markWrong(11));
        QVERIFY(db.markWrong(12));

        // Exercise 3 is left out: it is the one finished exercise with no wrong answer.
        QCOMPARE(numbersOf(db.repetitionCandidates(1).value()), (QList<qint64>{1, 2, 4}));
        // Exercises 2 and 3 are finished.
        QCOMPARE(numbersOf(db.unfinishedExercises(1).value()), (QList<qint64>{1, 4}));
        QCOMPARE(numbersOf(db.exercises(2).value()), QList<qint64>{5});
        // Row 11 is solved; rows 10 and 12 are open, though 12 is marked wrong.
        QCOMPARE(numbersOf(db.pendingStates(4).value()), (QList<qint64>{10, 12}));
        // The rows marked wrong, solved or not.
        QCOMPARE(numbersOf(db.wrongStates(4).value()), (QList<qint64>{11, 12}));
        QCOMPARE(numbersOf(db.wrongStates(1).value()), QList<qint64>{});
    }

    void rankingAndStatistics_data() { addReadPaths(); }
    void rankingAndStatistics()
    {
        QFETCH(bool, direct);
        TrainingDb db(m_where);
        db.setDirectReading(direct);
        QVERIFY(db.createMissingTables());
        QCOMPARE(db.readsDirectly(), direct);
        const QString physics = QStringLiteral("Physics.qze");
        // Anna: 10 + 20 + 30 + 40 + 50 = 150 seconds, question 2 wrong, 80 points.
        const qint64 anna = work(db, "Anna,1", physics, at(2024, 3, 1), {10, 20, 30, 40, 50}, {2}, 80);
        // Ben: 15 seconds, questions 2 and 3 wrong, 80 points.
        const qint64 ben = work(db, "Ben,2", physics, at(2024, 3, 5, 12), {1, 2, 3, 4, 5}, {2, 3}, 80);
        // Cleo: 25 seconds and 100 points, on the last second of the 9th, which is still inside.
        const qint64 cleo = work(db, "Cleo,3", physics, at(2024, 3, 9, 23, 59, 59), {5, 5, 5, 5, 5}, {}, 100);
        // As good and as fast as Ben, but later: ranked after him, although the name comes first.
        const qint64 aaron = work(db, "Aaron,7", physics, at(2024, 3, 2), {1, 2, 3, 4, 5}, {}, 80);
        // Left out: on the end day, before the start day, unfinished, repetition, other file.
        work(db, "Dan,4", physics, at(2024, 3, 10, 8), {1, 1, 1, 1, 1}, {1}, 100);
        // One second before the start day.
        work(db, "Eve,5", physics, at(2024, 2, 29, 23, 59, 59), {9, 9, 9, 9, 9}, {5}, 100);
        work(db, "Anna,1", physics, at(2024, 3, 3), {7, 7, 7, 7, 7}, {4}, std::nullopt);
        work(db, "Anna,1", physics, at(2024, 3, 4), {7, 7, 7, 7, 7}, {1}, 100, Ranking::Unranked);
        work(db, "Fay,6", "Chemistry.qze", at(2024, 3, 5), {8, 8, 8, 8, 8}, {1}, 100);

        // The days run from the start of the 1st to the start of the 10th, so Dan, at 8:00 on the
        // 10th, is outside.
        const QDate von(2024, 3, 1), bis(2024, 3, 10);
        // Higher score first; among the three at 80, Anna's 150 seconds rank last.
        QCOMPARE(db.ranking(physics, von, bis).value(),
                 (QList<RankingRow>{{"Cleo,3", 100, 25, "2024-03-09 23:59:59", cleo},
                                    {"Ben,2", 80, 15, "2024-03-05 12:00:00", ben},
                                    {"Aaron,7", 80, 15, "2024-03-02 00:00:00", aaron},
                                    {"Anna,1", 80, 150, "2024-03-01 00:00:00", anna}}));
        const auto times = db.questionTimes(physics, von, bis).value();
        QCOMPARE(times.size(), 5);
        // Times of the four ranked runs per question. Question 1: 10 + 1 + 5 + 1 = 17, over 4;
        // each later question adds 12 to the sum.
        const QList<double> averages{17.0 / 4, 29.0 / 4, 41.0 / 4, 53.0 / 4, 65.0 / 4};
        for (int i = 0; i < 5; ++i) {
            QCOMPARE(times.at(i).FrageNo, i + 1);
            QCOMPARE(times.at(i).Anzahl, 4);
            QCOMPARE(times.at(i).FrTime, averages.at(i));
        }
        // Question 2 was wrong for Anna and Ben, question 3 for Ben only.
        QCOMPARE(db.wrongAnswerCounts(physics, von, bis).value(), (QList<WrongCountRow>{{2, 2}, {3, 1}}));

        // The sums are made outside SQL: they must equal the grouped queries, also where a time is
        // missing (AVG leaves such a row out, COUNT keeps it).
        {
            // Anna's time for question 2 is set to NULL directly, a row with no time.
            QSqlQuery blank(db.database());
            QVERIFY(blank.exec(
                QStringLiteral("UPDATE SplStand SET FrZeit = NULL WHERE DatNr = %1 AND FrageNo = 2").arg(anna)));
        }
        // Runs one of TrainingDb's grouped SQL texts with the same file and days, and gives each
        // row as numbers joined by "|".
        auto grouped = [&](const QString &sql, int columns) {
            QSqlQuery q(db.database());
            q.prepare(sql);
            q.bindValue(QStringLiteral(":datei"), physics);
            q.bindValue(QStringLiteral(":von"), QStringLiteral("2024-03-01 00:00:00"));
            q.bindValue(QStringLiteral(":bis"), QStringLiteral("2024-03-10 00:00:00"));
            QStringList out;
            // A failed query gives its error as the only row, so the comparison shows it.
            if (!q.exec())
                return QStringList{q.lastError().text()};
            while (q.next()) {
                QStringList row;
                for (int c = 0; c < columns; ++c)
                    row << QString::number(q.value(c).toDouble());
                out << row.join(u'|');
            }
            return out;
        };
        QStringList times2;
        // The sums TrainingDb makes itself, written in the same form.
        const QList<QuestionTimeRow> timeRows = db.questionTimes(physics, von, bis).value();
        for (const QuestionTimeRow &r : timeRows)
            times2 << QStringLiteral("%1|%2|%3").arg(r.FrageNo).arg(QString::number(r.FrTime)).arg(r.Anzahl);
        QCOMPARE(times2, grouped(TrainingDb::questionTimesSql(), 3));
        QCOMPARE(times2.at(1), QStringLiteral("2|3|4")); // (2 + 5 + 2) / 3, yet 4 rows
        QStringList wrong2;
        const QList<WrongCountRow> wrongRows = db.wrongAnswerCounts(physics, von, bis).value();
        for (const WrongCountRow &r : wrongRows)
            wrong2 << QStringLiteral("%1|%2").arg(r.FrageNo).arg(r.AnzahlF);
        QCOMPARE(wrong2, grouped(TrainingDb::wrongAnswerCountsSql(), 2));

        // An unknown file and a start after the end both give an empty ranking.
        QCOMPARE(db.ranking("Nothing.qze", von, bis)->size(), 0);
        QCOMPARE(db.ranking(physics, bis, von)->size(), 0);
    }

    void resultQueriesUseTheCoveringIndexes_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QStringList>("indexes");
        // Each result query with the indexes its plan must read from alone.
        QTest::newRow("ranking") << TrainingDb::rankingSql() << QStringList{"DatRanking"};
        QTest::newRow("question times") << TrainingDb::questionTimeRowsSql()
                                        << QStringList{"DatRanking", "SplStandStatistics"};
        QTest::newRow("wrong answers") << TrainingDb::wrongAnswerRowsSql()
                                       << QStringList{"DatRanking", "SplStandStatistics"};
    }
    // The tags don't start with "postgresql", so this checks SQLite's plan.
    void resultQueriesUseTheCoveringIndexes()
    {
        QFETCH(QString, sql);
        QFETCH(QStringList, indexes);
        TrainingDb db(m_where);
        QVERIFY(db.createMissingTables());
        const QString plan =
            OtherConnection(m_where)
                .rows("EXPLAIN QUERY PLAN " + sql, {"Physics.qze", "2024-01-01 00:00:00", "2025-01-01 00:00:00"})
                .join(u'\n');
        for (const QString &index : indexes)
            QVERIFY2(plan.contains("COVERING INDEX " + index), qPrintable(plan));
        // No table scan, and no use of the indexes on fertig or falsch.
        QVERIFY2(!plan.contains("INDEX fertig") && !plan.contains("INDEX falsch") && !plan.contains("SCAN"),
                 qPrintable(plan));
    }

    void serverAnswersTheResultsFromItsIndexesToo_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QStringList>("indexes");
        // The ranking must be read from datranking alone.
        row("postgresql", "ranking") << TrainingDb::rankingSql() << QStringList{"datranking"};
        // On a handful of rows the planner's choice for a three-table join proves nothing; their indexes
        // carry the keys all the same (tablesAndIndexesCarryTheirNames).
        row("postgresql", "question times") << TrainingDb::questionTimeRowsSql() << QStringList{};
        row("postgresql", "wrong answers") << TrainingDb::wrongAnswerRowsSql() << QStringList{};
    }
    void serverAnswersTheResultsFromItsIndexesToo()
    {
        QFETCH(QString, sql);
        QFETCH(QStringList, indexes);
        TrainingDb db(m_where);
        QVERIFY(db.createMissingTables());
        // The SQL as TrainingDb sends it to the server.
        const QString ran = db.forEngine(sql);
        // SQLite's hints are left out: they would hide the yes/no fields' statistics from the server's planner.
        QVERIFY2(!ran.contains("+D.") && !ran.contains("+SP.") && ran.contains("D.fertig = 1"), qPrintable(ran));
        // For an SQLite folder the SQL is sent unchanged.
        QCOMPARE(TrainingDb(m_folder).forEngine(sql), sql);
        OtherConnection other(m_where);
        // Refreshes the statistics and the visibility map, which index-only scans depend on.
        QVERIFY(other.exec("VACUUM ANALYZE"));
        // With table and bitmap scans forbidden, the planner uses an index wherever one can serve.
        QVERIFY(other.exec("SET enable_seqscan = off"));
        QVERIFY(other.exec("SET enable_bitmapscan = off"));
        // The named parameters are replaced by literals, so EXPLAIN can plan the text.
        QString filled = ran;
        filled.replace(":datei", "'Physics.qze'")
            .replace(":von", "'2024-01-01 00:00:00'")
            .replace(":bis", "'2025-01-01 00:00:00'");
        const QString plan = other.rows("EXPLAIN " + filled).join(u'\n');
        // Index only: the indexes carry the key, as SQLite's carry their row number.
        for (const QString &index : indexes)
            QVERIFY2(plan.contains("Index Only Scan using " + index), qPrintable(plan));
    }

    void datumText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDateTime>("datum");
        // Read and written the same way.
        QTest::newRow("stored form") << "2024-03-05 09:30:15" << at(2024, 3, 5, 9, 30, 15);
        QTest::newRow("midnight") << "2023-12-31 00:00:00" << at(2023, 12, 31);
        // The ISO form with "T" is read, but is not the form written.
        QTest::newRow("ISO with T") << "2024-03-05T09:30:15" << at(2024, 3, 5, 9, 30, 15);
        // A day that does not exist, and an empty text, give an invalid date.
        QTest::newRow("impossible day") << "2024-02-30 10:00:00" << QDateTime();
        QTest::newRow("empty") << "" << QDateTime();
    }
    void datumText()
    {
        QFETCH(QString, text);
        QFETCH(QDateTime, datum);
        QCOMPARE(TrainingDb::datumFromText(text), datum);
        // Round trip only for valid dates in the stored form.
        if (datum.isValid() && !text.contains(u'T'))
            QCOMPARE(TrainingDb::datumText(datum), text);
    }

    void eachObjectHasItsOwnConnection_data() { enginetest::addEngines(); }
    void eachObjectHasItsOwnConnection()
    {
        // On the heap, so it can be destroyed while the second object stays.
        auto first = std::make_unique<TrainingDb>(m_where);
        TrainingDb second(m_where);
        QVERIFY(first->createMissingTables());
        QVERIFY(second.createMissingTables());
        // Each object opens a Qt connection under its own name.
        QVERIFY(first->database().connectionName() != second.database().connectionName());
        const QString name = first->database().connectionName();
        // The first object takes numbers 1 and 2 and returns the last.
        QCOMPARE(first->AllocateId(Counter::NamenID, 2).value(), 2);
        first.reset();
        // Its connection is removed from Qt's list when the object goes.
        QVERIFY(!QSqlDatabase::contains(name));
        // The second object goes on from the shared counter: number 3.
        QCOMPARE(second.AllocateId(Counter::NamenID, 1).value(), 3);
    }
};

QTEST_GUILESS_MAIN(TestTrainingDb)
#include "test_trainingdb.moc"
