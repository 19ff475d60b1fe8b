#pragma once

// The large training-record database the records benchmarks share: generated once into
// CACHE/records-v1/Tallyrix and reused (see README.md).

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QStringList>

#include "records/core/TrainingDb.h"

namespace recordsbench {

using examora::records::TrainingDb;

// The shape of the data: 50,000 learners on 200 questionnaires (20 of them popular), five name
// rows per learner, 1,000,000 exercises of 20 questions over three years; 90 % finished and
// ranked, 3 % finished repetitions, 7 % unfinished.
constexpr qint64 Learners = 50000;
constexpr qint64 NameRows = Learners * 5;
constexpr qint64 Exercises = 1000000;
constexpr qint64 Questions = 20;

inline bool exec(QSqlDatabase &db, const QString &sql)
{
    QSqlQuery q(db);
    if (q.exec(sql))
        return true;
    std::fprintf(stderr, "%s\n%s\n", qPrintable(sql), qPrintable(q.lastError().text()));
    return false;
}

inline QString exerciseState(const QString &datNr)
{
    // Fixed per exercise, so the state rows and the exercise row agree: 0..899 ranked,
    // 900..929 repetition, 930..999 unfinished.
    return QStringLiteral("((%1) * 2654435761 % 1000)").arg(datNr);
}

inline bool generate(const QString &folder)
{
    std::printf("generating %s ...\n", qPrintable(folder));
    std::fflush(stdout);
    QElapsedTimer timer;
    timer.start();
    {
        TrainingDb records(folder);
        if (!records.createMissingTables())
            return false;
    }
    bool ok = true;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("generate"));
        db.setDatabaseName(folder + QStringLiteral("/") + TrainingDb::fileName());
        db.open();
        // The indexes are built after the rows are in: sorting once beats 20 million inserts each.
        QStringList indexes;
        {
            QSqlQuery q(db);
            q.exec(QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL"));
            while (q.next())
                indexes.append(q.value(0).toString());
            q.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL"));
            QStringList names;
            while (q.next())
                names.append(q.value(0).toString());
            q.finish();
            for (const QString &name : names)
                ok = ok && exec(db, QStringLiteral("DROP INDEX %1").arg(name));
        }
        const QStringList steps{
            QStringLiteral("PRAGMA journal_mode = OFF"),
            QStringLiteral("PRAGMA synchronous = OFF"),
            QStringLiteral("PRAGMA cache_size = -1000000"),
            QStringLiteral("PRAGMA temp_store = MEMORY"),
            QStringLiteral("BEGIN"),
            QStringLiteral("WITH RECURSIVE k(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM k WHERE n < %1) "
                           "INSERT INTO Namen (NameNr, Name, Datei) "
                           "SELECT n, 'Learner ' || ((n - 1) / 5 + 1) || ',' || (10000 + (n - 1) / 5 + 1), "
                           "'Quiz' || printf('%03d', CASE WHEN (n - 1) % 5 < 2 "
                           "THEN (((n - 1) / 5 + 1) * 7 + ((n - 1) % 5) * 37) % 20 + 1 "
                           "ELSE (((n - 1) / 5 + 1) * 13 + ((n - 1) % 5) * 53) % 200 + 1 END) || '.qze' FROM k")
                .arg(NameRows),
            QStringLiteral("WITH RECURSIVE k(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM k WHERE n < %1) "
                           "INSERT INTO SplStand (SpielStandNr, DatNr, FrageNo, FrZeit, falsch, notsolved) "
                           "SELECT n, (n - 1) / %2 + 1, (n - 1) % %2 + 1, 3 + abs(random()) % 118, "
                           "abs(random()) % 100 < 15, "
                           "CASE WHEN %3 < 930 THEN 0 ELSE abs(random()) % 2 END FROM k")
                .arg(Exercises * Questions)
                .arg(Questions)
                .arg(exerciseState(QStringLiteral("(n - 1) / %1 + 1").arg(Questions))),
            // A, F and Zeit of each exercise from its own state rows, packed into one number so the
            // rows are read once.
            QStringLiteral("WITH RECURSIVE k(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM k WHERE n < %1), "
                           "agg(n, p) AS MATERIALIZED (SELECT n, (SELECT "
                           "sum(notsolved = 0) * 1000000000 + sum(falsch AND notsolved = 0) * 1000000 "
                           "+ sum(CASE WHEN notsolved = 0 THEN FrZeit ELSE 0 END) "
                           "FROM SplStand WHERE SpielStandNr BETWEEN (n - 1) * %2 + 1 AND n * %2) FROM k) "
                           "INSERT INTO Dat (DatNr, NameNr, Datum, Score, Zeit, A, F, fertig) "
                           "SELECT n, 1 + abs(random()) % %3, "
                           "datetime(1640995200 + (n - 1) * 94 + abs(random()) % 94, 'unixepoch'), "
                           "CASE WHEN %4 >= 930 THEN 0 WHEN %4 >= 900 THEN -1 "
                           "WHEN p / 1000000000 = 0 THEN 0 "
                           "ELSE (p / 1000000000 - p / 1000000 % 1000) * 100 / (p / 1000000000) END, "
                           "p % 1000000, p / 1000000000, p / 1000000 % 1000, %4 < 930 FROM agg")
                .arg(Exercises)
                .arg(Questions)
                .arg(NameRows)
                .arg(exerciseState(QStringLiteral("n"))),
            QStringLiteral("UPDATE NamenID SET ID1 = %1").arg(NameRows),
            QStringLiteral("UPDATE DatID SET ID2 = %1").arg(Exercises),
            QStringLiteral("UPDATE SplStandID SET ID3 = %1").arg(Exercises * Questions),
            QStringLiteral("COMMIT"),
        };
        for (const QString &step : steps) {
            if (!ok)
                break;
            ok = exec(db, step);
            std::printf("  %5.0f s  %s\n", timer.elapsed() / 1000.0, qPrintable(step.left(70)));
            std::fflush(stdout);
        }
        for (const QString &index : indexes) {
            if (!ok)
                break;
            ok = exec(db, index);
            std::printf("  %5.0f s  %s\n", timer.elapsed() / 1000.0, qPrintable(index));
            std::fflush(stdout);
        }
        ok = ok && exec(db, QStringLiteral("PRAGMA journal_mode = DELETE"));
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("generate"));
    std::printf("generated in %.0f s\n", timer.elapsed() / 1000.0);
    return ok;
}

