// The training records on SQLite in a local folder and on a local PostgreSQL server, in the same run:
//
//  1. eight quiz processes answering at once: each learner starts an exercise of 20 questions, answers
//     them one booking at a time (a few wrongly first) and finishes it, as the quiz window books them;
//     bookings per second of all eight together and the 99th percentile of one booking;
//  2. the ranking and the two statistics queries on the 1,000,000-exercise database (RecordsBenchData.h),
//     which the server gets as an exact copy of the SQLite file's rows.
//
//   bench_records_engines [CACHE] [RUNS]    (CACHE default BUILD/benchdata; RUNS of part 1, default 5)
//
// The server is scripts/pg-server.sh's, durable (it waits for the disk as SQLite does), in
// CACHE/pg-records; the copy of the large database stays there for the next run (the first copy takes
// some minutes). Medians throughout.

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <memory>
#include <vector>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>

#include "BenchData.h"
#include "RecordsBenchData.h"
#include "records/core/Location.h"
#include "records/core/Schema.h"
#include "records/core/TrainingDb.h"

using namespace examora::records;
using recordsbench::median;

namespace {

// Eight child processes each book ExercisesEach exercises of Questions questions. If the state
// rows carry the question numbers 1 to 20 that are passed in, each exercise costs 1 start + 4
// wrong answers (numbers 2, 7, 12, 17) + 20 solved + 1 finish = 26 bookings. With the learner's
// one booking, that is 4 × 26 + 1 = 105 bookings per process and 840 per run.
constexpr int Programs = 8;
constexpr int ExercisesEach = 4;
constexpr int Questions = 20;
// QueryWarm unmeasured runs come before QueryRuns measured ones; with 11 measured runs the median
// is the 6th value after sorting.
constexpr int QueryWarm = 2;
constexpr int QueryRuns = 11;

// The source folder is pasted in at compile time by string-literal concatenation with the
// EXAMORA_SOURCE_DIR macro.
const QString PgScript = QStringLiteral(EXAMORA_SOURCE_DIR "/scripts/pg-server.sh");

// Takes the values by copy, so the sort leaves the caller's vector untouched. The index is p ×
// size truncated and capped at size − 1: with 840 values and p = 0.99 it is 831 (the 832nd
// smallest); p = 1 falls back to the largest. An empty input gives 0.
double percentile(std::vector<double> values, double p)
{
    std::sort(values.begin(), values.end());
    if (values.empty())
        return 0;
    const size_t at = std::min(values.size() - 1, size_t(p * double(values.size())));
    return values[at];
}

// CLOCK_MONOTONIC is system-wide, so stamps taken in different child processes on one machine can
// be compared; eightAtOnce relies on this to span all eight runs.
qint64 monotonicNs()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
}

// Runs the script through bash and waits with no timeout. The script's stderr goes straight to
// ours, and its stdout is captured only when out is given. True only for a normal exit with code
// 0.
bool pgServer(const QStringList &args, QString *out = nullptr)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(QStringLiteral("bash"), QStringList{PgScript} + args);
    p.waitForFinished(-1);
    if (out)
        *out = QString::fromUtf8(p.readAllStandardOutput()).trimmed();
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

