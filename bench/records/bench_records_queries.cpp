// The ranking and the two statistics queries on a large database, through the records layer and
// through the sqlite3 command-line tool on the same file with the same SQL text.
//
//   bench_records_queries [CACHE_FOLDER]     (default BUILD/benchdata, the build folder's)
//
// The database (1,000,000 exercises, 20,000,000 state rows) is generated once into
// CACHE_FOLDER/records-v1/Tallyrix and reused; generating takes a few minutes.

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <vector>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>

#include "BenchData.h"
#include "RecordsBenchData.h"
#include "records/core/Schema.h"
#include "records/core/TrainingDb.h"

using namespace examora::records;
using recordsbench::ensureRecordsDatabase;
using recordsbench::median;

namespace {

// 3 unmeasured runs, then 21 measured ones; the median is the 11th value after sorting.
constexpr int Warm = 3;
constexpr int Runs = 21;

// CPU time of the whole process, user plus system, over all its threads.
double cpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

struct Timing
{
    double wallMs = -1; ///< median
    double cpuMs = -1;  ///< median of user + system time: less at the mercy of other programs
};

/** Milliseconds per run of `run`, medians of Runs after Warm. */
Timing timeLayer(const std::function<bool()> &run)
{
    // Any failed measured run returns the default timing of −1, −1.
    for (int i = 0; i < Warm; ++i)
        run();
    std::vector<double> wall, cpu;
    for (int i = 0; i < Runs; ++i) {
        QElapsedTimer t;
        // CPU time is read before the wall timer starts, so its reading cost falls outside the
        // wall time.
        const double c = cpuMs();
        t.start();
        if (!run())
            return {};
        wall.push_back(t.nsecsElapsed() / 1e6);
        cpu.push_back(cpuMs() - c);
    }
    return {median(wall), median(cpu)};
}

// Makes an SQL string literal by doubling single quotes: O'Brien becomes 'O''Brien'.
QString literal(const QString &text)
{
    return u'\'' + QString(text).replace(u'\'', QLatin1String("''")) + u'\'';
}

/** The SQL as the tool gets it: the parameters written in as literals. */
QString filledIn(QString sql, const QString &datei, const QDate &von, const QDate &bis)
{
    // Plain text replacement, so every occurrence of each name is filled in. The dates are taken
    // at midnight in the text form that TrainingDb::datumText gives.
    sql.replace(QLatin1String(":datei"), literal(datei));
    sql.replace(QLatin1String(":von"), literal(TrainingDb::datumText(QDateTime(von, QTime(0, 0)))));
    sql.replace(QLatin1String(":bis"), literal(TrainingDb::datumText(QDateTime(bis, QTime(0, 0)))));
    return sql;
}

struct ToolTiming
{
    double timerMs = -1; ///< median of the tool's own ".timer" (real, millisecond steps)
    double cpuMs = -1;   ///< median of its user + sys
    double runMs = -1;   ///< (whole process with the query Runs times - with it once) / (Runs - 1)
};

// Wall time of a whole sqlite3 process, from its start through the script to its exit; its exit
// status is not checked.
double runTool(const QString &file, const QString &script)
{
    QProcess p;
    QElapsedTimer t;
    t.start();
    p.start(QStringLiteral("sqlite3"), {file});
    p.write(script.toUtf8());
    p.closeWriteChannel();
    p.waitForFinished(-1);
    const double ms = t.nsecsElapsed() / 1e6;
    return ms;
}

ToolTiming timeTool(const QString &file, const QString &sql)
{
    ToolTiming result;
    // The timer is switched on only after the Warm copies, so Runs "Run Time" lines are expected;
    // result rows go to /dev/null.
    const QString once = sql + QStringLiteral(";\n");
    QString timed = QStringLiteral(".output /dev/null\n") + once.repeated(Warm) + QStringLiteral(".timer on\n") +
                    once.repeated(Runs);
    QProcess p;
    p.start(QStringLiteral("sqlite3"), {file});
    p.write(timed.toUtf8());
    p.closeWriteChannel();
    p.waitForFinished(-1);
    std::vector<double> ms, cpu;
    static const QRegularExpression timer(QStringLiteral("Run Time: real ([0-9.]+) user ([0-9.]+) sys ([0-9.]+)"));
    auto it = timer.globalMatch(QString::fromUtf8(p.readAllStandardOutput()));
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        ms.push_back(m.captured(1).toDouble() * 1000);
        // user and sys are in seconds; their sum is turned into milliseconds.
        cpu.push_back((m.captured(2).toDouble() + m.captured(3).toDouble()) * 1000);
    }
    result.timerMs = median(ms);
    result.cpuMs = median(cpu);

