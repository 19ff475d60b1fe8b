#include <cmath>
#include <memory>
#include <optional>
#include <tuple>

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "TestPaths.h"
#include "base/core/Clock.h"
#include "common/FileBytes.h"
#include "records/core/ItemAnalysis.h"
#include "records/core/TrainingDb.h"

using namespace examora;
using namespace examora::records;

namespace {

using Answers = QList<bool>; // right at the first try, question 1 first
using Optional = std::optional<double>;

/** An exercise that asked questions 1..n. */
ExerciseResponses exercise(qint64 datNr, qint64 score, const Answers &answers)
{
    ExerciseResponses e{datNr, score, {}};
    for (qsizetype i = 0; i < answers.size(); ++i)
        e.rightFirstTry[i + 1] = answers.at(i);
    return e;
}

bool near(double a, double b)
{
    return std::abs(a - b) < 1e-4;
}

bool near(const Optional &a, const Optional &b)
{
    return a.has_value() == b.has_value() && (!a || near(*a, *b));
}

QString shown(const Optional &v)
{
    return v ? QString::number(*v, 'f', 5) : QStringLiteral("undefined");
}

/** The figures of one question that a case expects. */
struct Expected
{
    double p = 0;
    double d = 0;
    Optional rpb;
    bool flagged = false;
};

void compareItems(const QList<ItemStatistics> &items, const QList<Expected> &expected)
{
    QCOMPARE(items.size(), expected.size());
    for (qsizetype i = 0; i < items.size(); ++i) {
        const ItemStatistics &got = items.at(i);
        const Expected &want = expected.at(i);
        const QByteArray where = "question " + QByteArray::number(got.FrageNo) + ": ";
        QVERIFY2(near(got.difficulty, want.p), where + "p " + QByteArray::number(got.difficulty));
        QVERIFY2(near(got.discrimination, want.d), where + "D " + QByteArray::number(got.discrimination));
        QVERIFY2(near(got.pointBiserial, want.rpb), where + "r_pb " + shown(got.pointBiserial).toLatin1());
        QVERIFY2(got.flagged == want.flagged, where + "flag");
    }
}

const QString Cli = QStringLiteral(EXAMORA_BIN_DIR "/examora-cli");

struct Run
{
    int exitCode = -1;
    QString out;
    QString err;
};

Run runStats(const QStringList &args)
{
    QProcess p;
    p.start(Cli, QStringList{QStringLiteral("stats")} + args);
    if (!p.waitForFinished(60000))
        return {};
    return Run{p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAllStandardOutput()),
               QString::fromUtf8(p.readAllStandardError())};
}

} // namespace

Q_DECLARE_METATYPE(QList<ExerciseResponses>)
Q_DECLARE_METATYPE(QList<Expected>)
Q_DECLARE_METATYPE(Optional)

class TestItemAnalysis : public QObject
{
    Q_OBJECT

private:
    base::FixedClock m_clock{QDateTime(QDate(2024, 3, 5), QTime(9, 30))};

    /**
     * One exercise as a quiz window books it: the questions in this order, the wrong ones marked
     * wrong before they are solved; finished with `score` unless it is empty.
     */
    static qint64 work(TrainingDb &db, const QString &name, const QString &datei, const QList<qint64> &frageNos,
                       const QList<qint64> &wrong, std::optional<qint64> score, Ranking ranking = Ranking::Ranked)
    {
        const auto learner = db.findOrCreateName(name, datei);
        const auto ex = db.newExercise(learner->NameNr, frageNos, ranking);
        const auto rows = db.states(ex->DatNr);
        Progress p;
        QList<qint64> markedWrong;
        for (const StateRow &row : *rows) {
            // A question asked twice is marked wrong at its first row only.
            if (wrong.contains(row.FrageNo) && !markedWrong.contains(row.FrageNo)) {
                db.markWrong(row.SpielStandNr);
                markedWrong.append(row.FrageNo);
                ++p.F;
            }
            ++p.A;
            db.questionSolved(ex->DatNr, p, row.SpielStandNr, 3);
        }
        if (score)
            db.finishExercise(ex->DatNr, *score);
        return ex->DatNr;
    }