/** A statement on the server's administrative database (or another one of it). */
bool adminExec(const Location &where, const QString &sql, QString *value = nullptr)
{
    // Qt connection names must be unique, so each call gets a fresh one. The inner block ends the
    // QSqlDatabase handle before removeDatabase, which Qt needs so that the connection is no
    // longer in use when it is removed.
    static int n = 0;
    const QString name = QStringLiteral("bench-admin-%1").arg(++n);
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
        db.setHostName(where.host());
        db.setPort(where.port());
        db.setDatabaseName(where.database());
        db.setUserName(where.user());
        // Notices such as those from DROP DATABASE IF EXISTS on a missing database are kept out of
        // the output.
        db.setConnectOptions(QStringLiteral("options='-c client_min_messages=warning'"));
        if (db.open()) {
            QSqlQuery q(db);
            // Only the first column of the first row is handed back, and only when value is asked
            // for; a failed statement prints the SQL and the server's error.
            ok = q.exec(sql);
            if (!ok)
                std::fprintf(stderr, "%s\n%s\n", qPrintable(sql), qPrintable(q.lastError().text()));
            else if (value && q.next())
                *value = q.value(0).toString();
        } else {
            std::fprintf(stderr, "%s\n", qPrintable(db.lastError().text()));
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return ok;
}

// ---- part 1: one quiz process (run as a child of the bench) ----

/** Answers ExercisesEach exercises and prints each booking's nanoseconds, then "T start end". */
int answerAsOneProgram(const QString &where, const QString &go)
{
    // Child-side entry, reached through main's --answer switch. It returns 2 for an unreadable
    // location and 1 for any failed step; the parent treats any nonzero code as a failed run.
    const auto location = Location::parse(where);
    if (!location)
        return 2;
    TrainingDb db(*location);
    // Every busy question is answered with true, so the child never stops to ask.
    db.setBusyQuestion([] { return true; });
    // Tables are checked and any setup is done before waiting for the start signal, so none of it
    // is timed.
    if (!db.createMissingTables())
        return 1;
    // Polls every millisecond until the parent creates the go file, so all eight start answering
    // at nearly the same moment.
    while (!QFileInfo::exists(go))
        QThread::msleep(1);
    std::vector<qint64> bookings;
    // Room for 4 × 43 = 172 durations, more than the 105 this loop books.
    bookings.reserve(ExercisesEach * (Questions * 2 + 3));
    // Records the elapsed time even for a failed booking, prints its error, and reports success so
    // that the caller can return 1 at once.
    auto booked = [&](const auto &result, qint64 since) {
        bookings.push_back(monotonicNs() - since);
        if (!result)
            std::fprintf(stderr, "%s\n", qPrintable(result.error().message));
        return bool(result);
    };
    const qint64 start = monotonicNs();
    qint64 t = monotonicNs();
    // The process id goes into the name, so each of the eight processes books under a learner of
    // its own.
    const auto learner = db.findOrCreateName(QStringLiteral("Learner %1,%1").arg(QCoreApplication::applicationPid()),
                                             QStringLiteral("Physics.qze"));
    if (!booked(learner, t))
        return 1;
    QList<qint64> frageNos;
    for (int q = 1; q <= Questions; ++q)
        frageNos << q;
    for (int e = 0; e < ExercisesEach; ++e) {
        t = monotonicNs();
        const auto exercise = db.newExercise(learner->NameNr, frageNos);
        if (!booked(exercise, t))
            return 1;
        // Reading the exercise's state rows is not timed: it is not a booking.
        const auto rows = db.states(exercise->DatNr);
        if (!rows)
            return 1;
        Progress progress;
        for (const StateRow &row : *rows) {
            if (row.FrageNo % 5 == 2) {
                t = monotonicNs();
                if (!booked(db.markWrong(row.SpielStandNr, {1}), t))
                    return 1;
                ++progress.F;
            }
            ++progress.A;
            // The running totals go with every solved booking: after the k-th question, A is k and
            // Zeit is 7k; F counts the wrong answers so far.
            progress.Zeit += 7;
            t = monotonicNs();
            if (!booked(db.questionSolved(exercise->DatNr, progress, row.SpielStandNr, 7), t))
                return 1;
        }
        t = monotonicNs();
        if (!booked(db.finishExercise(exercise->DatNr, 80), t))
            return 1;
    }
    const qint64 end = monotonicNs();
    // Output protocol read by eightAtOnce: one line of nanoseconds per booking, then a final "T
    // start end" line with this process's first and last stamps.
    for (const qint64 ns : bookings)
        std::printf("%lld\n", ns);
    std::printf("T %lld %lld\n", start, end);
    return 0;
}

// Figures of one run of all eight processes; both latencies are in milliseconds.
struct Answering
{
    double bookingsPerSecond = 0;
    double p99Ms = 0;
    double medianMs = 0;
};

/** Eight quiz processes on `where` at once; nothing when one of them failed. */
std::optional<Answering> eightAtOnce(const QString &self, const QString &where, const QString &go)
{
    // A go file left by an earlier run would let the children start answering at once, before the
    // others are ready.
    QFile::remove(go);
    std::vector<std::unique_ptr<QProcess>> children;
    for (int i = 0; i < Programs; ++i) {
        children.push_back(std::make_unique<QProcess>());
        children.back()->setProcessChannelMode(QProcess::SeparateChannels);
        // Each child is this same executable with --answer, the location text and the go file's
        // path.
        children.back()->start(self, {QStringLiteral("--answer"), where, go});
    }
    // Every program has made ready before the start: what is timed is answering alone.
    QThread::msleep(1500);
    // Creating the file is the start signal; the temporary QFile closes at the end of the
    // statement.
    QFile(go).open(QIODevice::WriteOnly);
    std::vector<double> latencies;
    // first is the earliest start over all children and last is the latest end, so throughput
    // covers the whole span in which any of them was answering.
    qint64 first = std::numeric_limits<qint64>::max();
    qint64 last = 0;
    bool failed = false;
    for (auto &child : children) {
        child->waitForFinished(-1);
        // A failed child is noted and skipped, but the loop goes on, so every child is waited for
        // before returning.
        if (child->exitCode() != 0) {
            std::fprintf(stderr, "a quiz process failed: %s\n", child->readAllStandardError().constData());
            failed = true;
            continue;
        }
        for (const QByteArray &line : child->readAllStandardOutput().split('\n')) {
            if (line.startsWith("T ")) {
                const QList<QByteArray> parts = line.split(' ');
                first = std::min(first, parts.value(1).toLongLong());
                last = std::max(last, parts.value(2).toLongLong());
            } else if (!line.isEmpty()) {
                // Nanoseconds to milliseconds.
                latencies.push_back(line.toLongLong() / 1e6);
            }
        }
    }
    // A failed child, no bookings at all, or a span that is zero or negative (which would divide
    // by zero below) gives nothing.
    if (failed || latencies.empty() || last <= first)
        return std::nullopt;
    // Example: 840 bookings between a first start and a last end 2.1 s apart give 400 bookings per
    // second.
    return Answering{double(latencies.size()) / ((last - first) / 1e9), percentile(latencies, 0.99), median(latencies)};
}

// ---- part 2: the copy of the large database on the server ----

/** Copies one table from the SQLite file into the server's database, through sqlite3 and psql. */
bool copyTable(const QString &file, const Location &to, const QString &table, const QString &columns)
{
    // sqlite3 writes the rows as CSV, and its stdout is piped into psql's stdin; psql is started
    // first so that the pipe has a reader.
    QProcess out;
    QProcess in;
    out.setStandardOutputProcess(&in);
    in.setProcessChannelMode(QProcess::ForwardedChannels);
    out.setProcessChannelMode(QProcess::SeparateChannels);
    in.start(QStringLiteral("psql"),
             {QStringLiteral("-h"), to.host(), QStringLiteral("-p"), QString::number(to.port()), QStringLiteral("-U"),
              to.user(), QStringLiteral("-d"), to.database(), QStringLiteral("-v"), QStringLiteral("ON_ERROR_STOP=1"),
              QStringLiteral("-qc"),
              QStringLiteral("\\copy %1 (%2) FROM STDIN WITH (FORMAT csv)").arg(table, columns)});
    out.start(QStringLiteral("sqlite3"),
              {QStringLiteral("-csv"), file, QStringLiteral("SELECT %1 FROM %2").arg(columns, table)});
    out.waitForFinished(-1);
    in.waitForFinished(-1);
    // Succeeds only when both the export and the import exited with code 0.
    return out.exitCode() == 0 && in.exitCode() == 0;
}

/** The server's exact copy of the large database ("records_v1"), made when it is not there yet. */
bool ensureServerCopy(const Location &admin, const QString &file)
{
    QString present;
    // If the query fails, present stays empty and the copy is made as though none were there.
    adminExec(admin, QStringLiteral("SELECT count(*) FROM pg_database WHERE datname = 'records_v1'"), &present);
    if (present == QLatin1String("1"))
        return true;
    std::printf("copying the database to the server (once) ...\n");
    std::fflush(stdout);
    QElapsedTimer timer;
    timer.start();
    // The copy is built under a temporary name and renamed only at the very end. A copy broken off
    // halfway therefore never counts as present, and the next run drops and redoes it.
    const Location partial = admin.withDatabase(QStringLiteral("records_v1_partial"));
    if (!adminExec(admin, QStringLiteral("DROP DATABASE IF EXISTS records_v1_partial")) ||
        !adminExec(admin, QStringLiteral("CREATE DATABASE records_v1_partial")))
        return false;
    {
        TrainingDb db(partial);
        if (!db.createMissingTables())
            return false;
    }
    // The indexes are built after the rows are in; createMissingTables puts them back.
    QString indexes;
    // Gives a comma-separated list of every index except the primary keys, which belong to their
    // constraints. The backslash makes the underscore in LIKE literal. The list is empty when
    // there are no such indexes.
    adminExec(partial,
              QStringLiteral("SELECT string_agg(indexname, ',') FROM pg_indexes WHERE schemaname = current_schema() "
                             "AND indexname NOT LIKE '%\\_pkey'"),
              &indexes);
    if (!indexes.isEmpty() && !adminExec(partial, QStringLiteral("DROP INDEX ") + indexes))
        return false;
    const std::vector<std::pair<QString, QString>> tables{
        {QStringLiteral("Namen"), QStringLiteral("NameNr, Name, Datei")},
        {QStringLiteral("Dat"), QStringLiteral("DatNr, NameNr, Datum, Score, Zeit, A, F, fertig")},
        {QStringLiteral("SplStand"), QStringLiteral("SpielStandNr, DatNr, FrageNo, FrZeit, falsch, notsolved")}};
    for (const auto &[table, columns] : tables) {
        if (!copyTable(file, partial, table, columns))
            return false;
        std::printf("  %5.0f s  %s\n", timer.elapsed() / 1000.0, qPrintable(table));
        std::fflush(stdout);
    }
    // Sets each counter to the highest number already used in its numbered table, so rows booked
    // after the copy get numbers beyond the copied ones.
    for (const Counter c : {Counter::NamenID, Counter::DatID, Counter::SplStandID})
        if (!adminExec(partial, QStringLiteral("UPDATE %1 SET %2 = (SELECT max(%3) FROM %4)")
                                    .arg(Schema::tableName(c), Schema::fieldName(c), Schema::numberedFieldName(c),
                                         Schema::numberedTableName(c))))
            return false;
    {
        TrainingDb db(partial);
        if (!db.createMissingTables())
            return false;
    }
    std::printf("  %5.0f s  indexes\n", timer.elapsed() / 1000.0);
    // VACUUM (ANALYZE) gives the planner statistics on the fresh rows before any query is timed;
    // the rename is the last step, so the database only appears under its final name when
    // complete.
    if (!adminExec(partial, QStringLiteral("VACUUM (ANALYZE)")) ||
        !adminExec(admin, QStringLiteral("ALTER DATABASE records_v1_partial RENAME TO records_v1")))
        return false;
    std::printf("copied in %.0f s\n", timer.elapsed() / 1000.0);
    return true;
}

// The warm-up results are ignored. rows keeps the count of the last measured run, and a negative
// count from any measured run gives −1.
double timeQuery(const std::function<int()> &run, int &rows)
{
    for (int i = 0; i < QueryWarm; ++i)
        run();
    std::vector<double> ms;
    for (int i = 0; i < QueryRuns; ++i) {
        QElapsedTimer t;
        t.start();
        rows = run();
        if (rows < 0)
            return -1;
        ms.push_back(t.nsecsElapsed() / 1e6);
    }
    return median(ms);
}

} // namespace