    // Whole processes, each warmed by its first run; the difference leaves the queries alone.
    std::vector<double> per;
    // Example: 21 queries in 400 ms and one query in 40 ms give (400 − 40) / 20 = 18 ms per query.
    // Process start-up and the first run are the same in both and cancel out.
    for (int i = 0; i < 5; ++i) {
        const double many = runTool(file, QStringLiteral(".output /dev/null\n") + once.repeated(Runs));
        const double one = runTool(file, QStringLiteral(".output /dev/null\n") + once);
        per.push_back((many - one) / (Runs - 1));
    }
    result.runMs = median(per);
    return result;
}

// The three parameters are bound positionally to empty strings so that the statement can be
// prepared and executed. Column 3 of EXPLAIN QUERY PLAN is the detail text. A failed query gives
// an empty list.
QStringList plan(TrainingDb &db, const QString &sql)
{
    QSqlQuery q(db.database());
    q.prepare(QStringLiteral("EXPLAIN QUERY PLAN ") + sql);
    q.bindValue(0, QString());
    q.bindValue(1, QString());
    q.bindValue(2, QString());
    q.exec();
    QStringList lines;
    while (q.next())
        lines.append(q.value(3).toString());
    return lines;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QString cache = argc > 1 ? QString::fromLocal8Bit(argv[1]) : defaultBenchDataFolder();
    const QString root = ensureRecordsDatabase(cache);
    if (root.isEmpty()) {
        std::fprintf(stderr, "generating the database failed\n");
        return 1;
    }
    const QString folder = root + QStringLiteral("/Tallyrix");
    const QString file = folder + QStringLiteral("/") + TrainingDb::fileName();
    std::printf("database %s (%.1f GB)\n", qPrintable(file), QFileInfo(file).size() / 1e9);

    TrainingDb db(folder);
    if (!db.createMissingTables())
        return 1;
    const QString datei = recordsbench::busiestQuestionnaire(db.database());

    std::printf("questionnaire %s; medians of %d warm runs, milliseconds\n", qPrintable(datei), Runs);
    for (const recordsbench::RangeQuery &query : recordsbench::rangeQueries()) {
        std::printf("plan of %s:\n", query.name);
        for (const QString &line : plan(db, query.sql))
            std::printf("    %s\n", qPrintable(line));
    }
    std::printf("%-15s %-8s %6s | %7s %7s %7s %7s %6s %6s | %7s %7s %7s %6s %6s\n", "query", "range", "rows", "direct",
                "Qt", "tool", "toolrun", "ratio", "rQt", "cpuDir", "cpuQt", "cpuTool", "ratio", "rQt");
    for (const recordsbench::RangeQuery &query : recordsbench::rangeQueries()) {
        for (const recordsbench::DateRange &range : recordsbench::dateRanges()) {
            int rows = 0;
            // rows keeps the last call's count; a negative count is a failed run.
            auto once = [&] {
                rows = query.rows(db, datei, range);
                return rows >= 0;
            };
            // The layer is timed reading directly, then through Qt, and is left reading directly
            // before the tool runs.
            db.setDirectReading(true);
            const Timing direct = timeLayer(once);
            db.setDirectReading(false);
            const Timing viaQt = timeLayer(once);
            db.setDirectReading(true);
            const ToolTiming tool = timeTool(file, filledIn(query.sql, datei, range.von, range.bis));
            // The ratios divide by the tool's own .timer and CPU figures, not by the whole-process
            // toolrun time.
            std::printf("%-15s %-8s %6d | %7.2f %7.2f %7.2f %7.2f %6.2f %6.2f | %7.2f %7.2f %7.2f %6.2f %6.2f\n",
                        query.name, range.name, rows, direct.wallMs, viaQt.wallMs, tool.timerMs, tool.runMs,
                        direct.wallMs / tool.timerMs, viaQt.wallMs / tool.timerMs, direct.cpuMs, viaQt.cpuMs,
                        tool.cpuMs, direct.cpuMs / tool.cpuMs, viaQt.cpuMs / tool.cpuMs);
            std::fflush(stdout);
        }
    }
    std::printf(
        "wall-clock medians: direct = the records layer (reading through SQLite's C interface), Qt = the\n"
        "same through Qt's driver, tool = sqlite3's .timer (1 ms steps), toolrun = whole sqlite3 runs,\n"
        "(%d queries - 1) / %d; ratio = direct / tool, rQt = Qt / tool. cpu*: the same as user + system time.\n",
        Runs, Runs - 1);
    return 0;
}