    /** The six learners of handWorkedTable() booked in a database, with exercises that must not count. */
    void bookClass(TrainingDb &db)
    {
        QVERIFY(db.createMissingTables());
        const QList<qint64> all{1, 2, 3, 4};
        work(db, "Lee,3", "Maths.qz", all, {2}, 70);
        work(db, "Ada,1", "Maths.qz", all, {}, 90);
        work(db, "Kim,4", "Maths.qz", all, {3, 4}, 60);
        work(db, "Bo,2", "Maths.qz", all, {4}, 80);
        work(db, "Sam,6", "Maths.qz", all, {1, 2, 3, 4}, 40);
        work(db, "Max,5", "Maths.qz", all, {1, 2}, 50);
        // None of these may change a figure: every one would.
        work(db, "Zoe,7", "Maths.qz", all, {1, 2, 3, 4}, std::nullopt);         // not finished
        work(db, "Ada,1", "Maths.qz", all, {1, 2, 3, 4}, 0, Ranking::Unranked); // a repetition, Score -1
        work(db, "Eve,8", "Physics.qz", all, {1, 2, 3, 4}, 10);                 // another questionnaire
        m_clock.set(QDateTime(QDate(2024, 3, 10), QTime(0, 0, 1)));             // after the range
        work(db, "Tom,9", "Maths.qz", all, {1, 2, 3, 4}, 99);
        m_clock.set(QDateTime(QDate(2024, 3, 5), QTime(9, 30)));
    }

    /**
     * A small class whose wrong clicks were recorded (answers 0 to 3 for A to D, per question in
     * click order), from the 4th; on the 3rd an older program booked a wrong answer without its click.
     *
     *   day  learner  score  Q1 clicks   Q2 clicks  Q3
     *    3   Old        60   (wrong, -)   right      right
     *    4   Ann        50   B, C         D          right
     *    5   Bea        70   B            right      right
     * and clicks that must not count: an unfinished exercise, another questionnaire, after the range.
     */
    void bookClicks(TrainingDb &db)
    {
        QVERIFY(db.createMissingTables());
        auto clicked = [&](const QString &name, const QString &datei, int day,
                           const std::map<qint64, QList<QList<int>>> &clicks, std::optional<qint64> score) {
            m_clock.set(QDateTime(QDate(2024, 3, day), QTime(10, 0)));
            const auto learner = db.findOrCreateName(name, datei);
            const auto ex = db.newExercise(learner->NameNr, {1, 2, 3});
            Progress p;
            for (const StateRow &row : db.states(ex->DatNr).value()) {
                const auto found = clicks.find(row.FrageNo);
                if (found != clicks.end()) {
                    for (const QList<int> &click : found->second)
                        QVERIFY(db.markWrong(row.SpielStandNr, click));
                    ++p.F;
                }
                ++p.A;
                QVERIFY(db.questionSolved(ex->DatNr, p, row.SpielStandNr, 2));
            }
            if (score)
                QVERIFY(db.finishExercise(ex->DatNr, *score));
        };
        clicked("Old,1", "Maths.qz", 3, {{1, {{}}}}, 60);
        clicked("Ann,2", "Maths.qz", 4, {{1, {{1}, {2}}}, {2, {{3}}}}, 50);
        clicked("Bea,3", "Maths.qz", 5, {{1, {{1}}}}, 70);
        clicked("Zoe,4", "Maths.qz", 5, {{1, {{0}}}, {3, {{0}}}}, std::nullopt);
        clicked("Eve,5", "Physics.qz", 5, {{1, {{0}}}}, 10);
        clicked("Tom,6", "Maths.qz", 10, {{3, {{3}}}}, 20);
        m_clock.set(QDateTime(QDate(2024, 3, 5), QTime(9, 30)));
    }

private slots:
    void init() { base::Clock::setInstance(&m_clock); }
    void cleanup() { base::Clock::setInstance(nullptr); }

