// The item analysis and the maintenance work on the 1,000,000-exercise database (RecordsBenchData.h):
//  - item analysis of the most popular questionnaire over 60 days, 1 year and 3 years (records read and
//    analysis apart), medians of 7 runs after a warm one;
//  - export of the whole database as the three CSV files, against the sqlite3 tool's `.mode csv` export
//    of the same tables in the same run (rows per second, medians of RUNS);
//  - import of those files into an empty database with the program's tables and indexes, against the
//    sqlite3 tool's `.import --csv` into the same empty schema (one run each: 21 million rows);
//  - restructure (rebuild indexes, check, compact) of a copy of the database (one run).
//
//   bench_maintenance [CACHE] [RUNS] [--no-import] [--no-restructure]

#include <algorithm>
#include <cstdio>
#include <vector>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include "BenchData.h"
#include "RecordsBenchData.h"
#include "records/core/ItemAnalysis.h"
#include "records/core/RecordsTransfer.h"
#include "records/core/TrainingDb.h"

using namespace examora::records;

namespace {

// Sorts a copy and takes the element at size/2, so an odd count gives the true middle and an even
// count gives the upper of the two middle values; an empty list gives 0 instead of indexing out of
// range.
double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

/** Runs the sqlite3 tool on file with the dot-commands and SQL of script; milliseconds, or -1. */
double sqliteTool(const QString &file, const QString &script)
{
    // The script goes to the tool's standard input, and closing the write channel ends that input
    // so the tool runs the script and exits; the time includes starting the process.
    QProcess p;
    QElapsedTimer t;
    t.start();
    p.start(QStringLiteral("sqlite3"), {QStringLiteral("-batch"), file});
    p.write(script.toUtf8());
    p.closeWriteChannel();
    // Waits at most an hour; a timeout or a non-zero exit gives -1 instead of a time.
    if (!p.waitForFinished(3600 * 1000) || p.exitCode() != 0) {
        std::fprintf(stderr, "sqlite3 failed: %s\n", p.readAllStandardError().constData());
        return -1;
    }
    return double(t.elapsed());
}

qint64 countRows(const QString &file)
{
    // Counts the rows of all three tables in one query; the tool's output is parsed as a number,
    // and empty output gives 0.
    QProcess p;
    p.start(QStringLiteral("sqlite3"),
            {file, QStringLiteral("SELECT (SELECT COUNT(*) FROM Namen) + (SELECT COUNT(*) FROM Dat) + "
                                  "(SELECT COUNT(*) FROM SplStand);")});
    p.waitForFinished(600 * 1000);
    return p.readAllStandardOutput().trimmed().toLongLong();
}

/** An empty database folder with the program's tables, counters and indexes. */
bool emptyDatabase(const QString &folder)
{
    // Removes any earlier contents, so createMissingTables builds the schema from nothing.
    QDir(folder).removeRecursively();
    TrainingDb db(folder);
    return db.createMissingTables().ok();
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments();
    args.removeFirst();
    // removeAll returns how many copies it removed, so any occurrence of the flag turns the step
    // off; the flags are removed first so the positional arguments keep their places.
    const bool doImport = !args.removeAll(QStringLiteral("--no-import"));
    const bool doRestructure = !args.removeAll(QStringLiteral("--no-restructure"));
    // An empty first argument falls back to the default cache, so RUNS can be given alone, as in:
    // bench_maintenance "" 5.
    const QString cache = !args.isEmpty() && !args.at(0).isEmpty() ? args.at(0) : defaultBenchDataFolder();
    const int runs = args.size() > 1 ? args.at(1).toInt() : 3;
    // Generates the shared database when it is missing; an empty root means generation failed.
    const QString root = recordsbench::ensureRecordsDatabase(cache);
    if (root.isEmpty())
        return 1;
    const QString folder = root + QStringLiteral("/Tallyrix");
    const QString file = folder + QLatin1Char('/') + TrainingDb::fileName();
    // One of the 20 popular names the generator writes: "% 20 + 1" gives 1..20, and printf('%03d')
    // turns 1 into Quiz001.
    const QString datei = QStringLiteral("Quiz001.qze");

    // Item analysis.
    struct Range
    {
        const char *name;
        QDate von, bis;
    };
    const std::vector<Range> ranges{{"60 days", QDate(2024, 10, 1), QDate(2024, 11, 30)},
                                    {"1 year", QDate(2024, 1, 1), QDate(2025, 1, 1)},
                                    {"3 years", QDate(2022, 1, 1), QDate(2025, 1, 1)}};
    std::printf("item analysis of %s, medians of 7 runs (ms)\n", qPrintable(datei));
    std::printf("%-8s %10s %10s %10s %10s\n", "range", "exercises", "read", "analyse", "total");
    {
        TrainingDb db(folder);
        for (const Range &range : ranges) {
            std::vector<double> readMs, analyseMs, totalMs;
            qint64 exercises = 0;
            // Eight passes, of which the first (i == 0) only warms up and is dropped, leaving the
            // 7 runs the header promises.
            for (int i = 0; i < 8; ++i) {
                QElapsedTimer t;
                t.start();
                const auto responses = db.exerciseResponses(datei, range.von, range.bis);
                // The read time stops once the responses are in; the analysis time is the total
                // minus this.
                const double read = t.nsecsElapsed() / 1e6;
                if (!responses)
                    return 1;
                const ItemAnalysis analysis = analyseItems(*responses);
                const double total = t.nsecsElapsed() / 1e6;
                // The count is the same on every pass, so the last one is printed.
                exercises = analysis.test.exercises;
                if (i == 0)
                    continue;
                readMs.push_back(read);
                analyseMs.push_back(total - read);
                totalMs.push_back(total);
            }
            std::printf("%-8s %10lld %10.1f %10.1f %10.1f\n", range.name, exercises, median(readMs), median(analyseMs),
                        median(totalMs));
        }
    }
    std::fflush(stdout);

    // Counted once and used as the numerator of every rows-per-second figure below.
    const qint64 rows = countRows(file);
    const QString work = cache + QStringLiteral("/maintenance-v1");
    const QString oursOut = work + QStringLiteral("/ours");
    const QString toolOut = work + QStringLiteral("/tool");
    QDir().mkpath(oursOut);
    QDir().mkpath(toolOut);

    // Export.
    std::vector<double> oursMs, toolMs;
    for (int i = 0; i < runs; ++i) {
        // A new TrainingDb each run; each run rewrites the same output files in both folders, so
        // the import uses the last run's files.
        TrainingDb db(folder);
        QElapsedTimer t;
        t.start();
        if (!RecordsTransfer::exportTables(db, oursOut).ok())
            return 1;
        oursMs.push_back(double(t.elapsed()));
        // .headers on writes a header row, which the import later skips with --skip 1; .once sends
        // only the next query's output to the named file.
        toolMs.push_back(sqliteTool(file, QStringLiteral(".headers on\n.mode csv\n"
                                                         ".once %1/Namen.csv\nSELECT * FROM Namen;\n"
                                                         ".once %1/Dat.csv\nSELECT * FROM Dat;\n"
                                                         ".once %1/SplStand.csv\nSELECT * FROM SplStand;\n")
                                              .arg(toolOut)));
    }
    // A ratio of times above 1 means the program's export took longer than the tool's.
    const double exportOurs = median(oursMs), exportTool = median(toolMs);
    std::printf("export of %lld rows, medians of %d: ours %.1f s (%.0f rows/s), sqlite3 %.1f s (%.0f rows/s), "
                "ratio of times %.2f\n",
                rows, runs, exportOurs / 1000, rows / (exportOurs / 1000), exportTool / 1000,
                rows / (exportTool / 1000), exportOurs / exportTool);
    std::fflush(stdout);

    if (doImport) {
        const QString oursDb = work + QStringLiteral("/import-ours/Tallyrix");
        const QString toolDb = work + QStringLiteral("/import-tool/Tallyrix");
        // Both targets get the same tables and indexes, so the two imports fill the same schema.
        if (!emptyDatabase(oursDb) || !emptyDatabase(toolDb))
            return 1;
        QElapsedTimer t;
        t.start();
        {
            TrainingDb db(oursDb);
            const auto counts = RecordsTransfer::importTables(db, oursOut);
            if (!counts) {
                std::fprintf(stderr, "import failed: %s\n", qPrintable(counts.error().message));
                return 1;
            }
        }
        const double importOurs = double(t.elapsed());
        // The tool imports the files it exported itself, and the program imports its own.
        const double importTool = sqliteTool(toolDb + QLatin1Char('/') + TrainingDb::fileName(),
                                             QStringLiteral(".import --csv --skip 1 %1/Namen.csv Namen\n"
                                                            ".import --csv --skip 1 %1/Dat.csv Dat\n"
                                                            ".import --csv --skip 1 %1/SplStand.csv SplStand\n")
                                                 .arg(toolOut));
        std::printf("import of %lld rows into the empty schema, one run: ours %.1f s (%.0f rows/s), sqlite3 %.1f s "
                    "(%.0f rows/s), ratio of times %.2f\n",
                    rows, importOurs / 1000, rows / (importOurs / 1000), importTool / 1000, rows / (importTool / 1000),
                    importOurs / importTool);
        std::fflush(stdout);
        // The imported databases are deleted after each run, so the next run starts again from an
        // empty schema.
        QDir(work + QStringLiteral("/import-ours")).removeRecursively();
        QDir(work + QStringLiteral("/import-tool")).removeRecursively();
    }

    if (doRestructure) {
        // Restructures a copy, so the shared generated database stays as it was; the copy itself
        // is not timed.
        const QString copy = work + QStringLiteral("/restructure/Tallyrix");
        QDir(copy).removeRecursively();
        QDir().mkpath(copy);
        if (!QFile::copy(file, copy + QLatin1Char('/') + TrainingDb::fileName()))
            return 1;
        TrainingDb db(copy);
        QElapsedTimer t;
        t.start();
        // The result holds either a message or an error, and whichever it is gets printed.
        const auto said = RecordsTransfer::restructure(db);
        std::printf("restructure of the %.1f GB database, one run: %.1f s, %s\n", QFileInfo(file).size() / 1e9,
                    t.elapsed() / 1000.0, said ? qPrintable(*said) : qPrintable(said.error().message));
        QDir(work + QStringLiteral("/restructure")).removeRecursively();
    }
    return 0;
}