int main(int argc, char **argv)
{
    // The child mode is checked first, so a quiz process never starts or stops the server.
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.value(1) == QLatin1String("--answer"))
        return answerAsOneProgram(args.value(2), args.value(3));

    const QString cache = QDir(args.size() > 1 ? args.at(1) : defaultBenchDataFolder()).absolutePath();
    // A missing second argument gives 5; a non-numeric or non-positive one gives 1.
    const int runs = args.size() > 2 ? std::max(1, args.at(2).toInt()) : 5;
    QDir().mkpath(cache);

    const QString serverFolder = cache + QStringLiteral("/pg-records");
    if (!pgServer({QStringLiteral("start"), serverFolder, QStringLiteral("--keep"), QStringLiteral("--durable")}))
        return 1;
    // Its destructor stops the server on every return from main after this point, error returns
    // included.
    struct StopServer
    {
        QString folder;
        ~StopServer() { pgServer({QStringLiteral("stop"), folder}); }
    } stopServer{serverFolder};
    QString url;
    pgServer({QStringLiteral("url"), serverFolder}, &url);
    // The script's url output is taken to parse; the result is dereferenced unchecked.
    const Location admin = *Location::parse(url);

    // 1. Eight quiz processes answering at once.
    std::printf("eight quiz processes at once, %d exercises of %d questions each; medians of %d runs\n", ExercisesEach,
                Questions, runs);
    std::printf("%-12s %12s %10s %10s\n", "engine", "bookings/s", "p99 ms", "median ms");
    for (const QString &engine : {QStringLiteral("SQLite"), QStringLiteral("PostgreSQL")}) {
        std::vector<double> perSecond, p99, middle;
        for (int run = 0; run < runs; ++run) {
            QString where;
            // Each run starts empty: on SQLite by removing the folder, on the server by dropping
            // and re-creating the database, under the same names every time.
            const QString folder = cache + QStringLiteral("/quiz-at-once/Tallyrix");
            if (engine == QLatin1String("SQLite")) {
                QDir(cache + QStringLiteral("/quiz-at-once")).removeRecursively();
                where = folder;
            } else {
                adminExec(admin, QStringLiteral("DROP DATABASE IF EXISTS quiz_at_once"));
                adminExec(admin, QStringLiteral("CREATE DATABASE quiz_at_once"));
                where = admin.withDatabase(QStringLiteral("quiz_at_once")).text();
            }
            {
                // The tables exist before the programs start, as in a school that has used them before.
                const auto location = Location::parse(where);
                // This connection is closed at the end of the block, before the children start.
                TrainingDb db(*location);
                if (!db.createMissingTables())
                    return 1;
            }
            const auto result = eightAtOnce(app.applicationFilePath(), where, cache + QStringLiteral("/quiz-go"));
            if (!result)
                return 1;
            perSecond.push_back(result->bookingsPerSecond);
            p99.push_back(result->p99Ms);
            middle.push_back(result->medianMs);
        }
        // Each figure is the median of its own column over the runs, so the three numbers on one
        // line may come from different runs.
        std::printf("%-12s %12.0f %10.2f %10.2f\n", qPrintable(engine), median(perSecond), median(p99), median(middle));
        std::fflush(stdout);
    }
    // Leaves no quiz data or start signal behind for the next run.
    QDir(cache + QStringLiteral("/quiz-at-once")).removeRecursively();
    QFile::remove(cache + QStringLiteral("/quiz-go"));
    adminExec(admin, QStringLiteral("DROP DATABASE IF EXISTS quiz_at_once"));

    // 2. The ranking and the statistics on the large database.
    const QString root = recordsbench::ensureRecordsDatabase(cache);
    if (root.isEmpty())
        return 1;
    const QString file = root + QStringLiteral("/Tallyrix/") + TrainingDb::fileName();
    if (!ensureServerCopy(admin, file))
        return 1;
    TrainingDb sqlite(root + QStringLiteral("/Tallyrix"));
    TrainingDb server(admin.withDatabase(QStringLiteral("records_v1")));
    if (!sqlite.createMissingTables() || !server.createMissingTables())
        return 1;
    // The questionnaire is chosen on the SQLite file and used on both engines, whose rows are the
    // same copy.
    const QString datei = recordsbench::busiestQuestionnaire(sqlite.database());
    std::printf("\nquestionnaire %s of the 1,000,000-exercise database; medians of %d warm runs, milliseconds\n",
                qPrintable(datei), QueryRuns);
    std::printf("%-15s %-8s %7s | %9s %11s %7s\n", "query", "range", "rows", "SQLite", "PostgreSQL", "ratio");
    for (const recordsbench::RangeQuery &query : recordsbench::rangeQueries()) {
        for (const recordsbench::DateRange &range : recordsbench::dateRanges()) {
            int rowsSqlite = 0, rowsServer = 0;
            const double onSqlite = timeQuery([&] { return query.rows(sqlite, datei, range); }, rowsSqlite);
            const double onServer = timeQuery([&] { return query.rows(server, datei, range); }, rowsServer);
            // A difference in row counts is reported, but the timings are still printed.
            if (rowsSqlite != rowsServer)
                std::fprintf(stderr, "%s %s: %d rows on SQLite, %d on the server\n", query.name, range.name, rowsSqlite,
                             rowsServer);
            // A ratio above 1 means the server took longer than SQLite.
            std::printf("%-15s %-8s %7d | %9.2f %11.2f %7.2f\n", query.name, range.name, rowsSqlite, onSqlite, onServer,
                        onServer / onSqlite);
            std::fflush(stdout);
        }
    }
    std::printf("ratio = PostgreSQL / SQLite; both read through the records layer (SQLite directly through its C\n"
                "interface, the server through Qt's driver).\n");
    return 0;
}