    /*
     * Six learners, best first, four questions (1 = right at the first try):
     *
     *   score  Q1 Q2 Q3 Q4  total
     *     90    1  1  1  1    4
     *     80    1  1  1  0    3
     *     70    1  0  1  1    3
     *     60    1  1  0  0    2
     *     50    0  0  1  1    2
     *     40    0  0  0  0    0
     *
     * Groups: 27 % of 6 = 1.62, so the two best and the two weakest.
     * p:  Q1 4/6, Q2 3/6, Q3 4/6, Q4 3/6.
     * D:  Q1 (2-0)/2 = 1, Q2 (2-0)/2 = 1, Q3 (2-1)/2 = 0.5, Q4 (1-1)/2 = 0 (flagged).
     * r_pb with the rest score (total without the item):
     *   Q1 rest 3,2,2,1,2,0: M1 = 2, M0 = 1, mean 5/3, var 8/9, s = 0.942809;
     *      (2-1)/0.942809 * sqrt(2/9) = 0.5
     *   Q2 rest 3,2,3,1,2,0: M1 = 2, M0 = 5/3, mean 11/6, var 41/36, s = 1.067187;
     *      (1/3)/1.067187 * sqrt(1/4) = 0.156174
     *   Q3 rest 3,2,2,2,1,0: M1 = 2, M0 = 1, var 8/9: 0.5
     *   Q4 rest 3,3,2,2,1,0: M1 = 2, M0 = 5/3, var 41/36: 0.156174
     * Totals 4,3,3,2,2,0: mean 14/6, var 14/9; sum p q = 2/9 + 1/4 + 2/9 + 1/4 = 17/18;
     * KR-20 = 4/3 * (1 - (17/18)/(14/9)) = 4/3 * 11/28 = 11/21 = 0.523810.
     * Scores: mean 65, population deviation sqrt(1750/6) = 17.078251.
     */
    void handWorkedTable()
    {
        // Given out of score order: the ranking is the analysis's own.
        const QList<ExerciseResponses> input{
            exercise(3, 70, {true, false, true, true}),    exercise(1, 90, {true, true, true, true}),
            exercise(4, 60, {true, true, false, false}),   exercise(2, 80, {true, true, true, false}),
            exercise(6, 40, {false, false, false, false}), exercise(5, 50, {false, false, true, true})};
        const ItemAnalysis a = analyseItems(input);
        compareItems(a.items, {{4.0 / 6, 1, 0.5, false},
                               {0.5, 1, 0.156174, false},
                               {4.0 / 6, 0.5, 0.5, false},
                               {0.5, 0, 0.156174, true}});
        QCOMPARE(a.test.exercises, 6);
        QVERIFY(near(a.test.meanScore, 65));
        QVERIFY(near(a.test.scoreDeviation, 17.078251));
        QVERIFY2(near(a.test.kr20, 11.0 / 21), qPrintable(shown(a.test.kr20)));
    }

