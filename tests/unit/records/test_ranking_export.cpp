/*
 * Checks the functions that turn ranking and question statistics rows into ranked rows and CSV
 * lines, without any database: rankRows numbers the rows and splits times into minutes and
 * seconds, rankingCsv writes them under the given titles, wrongPercent rounds a wrong-answer
 * share, and statisticsRows joins per-question times with wrong counts before statisticsCsv writes
 * them.
 */
#include <QTest>

#include "records/core/RankingExport.h"
#include "records/core/StatisticsExport.h"

using namespace examora::records;

class TestRankingExport : public QObject
{
    Q_OBJECT

private slots:
    // Rows are given in their final order: a tie in score and time (100, 61 s) gets two distinct
    // ranks, 1 and 2, in input order.
    void ranksAreConsecutiveAndDistinct()
    {
        // Equal score and time: the rows keep their order and still get ranks of their own.
        const QList<RankingRow> rows{{"Anna,17", 100, 61, "2024-03-05 09:30:15", 4},
                                     {"Ben,3", 100, 61, "2024-03-05 10:00:00", 2},
                                     {"Cleo,", 50, 3600, "2024-03-06 00:00:00", 9}};
        const QList<RankedRow> ranked = rankRows(rows);
        QCOMPARE(ranked.size(), 3);
        // 61 s becomes 1 min 1 s.
        QCOMPARE(ranked.at(0), (RankedRow{1, rows.at(0), 1, 1}));
        QCOMPARE(ranked.at(1), (RankedRow{2, rows.at(1), 1, 1}));
        // 3600 s becomes 60 min 0 s; minutes are not carried into hours.
        QCOMPARE(ranked.at(2), (RankedRow{3, rows.at(2), 60, 0}));
        // An empty list ranks to an empty list.
        QVERIFY(rankRows({}).isEmpty());
    }

    void csvLines_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("datum");
        QTest::addColumn<QString>("line");
        // The name is split at its first comma into name and ID, and the date is rewritten as
        // month/day/year.
        QTest::newRow("plain") << "Anna,17"
                               << "2024-03-05 09:30:15"
                               << "1,Anna,17,80,2,5,03/05/2024 09:30:15";
        // A name ending in a comma gives an empty ID field.
        QTest::newRow("no ID") << "Cleo,"
                               << "2024-03-05 21:05:00"
                               << "1,Cleo,,80,2,5,03/05/2024 21:05:00";
        // A time of exactly 00:00:00 is left out, leaving the date alone.
        QTest::newRow("midnight: the date alone") << "Anna,17"
                                                  << "2024-12-31 00:00:00"
                                                  << "1,Anna,17,80,2,5,12/31/2024";
        // Only the first comma splits, so the ID "J, 7" keeps its comma and is quoted.
        QTest::newRow("comma in the ID part is quoted") << "Smith,J, 7"
                                                        << "2024-03-05 09:30:15"
                                                        << "1,Smith,\"J, 7\",80,2,5,03/05/2024 09:30:15";
        // A field holding quotes is itself quoted, with each inner quote doubled.
        QTest::newRow("quote doubled") << "Al \"Ace\",1"
                                       << "2024-03-05 09:30:15"
                                       << "1,\"Al \"\"Ace\"\"\",1,80,2,5,03/05/2024 09:30:15";
        // Without a comma the whole key is the name and the ID field is empty.
        QTest::newRow("key without comma") << "Anna17"
                                           << "2024-03-05 09:30:15"
                                           << "1,Anna17,,80,2,5,03/05/2024 09:30:15";
    }
    void csvLines()
    {
        QFETCH(QString, name);
        QFETCH(QString, datum);
        QFETCH(QString, line);
        // One row at rank 1 with 80 % and 125 s, which gives 2 min 5 s in every expected line.
        const QStringList lines = rankingCsv(rankRows({{name, 80, 125, datum, 1}}), QStringLiteral("Rank"),
                                             QStringLiteral("% correct"), QStringLiteral("Date"));
        QCOMPARE(lines, (QStringList{QStringLiteral("Rank,Name,ID,% correct,Min,Sec,Date"), line}));
    }

    void headerFollowsTheTitles()
    {
        // The German grid titles; a title holding a comma would be quoted.
        QCOMPARE(rankingCsv({}, QStringLiteral("Rang"), QStringLiteral("% richtig"), QStringLiteral("Datum, Zeit")),
                 QStringList{QStringLiteral("Rang,Name,ID,% richtig,Min,Sec,\"Datum, Zeit\"")});
    }

    // Wrong answers in percent are rounded to the nearest whole number, a half to the even one.
    void wrongPercentRoundsHalfToEven_data()
    {
        QTest::addColumn<qint64>("wrong");
        QTest::addColumn<qint64>("answered");
        QTest::addColumn<qint64>("percent");
        // 1 × 100 / 8 = 12.5 lies between 12 and 13; 12 is even, so it rounds down.
        QTest::newRow("1 of 8: 12.5 down") << qint64(1) << qint64(8) << qint64(12);
        QTest::newRow("3 of 8: 37.5 up") << qint64(3) << qint64(8) << qint64(38);
        QTest::newRow("1 of 3") << qint64(1) << qint64(3) << qint64(33);
        QTest::newRow("2 of 3") << qint64(2) << qint64(3) << qint64(67);
        // 0.5 rounds to 0, the even neighbour.
        QTest::newRow("1 of 200: 0.5 down") << qint64(1) << qint64(200) << qint64(0);
        QTest::newRow("3 of 200: 1.5 up") << qint64(3) << qint64(200) << qint64(2);
        QTest::newRow("all wrong") << qint64(7) << qint64(7) << qint64(100);
        // Nothing answered gives 0 instead of a division by zero.
        QTest::newRow("never answered") << qint64(0) << qint64(0) << qint64(0);
    }
    void wrongPercentRoundsHalfToEven()
    {
        QFETCH(qint64, wrong);
        QFETCH(qint64, answered);
        QFETCH(qint64, percent);
        QCOMPARE(wrongPercent(wrong, answered), percent);
    }

    // A question never answered wrongly has an empty wrong field and 0 %; the time keeps its digits
    // with '.', and a title with a comma is quoted.
    void statisticsExport()
    {
        // Each time row holds the question, its time in seconds and the count of answers the wrong
        // count is divided by: question 1 has 1 wrong of 8, giving 12.5, rounded to 12.
        const QList<QuestionTimeRow> times{{1, 12.5, 8}, {2, 4.0 / 3.0, 3}, {5, 20, 2}};
        // Question 9 has no time row, so it is dropped; question 2 has no wrong row, so it keeps
        // an empty wrong field.
        const QList<WrongCountRow> wrong{{1, 1}, {5, 1}, {9, 4}};
        const QList<StatisticsRow> rows = statisticsRows(times, wrong);
        // The rows follow the time list, hence three.
        QCOMPARE(rows.size(), 3);
        QCOMPARE(rows.at(1).AnzahlF, std::nullopt);
        QCOMPARE(rows.at(1).Prozent, qint64(0));
        // 4/3 is written as 1.33333333333333, and question 5 with 1 wrong of 2 shows 50.
        QCOMPARE(statisticsCsv(rows, "Question No", "Time, Sec", "No of wrong answers"),
                 (QStringList{"Question No,\"Time, Sec\",No of wrong answers,in %", "1,12.5,1,12",
                              "2,1.33333333333333,,0", "5,20,1,50"}));
    }
};

// Qt Test's main without a GUI; the moc include is needed because the class is declared in this
// .cpp file.
QTEST_GUILESS_MAIN(TestRankingExport)
#include "test_ranking_export.moc"