/**
 * The data root (CACHE/records-v1) whose "Tallyrix" folder holds the database, generated when it is
 * not there yet; empty when generating failed.
 */
inline QString ensureRecordsDatabase(const QString &cache)
{
    const QString root = cache + QStringLiteral("/records-v1");
    const QString folder = root + QStringLiteral("/Tallyrix");
    if (!QFileInfo::exists(folder + QStringLiteral("/") + TrainingDb::fileName())) {
        // Generated beside the cache and moved in when complete: a broken run is never reused.
        const QString partial = root + QStringLiteral(".partial");
        QDir(partial).removeRecursively();
        if (!generate(partial + QStringLiteral("/Tallyrix")) || !QDir().rename(partial, root))
            return {};
    }
    return root;
}

inline double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

/** The questionnaire with the most name rows: the one whose queries have the most to read. */
inline QString busiestQuestionnaire(const QSqlDatabase &db)
{
    QSqlQuery q(db);
    q.exec(QStringLiteral("SELECT Datei FROM Namen GROUP BY Datei ORDER BY count(*) DESC LIMIT 1"));
    q.next();
    return q.value(0).toString();
}

/** A span of days the ranking and the statistics are asked for. */
struct DateRange
{
    const char *name;
    QDate von, bis;
};

/** All three years of the data, its last year and two of its last months. */
inline const std::vector<DateRange> &dateRanges()
{
    static const std::vector<DateRange> ranges{
        {"3 years", QDate(2022, 1, 1), QDate(2025, 1, 1)},
        {"1 year", QDate(2024, 1, 1), QDate(2025, 1, 1)},
        {"60 days", QDate(2024, 10, 1), QDate(2024, 11, 30)},
    };
    return ranges;
}

/** The ranking and the two statistics queries of one questionnaire over a span of days. */
struct RangeQuery
{
    const char *name;
    QString sql; ///< the layer's SQL text, the ranking with its order written out
    std::function<int(TrainingDb &, const QString &datei, const DateRange &)> rows; ///< rows, or -1 on failure
};

inline const std::vector<RangeQuery> &rangeQueries()
{
    static const std::vector<RangeQuery> queries{
        {"ranking", TrainingDb::rankingSql() + QStringLiteral("ORDER BY D.Score DESC, D.Zeit ASC, D.DatNr ASC"),
         [](TrainingDb &db, const QString &datei, const DateRange &r) {
             const auto rows = db.ranking(datei, r.von, r.bis);
             return rows ? int(rows->size()) : -1;
         }},
        {"question times", TrainingDb::questionTimesSql(),
         [](TrainingDb &db, const QString &datei, const DateRange &r) {
             const auto rows = db.questionTimes(datei, r.von, r.bis);
             return rows ? int(rows->size()) : -1;
         }},
        {"wrong answers", TrainingDb::wrongAnswerCountsSql(),
         [](TrainingDb &db, const QString &datei, const DateRange &r) {
             const auto rows = db.wrongAnswerCounts(datei, r.von, r.bis);
             return rows ? int(rows->size()) : -1;
         }},
    };
    return queries;
}

} // namespace recordsbench