    void edgeCases_data()
    {
        QTest::addColumn<QList<ExerciseResponses>>("input");
        QTest::addColumn<QList<Expected>>("items");
        QTest::addColumn<Optional>("kr20");

        // Alone, a learner is both the upper and the lower group: nothing to discriminate, nothing to
        // correlate, no variance.
        QTest::newRow("one exercise") << QList<ExerciseResponses>{exercise(1, 50, {true, false})}
                                      << QList<Expected>{{1, 0, {}, true}, {0, 0, {}, true}} << Optional{};
        QTest::newRow("all right") << QList<ExerciseResponses>{exercise(1, 90, {true, true}),
                                                               exercise(2, 80, {true, true}),
                                                               exercise(3, 70, {true, true})}
                                   << QList<Expected>{{1, 0, {}, true}, {1, 0, {}, true}} << Optional{};
        // Q1 and Q2 split 90/80 from 70/60 exactly: rest 1,1,0,0 against right 1,1,0,0, r_pb = 1. Q3
        // has no correlation and is flagged. Totals 2,2,0,0: var 1, sum p q = 1/4 + 1/4 + 0:
        // KR-20 = 3/2 * (1 - 1/2) = 3/4.
        QTest::newRow("a question nobody answered right")
            << QList<ExerciseResponses>{exercise(1, 90, {true, true, false}), exercise(2, 80, {true, true, false}),
                                        exercise(3, 70, {false, false, false}), exercise(4, 60, {false, false, false})}
            << QList<Expected>{{0.5, 1, 1.0, false}, {0.5, 1, 1.0, false}, {0, 0, {}, true}} << Optional{0.75};
        // One question discriminates but has no rest score to correlate with (not flagged for that), and
        // no second item to be consistent with.
        QTest::newRow("one question") << QList<ExerciseResponses>{exercise(1, 90, {true}), exercise(2, 10, {false})}
                                      << QList<Expected>{{0.5, 1, {}, false}} << Optional{};
        // Q1: only the best learner right, so D = 1, but the rest scores (0,0,0,0,1) run against it:
        // M1 = 0, M0 = 1/4, s = 0.4, sqrt(p q) = 0.4, r_pb = -1/4: flagged for the correlation alone.
        // Totals 1,0,0,0,1: var 0.24, sum p q = 0.32: KR-20 = 3/2 * (1 - 4/3) = -1/2, which is kept
        // (a negative value says the questions do not measure one thing).
        QTest::newRow("good D but a bad correlation")
            << QList<ExerciseResponses>{exercise(1, 90, {true, false, false}), exercise(2, 80, {false, false, false}),
                                        exercise(3, 70, {false, false, false}), exercise(4, 60, {false, false, false}),
                                        exercise(5, 50, {false, false, true})}
            << QList<Expected>{{0.2, 1, -0.25, true}, {0, 0, {}, true}, {0.2, -1, -0.25, true}} << Optional{-0.5};
        QTest::newRow("no exercises") << QList<ExerciseResponses>{} << QList<Expected>{} << Optional{};
        // Equal scores: the order given (the ranking's) decides who is in the upper group; a sort that
        // lost it would put the first learner at the bottom. 27 % of 4 rounds to one learner per group.
        // Totals 2,1,1,0: var 1/2, sum p q = 3/8: KR-20 = 2 * (1 - 3/4) = 1/2.
        QTest::newRow("tie at the cut keeps the order given")
            << QList<ExerciseResponses>{exercise(1, 50, {true, true}), exercise(2, 50, {false, true}),
                                        exercise(3, 50, {false, true}), exercise(4, 50, {false, false})}
            << QList<Expected>{{0.25, 1, 1.0 / 3, false}, {0.75, 1, 1.0 / 3, false}} << Optional{0.5};
        // Question 2 asked in two of three exercises: its share, groups and rest scores are of those two.
        // Q1 rest 1,0,0: M1 = 1/2, M0 = 0, s = sqrt(2/9) = sqrt(p q): r_pb = 1/2. Q2 rest 1,0: r_pb = 1.
        // Totals 2,1,0: var 2/3, sum p q = 2/9 + 1/4: KR-20 = 2 * (1 - (17/36)/(2/3)) = 7/12.
        QTest::newRow("a question not asked everywhere")
            << QList<ExerciseResponses>{exercise(1, 90, {true, true}), exercise(2, 80, {true}),
                                        exercise(3, 70, {false, false})}
            << QList<Expected>{{2.0 / 3, 1, 0.5, false}, {0.5, 1, 1.0, false}} << Optional{7.0 / 12};
    }
    void edgeCases()
    {
        QFETCH(QList<ExerciseResponses>, input);
        QFETCH(QList<Expected>, items);
        QFETCH(Optional, kr20);
        const ItemAnalysis a = analyseItems(input);
        compareItems(a.items, items);
        QCOMPARE(a.test.exercises, input.size());
        QVERIFY2(near(a.test.kr20, kr20), qPrintable(shown(a.test.kr20)));
        for (const ItemStatistics &item : a.items)
            QVERIFY(std::isfinite(item.difficulty) && std::isfinite(item.discrimination));
    }

    void responsesReadTheRankedExercisesOnly_data()
    {
        QTest::addColumn<bool>("direct");
        QTest::newRow("direct") << true;
        QTest::newRow("through Qt's driver") << false;
    }
    void responsesReadTheRankedExercisesOnly()
    {
        QFETCH(bool, direct);
        QTemporaryDir dir;
        TrainingDb db(dir.path() + QStringLiteral("/Tallyrix"));
        db.setDirectReading(direct);
        bookClass(db);
        // A question asked again later in the exercise: the first try decides, either way round.
        const qint64 twice = work(db, "Ann,10", "Maths.qz", {1, 2, 1, 2}, {2}, 20);
        const auto read = db.exerciseResponses("Maths.qz", QDate(2024, 3, 1), QDate(2024, 3, 10));
        QVERIFY(read);
        QList<qint64> scores;
        for (const ExerciseResponses &e : *read)
            scores.append(e.Score);
        QCOMPARE(scores, (QList<qint64>{90, 80, 70, 60, 50, 40, 20}));
        QCOMPARE(read->first().rightFirstTry, (std::map<qint64, bool>{{1, true}, {2, true}, {3, true}, {4, true}}));
        QCOMPARE(read->at(2).rightFirstTry, (std::map<qint64, bool>{{1, true}, {2, false}, {3, true}, {4, true}}));
        QCOMPARE(read->last().DatNr, twice);
        QCOMPARE(read->last().rightFirstTry, (std::map<qint64, bool>{{1, true}, {2, false}}));
        // The upper bound is the start of its day.
        const auto toThe5th = db.exerciseResponses("Maths.qz", QDate(2024, 3, 1), QDate(2024, 3, 5));
        QVERIFY(toThe5th);
        QVERIFY(toThe5th->isEmpty());
    }

    void anAnswerClickedAgainInTheSameExerciseCountsOnce()
    {
        // Anna clicks B on question 1 twice (a second try, then the question asked again); Ben clicks B
        // once and C once. The teacher reads "two learners chose B, one C", not three clicks on B.
        ItemAnalysis a = analyseItems({ExerciseResponses{1, 50, {{1, false}}}, ExerciseResponses{2, 40, {{1, false}}}});
        addWrongChoices(a, {RecordedChoice{1, 10, 1, 1, true, QDate(2024, 3, 4)},
                            RecordedChoice{1, 10, 1, 1, false, QDate(2024, 3, 4)},
                            RecordedChoice{1, 11, 1, 1, true, QDate(2024, 3, 4)},
                            RecordedChoice{2, 20, 1, 1, true, QDate(2024, 3, 5)},
                            RecordedChoice{2, 20, 1, 2, false, QDate(2024, 3, 5)}});
        QCOMPARE(a.items.size(), 1);
        QCOMPARE(a.items[0].wrongChoices, (std::array<qint64, 4>{0, 2, 1, 0}));
        QCOMPARE(a.items[0].wrongChoicesKnown, 3);
    }

    void wrongChoicesAreCountedOverTheRankedExercises_data()
    {
        QTest::addColumn<bool>("direct");
        QTest::newRow("direct") << true;
        QTest::newRow("through Qt's driver") << false;
    }
    void wrongChoicesAreCountedOverTheRankedExercises()
    {
        QFETCH(bool, direct);
        QTemporaryDir dir;
        TrainingDb db(dir.path() + QStringLiteral("/Tallyrix"));
        db.setDirectReading(direct);
        bookClicks(db);
        const QDate from(2024, 3, 1);
        const QDate to(2024, 3, 10);
        const auto choices = db.wrongChoices("Maths.qz", from, to);
        QVERIFY(choices);
        QList<std::tuple<qint64, int, bool, QDate>> read;
        for (const RecordedChoice &c : *choices)
            read.append({c.FrageNo, c.choice, c.firstTry, c.exerciseDay});
        QCOMPARE(read, (QList<std::tuple<qint64, int, bool, QDate>>{{1, 1, true, QDate(2024, 3, 4)},
                                                                    {1, 2, false, QDate(2024, 3, 4)},
                                                                    {2, 3, true, QDate(2024, 3, 4)},
                                                                    {1, 1, true, QDate(2024, 3, 5)}}));

        const auto responses = db.exerciseResponses("Maths.qz", from, to);
        QVERIFY(responses);
        const ItemAnalysis plain = analyseItems(*responses);
        ItemAnalysis a = plain;
        addWrongChoices(a, *choices);
        QCOMPARE(a.items.size(), 3);
        // Counted by exercise; the older program's wrong answer is not known.
        QCOMPARE(a.items[0].wrongChoices, (std::array<qint64, 4>{0, 2, 1, 0}));
        QCOMPARE(a.items[0].wrongChoicesKnown, 2);
        QCOMPARE(a.items[1].wrongChoices, (std::array<qint64, 4>{0, 0, 0, 1}));
        QCOMPARE(a.items[1].wrongChoicesKnown, 1);
        QCOMPARE(a.items[2].wrongChoices, (std::array<qint64, 4>{}));
        QCOMPARE(a.items[2].wrongChoicesKnown, 0);
        QCOMPARE(a.test.wrongChoicesSince, std::optional<QDate>(QDate(2024, 3, 4)));
        // The other figures stay what they were.
        for (qsizetype i = 0; i < a.items.size(); ++i) {
            ItemStatistics without = a.items[i];
            without.wrongChoices = {};
            without.wrongChoicesKnown = 0;
            QCOMPARE(without, plain.items[i]);
        }
        TestStatistics test = a.test;
        test.wrongChoicesSince.reset();
        QCOMPARE(test, plain.test);

        // A range from the day of the older program's exercise only: nothing recorded, no day.
        ItemAnalysis old = analyseItems(db.exerciseResponses("Maths.qz", from, QDate(2024, 3, 4)).value());
        addWrongChoices(old, db.wrongChoices("Maths.qz", from, QDate(2024, 3, 4)).value());
        QCOMPARE(old.items.size(), 3);
        QCOMPARE(old.items[0].wrongChoicesKnown, 0);
        QVERIFY(!old.test.wrongChoicesSince);
    }

    void cliPrintsTheWrongChoices()
    {
        QTemporaryDir dir;
        {
            TrainingDb db(dir.path() + QStringLiteral("/Tallyrix"));
            bookClicks(db);
        }
        const Run run =
            runStats({dir.path(), "--quiz", "Maths.qz", "--from", "2024-03-01", "--to", "2024-03-10", "--items"});
        QCOMPARE(run.err, QString());
        QCOMPARE(run.exitCode, 0);
        const QStringList lines = run.out.split(u'\n');
        QCOMPARE(lines.value(0), QStringLiteral("Question,Difficulty,Discrimination,Point-biserial,Flag,"
                                                "Wrong A,Wrong B,Wrong C,Wrong D"));
        // The columns of before stay in place; a question without recorded clicks leaves them empty.
        QVERIFY2(lines.value(1).startsWith(u"1,0.000,") && lines.value(1).endsWith(u",0,2,1,0"), qPrintable(lines[1]));
        QVERIFY2(lines.value(2).startsWith(u"2,0.667,") && lines.value(2).endsWith(u",0,0,0,1"), qPrintable(lines[2]));
        QVERIFY2(lines.value(3).startsWith(u"3,1.000,") && lines.value(3).endsWith(u",,,,"), qPrintable(lines[3]));
        QCOMPARE(lines.value(1).count(u','), 8);
        QCOMPARE(lines.value(3).count(u','), 8);
    }

    void cliPrintsItemsAndSummary()
    {
        QTemporaryDir dir;
        {
            TrainingDb db(dir.path() + QStringLiteral("/Tallyrix"));
            bookClass(db);
        }
        const Run run =
            runStats({dir.path(), "--quiz", "Maths.qz", "--from", "2024-03-01", "--to", "2024-03-10", "--items"});
        QCOMPARE(run.err, QString());
        QCOMPARE(run.exitCode, 0);
        // Booked without the clicks: the answer columns stay empty.
        QCOMPARE(run.out, QStringLiteral("Question,Difficulty,Discrimination,Point-biserial,Flag,"
                                         "Wrong A,Wrong B,Wrong C,Wrong D\n"
                                         "1,0.667,1.000,0.500,,,,,\n"
                                         "2,0.500,1.000,0.156,,,,,\n"
                                         "3,0.667,0.500,0.500,,,,,\n"
                                         "4,0.500,0.000,0.156,poor,,,,\n"
                                         "Exercises,Mean,SD,KR-20\n"
                                         "6,65.000,17.078,0.524\n"));
        // A range without exercises says so in its figures rather than failing.
        const Run none =
            runStats({dir.path(), "--quiz", "Maths.qz", "--from", "2024-03-06", "--to", "2024-03-09", "--items"});
        QCOMPARE(none.exitCode, 0);
        QCOMPARE(none.out, QStringLiteral("Question,Difficulty,Discrimination,Point-biserial,Flag,"
                                          "Wrong A,Wrong B,Wrong C,Wrong D\n"
                                          "Exercises,Mean,SD,KR-20\n"
                                          "0,0.000,0.000,undefined\n"));
    }

    // Without --items: the statistics rows as the statistics window exports them.
    void cliPrintsTheStatistics()
    {
        QTemporaryDir dir;
        {
            TrainingDb db(dir.path() + QStringLiteral("/Tallyrix"));
            bookClass(db);
        }
        const QStringList range{dir.path(), "--quiz", "Maths.qz", "--from", "2024-03-01", "--to", "2024-03-10"};
        // Each question answered six times in 3 s; 2 of 6 wrong is 33 %, 3 of 6 is 50 %.
        const QString expected = QStringLiteral("Question No,Time used Sec,No of wrong answers,in %\n"
                                                "1,3,2,33\n"
                                                "2,3,3,50\n"
                                                "3,3,2,33\n"
                                                "4,3,3,50\n");
        const Run printed = runStats(range);
        QCOMPARE(printed.err, QString());
        QCOMPARE(printed.exitCode, 0);
        QCOMPARE(printed.out, expected);
        const QString file = dir.filePath(QStringLiteral("MathsS.csv"));
        const Run written = runStats(range + QStringList{"--csv", file});
        QCOMPARE(written.exitCode, 0);
        QCOMPARE(fileBytes(file), QString(expected).replace(QStringLiteral("\n"), QStringLiteral("\r\n")).toLatin1());
    }

    void cliRefusesWrongArguments_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("message");
        const QStringList range{"--quiz", "Maths.qz", "--from", "2024-03-01", "--to", "2024-03-10"};
        QTest::newRow("--items and --csv")
            << QStringList{"@", "--items", "--csv", "x.csv"} + range << "--items and --csv: one at a time";
        QTest::newRow("no quiz") << QStringList{"@", "--from", "2024-03-01", "--to", "2024-03-10", "--items"}
                                 << "missing: --quiz";
        QTest::newRow("not a date") << QStringList{"@", "--quiz", "Maths.qz", "--from", "1.3.2024", "--items"}
                                    << "not a date (YYYY-MM-DD): 1.3.2024";
        QTest::newRow("unknown option") << QStringList{"@", "--bogus", "x"} + range << "unknown option: --bogus";
        QTest::newRow("value missing") << QStringList{"@", "--items", "--quiz"} << "--quiz needs a value";
        QTest::newRow("no records") << QStringList{"@empty"} + range + QStringList{"--items"}
                                    << "No training records in ";
    }
    void cliRefusesWrongArguments()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, message);
        QTemporaryDir dir;
        {
            TrainingDb db(dir.path() + QStringLiteral("/Tallyrix"));
            QVERIFY(db.createMissingTables());
        }
        QDir(dir.path()).mkdir("empty");
        for (QString &a : args)
            a.replace(u'@', dir.path() + u'/');
        const Run run = runStats(args);
        QCOMPARE(run.exitCode, 2);
        QVERIFY2(run.err.contains(message), qPrintable(run.err));
        QCOMPARE(run.out, QString());
    }
};

QTEST_GUILESS_MAIN(TestItemAnalysis)
#include "test_item_analysis.moc"
