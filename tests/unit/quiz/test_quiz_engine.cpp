/*
 * Unit tests that drive QuizEngine through an EngineHarness with a scripted view, a scripted
 * prompter, a steppable clock and a throw-away folder holding questionnaires and the training
 * database. Each test writes a questionnaire, starts the engine on it, then clicks, types, ticks
 * or closes as a learner would. It then checks three things: what the view was told, which message
 * boxes, beeps and sounds the prompter recorded, and which rows the records hold. The exercise row
 * reads answered|mistakes|seconds|score|finished. Each question row reads
 * question|seconds|wrong|unsolved. Several tests build earlier exercises directly through
 * TrainingDb before starting the engine, so that resuming and repetitions can be checked.
 */
#include <algorithm>
#include <memory>

#include <QDir>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "EngineHarness.h"
#include "TestView.h"
#include "base/core/Clock.h"
#include "base/core/InterfaceTexts.h"
#include "base/core/Random.h"
#include "base/core/ScriptedPrompter.h"
#include "common/FileBytes.h"
#include "common/QuizFixture.h"
#include "package/core/PackageWriter.h"
#include "questionnaire/core/FileDialogs.h"
#include "quiz/core/QuizEngine.h"
#include "quiz/core/QuizRecords.h"
#include "quiz/core/QuizTexts.h"
#include "quiz/core/StandaloneServices.h"
#include "records/core/TrainingDb.h"

using namespace examora;
using namespace examora::quiz;
using base::Button;
using quiztest::Question;

namespace {

using quiztest::Start;
using Harness = quiztest::EngineHarness;

} // namespace

// A Qt Test case. Every private slot is a test, and a slot ending in _data feeds rows to the test
// of the same name. Each test builds its own Harness, so no folder, database or engine state
// carries over from one test to the next.
class TestQuizEngine : public QObject
{
    Q_OBJECT

private slots:
    // The rows pin the gauge and the score to the share of answers right at the first try,
    // truncated to a whole percent. With the second question wrong once, the gauge goes 1 of 1 =
    // 100, 1 of 2 = 50, 2 of 3 = 66, 3 of 4 = 75, and the final score is 75.
    void firstUseAsksEveryQuestionAndRanks_data()
    {
        QTest::addColumn<QList<int>>("wrongFirst"); // by the order in which questions are asked (from 1)
        QTest::addColumn<QString>("exerciseRow");
        QTest::addColumn<QStringList>("sounds");
        QTest::addColumn<QList<int>>("gauges");
        // No mistakes: each answer plays great.wav, and the exercise row ends with score 100 and
        // finished set.
        QTest::newRow("every answer at the first try: 100")
            << QList<int>{} << "4|0|0|100|1"
            << QStringList{"great.wav", "great.wav", "great.wav", "great.wav", "finished.wav"}
            << QList<int>{100, 100, 100, 100};
        // One wrong click gives No.wav, and the right answer that follows gives ok.wav. After
        // that, right answers at the first try play fine.wav, not great.wav, for the rest of this
        // exercise.
        QTest::newRow("a second try on 1 of 4: 75")
            << QList<int>{2} << "4|1|0|75|1"
            << QStringList{"great.wav", "No.wav", "ok.wav", "fine.wav", "fine.wav", "finished.wav"}
            << QList<int>{100, 50, 66, 75};
    }
    // A first start on a fresh database: the learner is asked for a name once, the window shows
    // the questionnaire's title and author, and no repetition is offered. Then each of the four
    // questions is answered once.
    void firstUseAsksEveryQuestionAndRanks()
    {
        QFETCH(QList<int>, wrongFirst);
        QFETCH(QString, exerciseRow);
        QFETCH(QStringList, sounds);
        QFETCH(QList<int>, gauges);
        Harness h;
        // simpleQuestions(4) yields four plain questions. The harness folder writes them as a
        // questionnaire file and returns its path for start().
        const QString file = h.folder.write("Physics.qze", quiztest::simpleQuestions(4));
        QuizEngine &e = h.start(file);

        QCOMPARE(h.view->playerAsked, 1);
        QCOMPARE(h.view->caption, QStringLiteral("Physics.qze - Anna,17 - Examora"));
        QCOMPARE(h.view->title, QStringLiteral("Planets"));
        QCOMPARE(h.view->author, QStringLiteral("Ms Vega"));
        QVERIFY(h.view->offeredRepetitions.isEmpty()); // a first use offers no repetition
        QCOMPARE(e.ToSolve(), 4);
        QCOMPARE(h.view->toSolve, 4);
        QCOMPARE(h.view->answered, 0);
        QCOMPARE(h.view->gauge.value, 0);
        QCOMPARE(e.phase(), QuizEngine::Phase::Waiting);
        QVERIFY(e.clockRunning());
        QVERIFY(!e.Unranked());
        // One name row is created, keyed by the learner's name and id together with the file name.
        QCOMPARE(h.records().rows("SELECT Name, Datei FROM Namen"), QStringList{"Anna,17|Physics.qze"});
        const qint64 datNr = e.exerciseNr();
        // A new exercise starts at zero everywhere: nothing answered, no mistakes, no time, no
        // score, not finished.
        QCOMPARE(h.exercise(datNr), QStringLiteral("0|0|0|0|0"));
        // One row per question, in question order. None is wrong yet and each is still unsolved.
        QCOMPARE(h.states(datNr), (QStringList{"1|0|0|1", "2|0|0|1", "3|0|0|1", "4|0|0|1"}));

        QList<int> seenGauges;
        QSet<int> asked;
        for (int n = 1; n <= 4; ++n) {
            // The order of asking is random, so the shown question numbers are gathered in a set.
            // The check below that it reaches four proves that no question was asked twice.
            asked << h.view->shownQuestion();
            // wrongFirst counts in the order of asking, not by question number, so the mistake
            // falls on the n-th question shown, whichever one that is.
            if (wrongFirst.contains(n))
                h.answerWrongThenRight();
            else
                h.answerRight();
            seenGauges << h.view->gauge.value;
        }
        QCOMPARE(asked.size(), 4);
        QCOMPARE(seenGauges, gauges);
        QCOMPARE(h.exercise(datNr), exerciseRow);
        QCOMPARE(h.sounds(), sounds);
        QCOMPARE(h.boxTexts().last(), QStringLiteral("Congratulation, you have answered all questions!"));
        // Each question ends with a box made of "Correct! " and its answer text, which is empty
        // for these plain questions.
        QCOMPARE(h.boxTexts().count(QStringLiteral("Correct! ")), 4);
        QVERIFY(h.view->closed);
        QCOMPARE(e.phase(), QuizEngine::Phase::Closed);
        // The scripted prompter collects any box or request it had no script for. Keeping it empty
        // shows that the run asked nothing beyond what the test expected.
        QVERIFY(h.prompter.unexpected.isEmpty());
    }

    // Eight fixed seeds, so the order rule is checked against several random orders rather than
    // one.
    void orderLineRuns_data()
    {
        QTest::addColumn<quint32>("seed");
        for (quint32 seed : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u})
            QTest::addRow("seed %u", seed) << seed;
    }
    // Questions 1 to 3 carry order "C", which ties each of them to the question after it. Across
    // every seed, question 1 comes first and 2, 3, 4 follow in line; only questions 5 and 6 are
    // free to come in either order after that.
    void orderLineRuns()
    {
        QFETCH(quint32, seed);
        Harness h;
        QList<Question> questions = quiztest::simpleQuestions(6);
        for (int k = 0; k < 3; ++k)
            questions[k].order = "C";
        const QString file = h.folder.write("Order.qze", questions);
        h.start(file, seed);
        QList<int> asked;
        for (int n = 0; n < 6; ++n) {
            asked << h.view->shownQuestion();
            h.answerRight();
        }
        QCOMPARE(asked.mid(0, 4), (QList<int>{1, 2, 3, 4}));
        // All six questions are still asked once each; the chain only fixes who follows whom.
        QCOMPARE(QSet<int>(asked.begin(), asked.end()).size(), 6);
    }

    void choosingLeavesTheProgramsRandomSourceAlone()
    {
        // The records draw their pauses on a busy database from the program's source, seeded with
        // the process id mixed in so that programs started together do not knock in step: a quiz
        // window with a fixed seed must not put every program back onto the same sequence.
        base::Random::seed(4242);
        // The values the program-wide generator gives after seeding 4242. They are drawn here and
        // the generator is seeded again, so the same run can be expected after the quiz has been
        // busy.
        QList<int> expected;
        for (int i = 0; i < 8; ++i)
            expected << base::Random::bounded(1000);
        base::Random::seed(4242);

        Harness h;
        // The quiz gets its own fixed seed 1. Three answered questions involve random choices of
        // the next question, and these must come from the engine's own source.
        QuizEngine &e = h.start(h.folder.write("Seeded.qze", quiztest::simpleQuestions(5)), 1);
        for (int n = 0; n < 3; ++n)
            h.answerRight();
        QCOMPARE(e.Answered(), 3);
        QList<int> after;
        for (int i = 0; i < 8; ++i)
            after << base::Random::bounded(1000);
        // The program-wide sequence continues exactly as if the quiz had never drawn, which proves
        // that the engine neither drew from it nor reseeded it.
        QCOMPARE(after, expected);
    }

    // With skipping allowed and question 1 tied to question 2, two runs per seed are compared.
    // Answering question 1 always brings question 2. Skipping question 1 lets the random choice
    // fall on any pending question, question 1 included. Thirty seeds are tried until both
    // outcomes have appeared.
    void skipBreaksTheOrderRuleAndBooksTime()
    {
        Harness h;
        h.services.options.allowSkipping = true;
        QList<Question> questions = quiztest::simpleQuestions(3);
        questions[0].order = "C";
        const QString file = h.folder.write("Skip.qze", questions);
        QSet<int> afterSkip;
        for (quint32 seed = 1; seed <= 30; ++seed) {
            // Answered: the successor follows, whatever the random choice.
            h.view->playerName = QStringLiteral("Answer %1").arg(seed);
            h.start(file, seed);
            QCOMPARE(h.view->shownQuestion(), 1);
            h.answerRight();
            QCOMPARE(h.view->shownQuestion(), 2);
            h.closeByLearner();

            // Skipped: any pending question may follow, the skipped one too.
            h.view->playerName = QStringLiteral("Skip %1").arg(seed);
            QuizEngine &skipping = h.start(file, seed);
            QVERIFY(h.view->skipEnabled);
            QCOMPARE(h.view->shownQuestion(), 1);
            // Three seconds pass on question 1 before the skip, so the booking below has a nonzero
            // time to check.
            h.tick(3);
            skipping.SkipButtonClick();
            QCOMPARE(skipping.phase(), QuizEngine::Phase::Waiting);
            afterSkip << h.view->shownQuestion();
            // The third field of the exercise row is its time: the three seconds are booked at the
            // skip.
            QCOMPARE(h.exercise(skipping.exerciseNr()).section(u'|', 2, 2), QStringLiteral("3"));
            // Question 1's row keeps its three seconds but stays not wrong and unsolved, so a skip
            // is neither a mistake nor an answer.
            QCOMPARE(h.states(skipping.exerciseNr()).first(), QStringLiteral("1|3|0|1"));
            h.closeByLearner();
        }
        QVERIFY(afterSkip.contains(1));
        QVERIFY(afterSkip.contains(3));
    }

    // Without the skipping option the skip button is disabled. A call to its handler anyway shows
    // no new question and leaves the clock running.
    void skipNeedsTheOption()
    {
        Harness h;
        QuizEngine &e = h.start(h.folder.write("NoSkip.qze", quiztest::simpleQuestions(3)));
        QVERIFY(!h.view->skipEnabled);
        const int shown = h.view->shownQuestions.size();
        e.SkipButtonClick();
        QCOMPARE(h.view->shownQuestions.size(), shown);
        QVERIFY(e.clockRunning());
    }

    // With a limit of 1 minute the engine finishes the exercise at the sixtieth one-second tick.
    // The limit bar shows elapsed time as a truncated percent of 60 seconds, so 30 s is 50 and 59
    // s is 98 (5900 / 60 = 98.3).
    void timeLimitFinishesOnTheSixtiethTick()
    {
        Harness h;
        h.services.options.timeLimit = true;
        h.services.options.timeLimitMinutes = 1;
        QuizEngine &e = h.start(h.folder.write("Limit.qze", quiztest::simpleQuestions(4)));
        QVERIFY(h.view->limitEnabled);
        QCOMPARE(h.view->limitMinutes, 1);
        h.tick(10);
        const int first = h.view->shownQuestion();
        h.answerRight();
        h.tick(20);
        QCOMPARE(h.view->limitPercent, 50);
        QCOMPARE(h.view->elapsed, 30);
        h.tick(29);
        // At 59 seconds the exercise is still waiting for an answer; only the next tick ends it.
        QCOMPARE(e.phase(), QuizEngine::Phase::Waiting);
        QCOMPARE(h.view->limitPercent, 98);
        h.tick();
        QCOMPARE(h.view->limitPercent, 100);
        QVERIFY(h.view->closed);
        // All open questions count as answered and wrong; the time is the limit.
        QCOMPARE(h.exercise(e.exerciseNr()), QStringLiteral("4|3|60|25|1"));
        QStringList rows = h.states(e.exerciseNr());
        // Rows are in question order, so index first − 1 is the answered question. It holds the 10
        // seconds spent before its answer, is not wrong and is solved. The remaining rows are all
        // wrong and solved.
        QCOMPARE(rows.takeAt(first - 1), QStringLiteral("%1|10|0|0").arg(first));
        for (const QString &row : rows)
            QVERIFY2(row.endsWith(QLatin1String("|1|0")), qPrintable(row));
        QCOMPARE(h.boxTexts().last(), QStringLiteral("Congratulation, you have answered all questions!"));
        QCOMPARE(e.finalScore(), std::optional<qint64>(25));
    }

    // An unfinished exercise is resumed on the next start, even a day later and with a different
    // seed. Its counters, gauge and pending questions are restored, and its date moves to the new
    // start.
    void resumeWithTheSameCounters()
    {
        Harness h;
        const QString file = h.folder.write("Resume.qze", quiztest::simpleQuestions(4));
        QuizEngine &first = h.start(file);
        const qint64 datNr = first.exerciseNr();
        h.tick(4);
        // The first question takes 4 s and is answered wrong then right, and the second takes 3 s.
        // The waiting third question then gets 3 s before the window closes, for a total of 10 s.
        h.answerWrongThenRight();
        h.tick(3);
        h.answerRight();
        h.tick(3);
        const int waiting = h.view->shownQuestion();
        h.closeByLearner();
        // At close: 2 answered, 1 mistake, 10 s, no score yet, not finished.
        QCOMPARE(h.exercise(datNr), QStringLiteral("2|1|10|0|0"));
        // Closing books the 3 seconds spent on the waiting question into its row, which stays
        // unsolved.
        QCOMPARE(h.states(datNr).at(waiting - 1), QStringLiteral("%1|3|0|1").arg(waiting));

        h.clock.advance(86400);
        QuizEngine &again = h.start(file, 2);
        // The welcome box shows the date and time of the exercise's previous use, which is Start,
        // not the current clock.
        QCOMPARE(h.boxTexts().last(), base::InterfaceTexts::text(Text::Welcome) + shortDateLongTime(Start));
        QVERIFY(h.view->offeredRepetitions.isEmpty());
        QCOMPARE(again.exerciseNr(), datNr);
        QCOMPARE(again.Answered(), 2);
        QCOMPARE(again.Mistakes(), 1);
        QCOMPARE(again.Elapsed(), 10);
        QCOMPARE(again.ToSolve(), 4);
        QCOMPARE(h.view->answered, 2);
        // The gauge is restored from the counters: (2 − 1) × 100 / 2 = 50.
        QCOMPARE(h.view->gauge.value, 50);
        QVERIFY(!again.Unranked());
        // Two questions remain. Pending() holds a count per question, so its sum is the number of
        // unsolved rows.
        int pending = 0;
        for (int p : again.Pending())
            pending += p;
        QCOMPARE(pending, 2);
        // Resuming moves the exercise's date to the day of the new start.
        QCOMPARE(h.records().value("SELECT Datum FROM Dat WHERE DatNr = ?", {datNr}),
                 records::TrainingDb::datumText(Start.addDays(1)));
        h.tick();
        QCOMPARE(h.view->elapsed, 11);
        h.answerRight();
        h.answerRight();
        // The time goes on from 10 to 11. With both remaining questions right, the score is (4 −
        // 1) × 100 / 4 = 75.
        QCOMPARE(h.exercise(datNr), QStringLiteral("4|1|11|75|1"));
    }

    // Typed answers are compared whole against each listed answer: case matters only with the
    // option, blanks are not trimmed, and an empty entry never matches.
    void typedAnswers_data()
    {
        QTest::addColumn<bool>("caseSensitive");
        QTest::addColumn<QStringList>("answers");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("fieldShown"); // while the first message is up, or after a rejection
        QTest::addColumn<QStringList>("messages");
        const QString text = "Capital of France";
        // When case does not matter, the field shows the typed text in lower case while the
        // message is up.
        QTest::newRow("case off: capitals accepted, shown lowered")
            << false << QStringList{"Paris", "", "", ""} << "PARIS" << true << "paris"
            << QStringList{"Correct! " + text};
        QTest::newRow("case on: capitals rejected")
            << true << QStringList{"Paris", "", "", ""} << "PARIS" << false << "PARIS" << QStringList{};
        QTest::newRow("trailing blank rejected")
            << true << QStringList{"Paris", "", "", ""} << "Paris " << false << "Paris " << QStringList{};
        QTest::newRow("empty never accepted")
            << false << QStringList{"Paris", "", "", ""} << "" << false << "" << QStringList{};
        // With more than one accepted answer, the message lists them all in quotes, and the answer
        // text follows in a box of its own.
        QTest::newRow("an alternative: the solution, then the text")
            << true << QStringList{"Paris", "Lutetia", "", ""} << "Lutetia" << true << "Lutetia"
            << QStringList{"Yes, \"Paris\" or \"Lutetia\" is correct!", text};
    }
    // The first question carries the answer text under test. The second question is only there
    // because the questionnaire needs more than one.
    void typedAnswers()
    {
        QFETCH(bool, caseSensitive);
        QFETCH(QStringList, answers);
        QFETCH(QString, typed);
        QFETCH(bool, accepted);
        QFETCH(QString, fieldShown);
        QFETCH(QStringList, messages);
        Harness h;
        h.services.options.caseSensitive = caseSensitive;
        const QString file = h.folder.write(
            "Typed.qze",
            QList<Question>{Question::typed("Capital of France?", answers).withAnswerText("Capital of France"),
                            Question::typed("Capital of Italy?", {"Rome"})});
        QuizEngine &e = h.start(file);
        // If the other question came first, it is answered and its boxes cleared, so the box list
        // below starts with the question under test.
        if (h.view->shownQuestion() != 1) {
            h.answerRight();
            h.prompter.boxes.clear();
        }
        QCOMPARE(h.view->mode, AnswerMode::Typed);
        QString fieldDuringBox;
        // Runs while each box is open. The isNull check keeps the field's content at the first box
        // only.
        h.duringBox = [&](const base::ScriptedPrompter::Box &) {
            if (fieldDuringBox.isNull())
                fieldDuringBox = h.view->typed;
        };
        h.view->typed = typed;
        e.OKButtonClick();
        // The hook is reset so that later boxes in this test do not run it.
        h.duringBox = nullptr;
        QCOMPARE(h.boxTexts().mid(0, messages.size()), messages);
        if (accepted) {
            QCOMPARE(fieldDuringBox, fieldShown);
            QCOMPARE(e.Answered(), 1);
            QCOMPARE(e.Mistakes(), 0);
        } else {
            // A rejection shows no box. It plays No.wav, selects the field once for a new try,
            // marks the row wrong and leaves the question unsolved.
            QVERIFY(h.prompter.boxes.isEmpty());
            QCOMPARE(h.view->typed, fieldShown);
            QCOMPARE(h.view->selections, 1);
            QCOMPARE(e.Answered(), 0);
            QCOMPARE(e.currentState().falsch, true);
            QCOMPARE(h.sounds().last(), QStringLiteral("No.wav"));
            QCOMPARE(h.states(e.exerciseNr()).first(), QStringLiteral("1|0|1|1"));
        }
    }

    // An answer line may name a document in the rtfQuestions folder. The engine shows the text it
    // holds, found by name whatever its case. Text without RTF markup is shown as it stands. A
    // document of another kind is shown as a file reference. An HTML line or a name with no file
    // behind it is shown as written.
    void answersSayWhatTheirDocumentsHold_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("says");
        QTest::newRow("plain text") << "Venus"
                                    << "Venus";
        QTest::newRow("an RTF document") << "Full.rtf"
                                         << "Venus";
        QTest::newRow("its name in another case") << "full.RTF"
                                                  << "Venus";
        QTest::newRow("an RTF document without text") << "Empty.rtf"
                                                      << "";
        QTest::newRow("no RTF inside") << "Plain.rtf"
                                       << "Venus, in plain words";
        QTest::newRow("another kind of document") << "Chart.pdf"
                                                  << "file:rtfQuestions/Chart.pdf";
        QTest::newRow("an HTML line") << "<!--html--><b>Venus</b>"
                                      << "<!--html--><b>Venus</b>";
        QTest::newRow("a missing document") << "Gone.rtf"
                                            << "Gone.rtf";
    }
    void answersSayWhatTheirDocumentsHold()
    {
        QFETCH(QString, line);
        QFETCH(QString, says);
        Harness h;
        const QString documents = h.folder.quizFiles() + "rtfQuestions/";
        QVERIFY(QDir().mkpath(documents));
        // An RTF document whose visible text is "Venus", split by a bold group, so the engine must
        // join the runs of text.
        QVERIFY(writeBytes(documents + "Full.rtf", "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 {\\b Ve}nus\\par}"));
        QVERIFY(writeBytes(documents + "Empty.rtf", "{\\rtf1\\ansi }"));
        QVERIFY(writeBytes(documents + "Plain.rtf", "Venus, in plain words"));
        QVERIFY(writeBytes(documents + "Chart.pdf", "%PDF-1.4"));
        // The answer stands as C of a multiple-choice question, then as the only answer of a typed one.
        QuizEngine &e = h.start(h.folder.write(
            "Documents.qze", QList<Question>{Question::choice("Which?", {"Mars", "Jupiter", line}, "0").withOrder("C"),
                                             Question::typed("Hottest planet?", {line})}));
        QCOMPARE(h.view->shownQuestion(), 1);
        // texts() keeps both the line from the file and the text derived from it, so the line
        // survives even when the text differs.
        QCOMPARE(e.texts().answer(2).line, line);
        QCOMPARE(e.texts().answer(2).text, says);
        QCOMPARE(h.view->answers[2], says);
        // The button of an answer that says nothing cannot be used.
        QCOMPARE(h.view->usable, (std::array<bool, 4>{true, true, !says.isEmpty(), false}));
        e.BitBtnClick(2);
        // A click on a button that cannot be used is ignored, so its mark stays a letter.
        // Otherwise C is a wrong answer.
        QCOMPARE(h.view->marks[2], says.isEmpty() ? ButtonMark::Letter : ButtonMark::Wrong);
        e.BitBtnClick(0);

        QCOMPARE(h.view->shownQuestion(), 2);
        QCOMPARE(h.view->mode, AnswerMode::Typed);
        // When the document says nothing, the typed question's only answer is empty and can never
        // be accepted, so the test stops here.
        if (says.isEmpty())
            return;
        h.view->typed = says;
        e.OKButtonClick();
        QCOMPARE(e.Answered(), 2);
        // Question 1 had a wrong click on C, so the result is 2 answered, 1 mistake and a score of
        // 50.
        QCOMPARE(h.exercise(e.exerciseNr()), QStringLiteral("2|1|0|50|1"));
        QVERIFY(h.prompter.unexpected.isEmpty());
    }

    // Showing the solution gives a box with the answer and selects the field. The question waits
    // for the answer to be typed. It is then counted as solved with a mistake, so ok.wav plays
    // instead of great.wav and the score is 0.
    void showAnswerThenTypingIsAMistake()
    {
        Harness h;
        QuizEngine &e = h.start(h.folder.write("Show.qze", QList<Question>{Question::typed("Capital?", {"Paris"})}));
        e.LoesungButtonClick();
        QCOMPARE(h.boxTexts(), QStringList{"\"Paris\" is correct!"});
        QCOMPARE(h.view->selections, 1);
        QCOMPARE(e.phase(), QuizEngine::Phase::Waiting);
        h.view->typed = "Paris";
        e.OKButtonClick();
        QCOMPARE(h.sounds(), (QStringList{"ok.wav", "finished.wav"}));
        QCOMPARE(h.exercise(e.exerciseNr()), QStringLiteral("1|1|0|0|1"));
    }

    // Correct marker "13" makes answers B and D, counted from 0, right. The question is solved
    // only when every right answer has been clicked. A wrong click before that is a mistake at
    // once, while right clicks only raise Hits().
    void multipleChoiceMarks()
    {
        Harness h;
        QuizEngine &e = h.start(h.folder.write(
            "Choice.qze", QList<Question>{Question::choice("Which are planets?", {"Sun", "Mars", "Moon", "Venus"}, "13")
                                              .withAnswerText("Two of them.")}));
        e.BitBtnClick(0);
        QCOMPARE(h.view->marks[0], ButtonMark::Wrong);
        QCOMPARE(h.sounds(), QStringList{"No.wav"});
        QCOMPARE(h.states(e.exerciseNr()), QStringList{"1|0|1|1"});
        // A button that already carries a mark ignores further clicks, so no second sound and no
        // second mistake.
        e.BitBtnClick(0); // a marked button ignores clicks
        QCOMPARE(h.sounds(), QStringList{"No.wav"});
        e.BitBtnClick(1);
        QCOMPARE(h.view->marks[1], ButtonMark::Ok);
        QCOMPARE(e.Hits(), 1);
        QCOMPARE(e.Answered(), 0);
        h.duringBox = [&](const base::ScriptedPrompter::Box &) {
            // The marks are gone before the message.
            QCOMPARE(h.view->marks[1], ButtonMark::Letter);
        };
        // The last right answer ends the question: marks are reset, the box shows "Correct! " with
        // the answer text, and the earlier wrong click makes the result 1 answered, 1 mistake,
        // score 0.
        e.BitBtnClick(3);
        QCOMPARE(h.boxTexts().first(), QStringLiteral("Correct! Two of them."));
        QCOMPARE(h.sounds(), (QStringList{"No.wav", "ok.wav", "finished.wav"}));
        QCOMPARE(h.exercise(e.exerciseNr()), QStringLiteral("1|1|0|0|1"));
    }

    // Edge cases of multiple choice. An empty marker line has no right answer, so any click counts
    // wrong and solves the question. Buttons past the last answer cannot be used.
    void clicksOnEmptyAnswersAndEmptyMarkers()
    {
        Harness h;
        QuizEngine &e =
            h.start(h.folder.write("Edge.qze", QList<Question>{Question::choice("No right answer", {"x", "y", "z"}, ""),
                                                               Question::choice("Two answers", {"x", "y"}, "1")}));
        // If the question without a right answer is shown, one click on C makes it answered with
        // one mistake, and question 2 follows.
        if (h.view->shownQuestion() != 2) {
            // An empty marker line: the first click is wrong and solves the question.
            e.BitBtnClick(2);
            QCOMPARE(e.Answered(), 1);
            QCOMPARE(e.Mistakes(), 1);
        }
        QCOMPARE(h.view->shownQuestion(), 2);
        const int boxes = int(h.prompter.boxes.size());
        // Question 2 has only A and B, so clicks on C and D leave the mark, the box list and the
        // wrong flag unchanged.
        e.BitBtnClick(2); // no answer C: the button is not usable
        e.BitBtnClick(3);
        QCOMPARE(h.view->marks[2], ButtonMark::Letter);
        QCOMPARE(int(h.prompter.boxes.size()), boxes);
        QCOMPARE(e.currentState().falsch, false);
    }

    // A second start can repeat just the questions answered wrong in an earlier exercise. The
    // repetition is a new exercise, unranked, that holds only those questions.
    void repetitionOfThreeWrongQuestions()
    {
        Harness h;
        const QString file = h.folder.write("Repeat.qze", quiztest::simpleQuestions(5));
        QuizEngine &first = h.start(file);
        const qint64 firstNr = first.exerciseNr();
        QList<int> wrong;
        for (int n = 1; n <= 5; ++n) {
            if (n <= 3) {
                wrong << h.view->shownQuestion();
                h.answerWrongThenRight();
            } else {
                h.answerRight();
            }
        }
        // Three of five wrong at the first try: score (5 − 3) × 100 / 5 = 40.
        QCOMPARE(h.exercise(firstNr), QStringLiteral("5|3|0|40|1"));

        h.clock.advance(3600);
        // The scripted view will pick the repetition of the first exercise when offered one.
        h.view->repetition = RepetitionChoice{RepetitionChoice::Kind::Exercise, firstNr};
        QuizEngine &second = h.start(file);
        // Offering a repetition is accompanied by a question beep.
        QCOMPARE(h.prompter.beeps.last(), base::Beep::Question);
        QCOMPARE(h.view->offeredRepetitions.size(), 1);
        // One offer list with one entry: the earlier exercise, its three wrong questions and its
        // date.
        QCOMPARE(h.view->offeredRepetitions.first(), (QList<RepetitionEntry>{{firstNr, 3, Start}}));
        QVERIFY(second.Unranked());
        QCOMPARE(second.ToSolve(), 3);
        QVERIFY(second.exerciseNr() != firstNr);
        // An unranked exercise carries −1 as its score from the start.
        QCOMPARE(h.exercise(second.exerciseNr()), QStringLiteral("0|0|0|-1|0"));
        // Copied in the order of the earlier exercise's rows, which is question order.
        std::sort(wrong.begin(), wrong.end());
        QStringList expected;
        for (int k : wrong)
            expected << QStringLiteral("%1|0|0|1").arg(k);
        QCOMPARE(h.states(second.exerciseNr()), expected);
        // Only the three wrong questions are asked, each once.
        for (int n = 0; n < 3; ++n) {
            QVERIFY(wrong.contains(h.view->shownQuestion()));
            h.answerRight();
        }
        QCOMPARE(h.exercise(second.exerciseNr()), QStringLiteral("3|0|0|-1|1"));
        // A finished repetition keeps −1, so it never counts as a ranked result.
        QCOMPARE(second.finalScore(), std::optional<qint64>(-1));
        QCOMPARE(h.boxTexts().last(), QStringLiteral("Congratulation, you have answered all questions!"));
    }

    // Kind All repeats everything: a new exercise gets a row for every question of the
    // questionnaire, plus one extra row for each wrong row in any earlier exercise of this learner
    // and file.
    void allAddsEveryQuestionEverAnsweredWrongly()
    {
        Harness h;
        const QString file = h.folder.write("All.qze", quiztest::simpleQuestions(10));
        qint64 withTwo = 0, withOne = 0;
        {
            // Three earlier exercises: 2 wrong rows, 1 wrong row (a repetition), none.
            records::TrainingDb db(h.folder.path() + "Tallyrix");
            QVERIFY(db.createMissingTables());
            const auto pair = db.findOrCreateName("Anna,17", "All.qze");
            QList<qint64> all;
            for (qint64 k = 1; k <= 10; ++k)
                all << k;
            // Builds one finished exercise: marks the given rows wrong, books a single solved step
            // with the totals, finishes it with score 50, then moves the clock on a minute so the
            // exercises have distinct dates.
            auto finished = [&](const QList<qint64> &questions, const QList<int> &wrongRows, records::Ranking ranking) {
                const auto ex = db.newExercise(pair->NameNr, questions, ranking);
                const auto rows = db.states(ex->DatNr);
                for (int i : wrongRows)
                    db.markWrong(rows->at(i).SpielStandNr);
                db.questionSolved(ex->DatNr, {questions.size(), wrongRows.size(), 30}, rows->first().SpielStandNr, 30);
                db.finishExercise(ex->DatNr, 50);
                h.clock.advance(60);
                return ex->DatNr;
            };
            // Row indices 2 and 6 count from 0, so questions 3 and 7 are wrong.
            withTwo = finished(all, {2, 6}, records::Ranking::Ranked);
            // A one-question exercise on question 5 with its only row wrong, stored as unranked.
            withOne = finished({5}, {0}, records::Ranking::Unranked);
            finished(all, {}, records::Ranking::Ranked);
        }
        h.view->repetition = RepetitionChoice{RepetitionChoice::Kind::All, 0};
        QuizEngine &e = h.start(file);
        // The exercise with no wrong rows is not offered. The two others are listed in the order
        // they were made.
        QCOMPARE(h.view->offeredRepetitions.first().size(), 2);
        QCOMPARE(h.view->offeredRepetitions.first().at(0).DatNr, withTwo);
        QCOMPARE(h.view->offeredRepetitions.first().at(1).DatNr, withOne);
        QVERIFY(e.Unranked());
        // 10 rows for the questionnaire plus the wrong rows of questions 3, 7 and 5 make 13.
        QCOMPARE(e.ToSolve(), 13);
        QStringList frageNos =
            h.records().rows("SELECT FrageNo FROM SplStand WHERE DatNr = ? ORDER BY SpielStandNr", {e.exerciseNr()});
        // The extra rows follow the full set, in the order of the earlier exercises' rows.
        QCOMPARE(frageNos, (QStringList{"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "3", "7", "5"}));
        // Pending() counts unsolved rows by question number: question 3 holds two rows, question 4
        // one.
        QCOMPARE(e.Pending().at(3), 2);
        QCOMPARE(e.Pending().at(4), 1);
        QCOMPARE(h.exercise(e.exerciseNr()).section(u'|', 3, 3), QStringLiteral("-1"));

        // A question with two rows is asked twice and each row is solved once: a finished exercise
        // keeps no open row.
        const qint64 datNr = e.exerciseNr();
        // The loop stops once the exercise leaves Waiting, so a finish before 13 answers could not
        // make the test click on a closed window.
        for (int i = 0; i < 13 && e.phase() == QuizEngine::Phase::Waiting; ++i)
            h.answerRight();
        QCOMPARE(h.records().value("SELECT fertig FROM Dat WHERE DatNr = ?", {datNr}), QStringLiteral("1"));
        QCOMPARE(h.records().value("SELECT COUNT(*) FROM SplStand WHERE DatNr = ? AND notsolved <> 0", {datNr}),
                 QStringLiteral("0"));
        QCOMPARE(h.records().value("SELECT A FROM Dat WHERE DatNr = ?", {datNr}), QStringLiteral("13"));
    }

    // Names already in the records are offered once each, sorted, and split into name and id. The
    // same pair used with two files shows only once, and a name stored without an id shows an
    // empty id.
    void knownNamesAreOfferedOnce()
    {
        Harness h;
        {
            records::TrainingDb db(h.folder.path() + "Tallyrix");
            QVERIFY(db.createMissingTables());
            db.findOrCreateName("Bert,", "One.qze");
            db.findOrCreateName("Anna,17", "One.qze");
            db.findOrCreateName("Anna,17", "Two.qze");
            db.findOrCreateName("Anna,18", "Two.qze");
        }
        // The learner enters id 18. That pair was used before, but only with Two.qze.
        h.view->playerId = "18";
        h.start(h.folder.write("One.qze", quiztest::simpleQuestions(2)));
        QCOMPARE(h.view->offeredNames, (QList<KnownName>{{"Anna", "17"}, {"Anna", "18"}, {"Bert", ""}}));
        // Another ID is another learner: a name row of its own, no repetition offered.
        QVERIFY(h.view->offeredRepetitions.isEmpty());
        // The pair gets a second name row, one for this file, and since this file has no earlier
        // exercise for it, nothing is offered for repetition.
        QCOMPARE(h.records().value("SELECT COUNT(*) FROM Namen WHERE Name = 'Anna,18'"), QStringLiteral("2"));
    }

    // Answers are checked both as written in the file and mixed with several seeds. In each case
    // wrong clicks must be booked by the letter the answer has in the file, not by the button it
    // lands on.
    void wrongClicksAreRecordedByTheirLetterInTheFile_data()
    {
        QTest::addColumn<bool>("mix");
        QTest::addColumn<quint32>("mixSeed");
        QTest::newRow("answers as in the file") << false << 0u;
        for (const quint32 seed : {1u, 2u, 5u})
            QTest::newRow(qPrintable(QStringLiteral("answers mixed, seed %1").arg(seed))) << true << seed;
    }
    void wrongClicksAreRecordedByTheirLetterInTheFile()
    {
        QFETCH(bool, mix);
        QFETCH(quint32, mixSeed);
        Harness h;
        h.services.options.mixAnswers = mix;
        h.services.options.allowSkipping = true;
        // The seed for mixing answers, separate from the seed that picks questions.
        h.services.seedMixing(mixSeed);
        const QStringList planets{"Mercury", "Venus", "Earth", "Mars"};
        const QString file = h.folder.write(
            "Planets.qze", {Question::choice("Third planet?", planets, "2"), Question::typed("Red one?", {"Mars"})});
        QuizEngine &e = h.start(file);
        const qint64 datNr = e.exerciseNr();
        // Clicks by the answer's text, found among the shown buttons, so the same script works
        // however the answers are mixed.
        auto click = [&](const QString &answer) {
            const auto shown = std::find(h.view->answers.begin(), h.view->answers.end(), answer);
            QVERIFY(shown != h.view->answers.end());
            e.BitBtnClick(int(shown - h.view->answers.begin()));
        };
        int presented = 0;
        bool moved = false;
        // A guard of six rounds keeps a fault from looping forever, and the phase check stops the
        // loop at the finish.
        for (int guard = 0; guard < 6 && e.phase() == QuizEngine::Phase::Waiting; ++guard) {
            if (e.answerMode() == AnswerMode::Typed) {
                // Wrong words and the solution shown are booked wrong, with no click to record.
                h.view->typed = "Venus";
                e.OKButtonClick();
                e.LoesungButtonClick();
                h.view->typed = "Mars";
                e.OKButtonClick();
                continue;
            }
            // Set once any presentation shows the answers out of file order. The check below ties
            // it to whether mixing was on.
            moved = moved || QStringList(h.view->answers.begin(), h.view->answers.end()) != planets;
            // Skipped after one wrong click, the question comes again, mixed once more.
            if (++presented == 1) {
                // Mars is D in the file. After this wrong click the skip sends the question back
                // among the pending ones.
                click("Mars");
                e.SkipButtonClick();
                continue;
            }
            // Mercury and Venus are wrong, and Earth, C in the file, solves the question.
            click("Mercury");
            click("Venus");
            click("Earth");
        }
        // The choice question was shown exactly twice: before the skip and after it.
        QCOMPARE(presented, 2);
        QVERIFY(h.view->closed || e.phase() != QuizEngine::Phase::Waiting);
        QCOMPARE(moved, mix);
        // Both questions are solved with a mistake, and their time stays 0 because the clock never
        // ticked.
        QCOMPARE(h.states(datNr), (QStringList{"1|0|1|0", "2|0|1|0"}));
        // Wrong choices are listed in click order. The first click at the first presentation is
        // marked as the first try, and both later ones are not, though they were the first clicks
        // of the second presentation. Typed mistakes add no rows here.
        QCOMPARE(h.records().rows("SELECT S.FrageNo, W.Antwort, W.ersterVersuch, W.Datum FROM WrongChoice W "
                                  "JOIN SplStand S USING (SpielStandNr) ORDER BY W.rowid"),
                 (QStringList{"1|D|1|2025-03-14 09:30:00", "1|A|0|2025-03-14 09:30:00", "1|B|0|2025-03-14 09:30:00"}));
    }

    // A name with an empty id is keyed as the name followed by a bare comma, in the engine and in
    // the records alike.
    void defaultNameKey()
    {
        Harness h;
        h.view->playerName = "XXX";
        h.view->playerId = "";
        h.start(h.folder.write("Anon.qze", quiztest::simpleQuestions(1)));
        QCOMPARE(h.engine->PlayerKey(), QStringLiteral("XXX,"));
        QCOMPARE(h.records().value("SELECT Name FROM Namen"), QStringLiteral("XXX,"));
    }

    // An empty question is announced once and dropped from this exercise only. The file keeps its
    // bytes, the loaded lines keep the question, and the other questions keep their numbers.
    void emptyQuestionLeavesTheFileAndNumbersAlone()
    {
        Harness h;
        h.services.options.mixAnswers = true;
        QList<Question> questions;
        questions << Question::choice("First", {"a", "b", "c"}, "0");
        questions << Question::choice("", {"left", "over", "answers"}, "1");
        questions << Question::choice("Third", {"a", "b", "c"}, "2");
        const QString file = h.folder.write("Holes.qze", questions);
        const QByteArray before = fileBytes(file);
        // Answers are mixed and a fixed seed is set, so the test must not depend on which question
        // comes first.
        QuizEngine &e = h.start(file, 3);
        const qint64 datNr = e.exerciseNr();
        for (int i = 0; i < 2 && e.phase() == QuizEngine::Phase::Waiting; ++i)
            h.answerRight();
        QVERIFY(h.view->closed);
        QCOMPARE(h.boxTexts().count("One question in the questionnaire was empty. It has been deleted!"), 1);
        QCOMPARE(h.view->toSolve, 2);
        QCOMPARE(fileBytes(file), before);
        // Question numbers stay: rows 1 and 3 are left, the empty question's row is gone.
        QCOMPARE(h.records().rows("SELECT FrageNo FROM SplStand WHERE DatNr = ? ORDER BY SpielStandNr", {datNr}),
                 (QStringList{"1", "3"}));
        // QuestionCount() and Lines() still include the empty question, since numbering comes from
        // the file as read.
        QCOMPARE(e.QuestionCount(), 3);
        QCOMPARE(e.Lines().size(), 34);
        QCOMPARE(h.exercise(datNr), QStringLiteral("2|0|0|100|1"));
    }

    void emptyQuestionsLeaveTogether()
    {
        // The first empty question met takes every other empty one with it, in one booking: when the
        // real question comes, the exercise holds its row alone, and the learner has heard of each
        // empty question once.
        Harness h;
        // Question 1 is empty and tied by "C" to question 2, which is asked first. Of the ten
        // questions only question 6 has text.
        QList<Question> questions;
        questions << Question::choice("", {"a", "b"}, "0").withOrder("C"); // the first one asked
        for (int i = 2; i <= 10; ++i)
            questions << Question::choice(i == 6 ? "Real" : "", {"a", "b"}, "0");
        QuizEngine &e = h.start(h.folder.write("Holes.qze", questions));
        const qint64 datNr = e.exerciseNr();
        QCOMPARE(h.view->shownQuestion(), 6);
        // All nine empty questions have lost their rows by the time question 6 is shown.
        QCOMPARE(h.records().rows("SELECT FrageNo FROM SplStand WHERE DatNr = ?", {datNr}), QStringList{"6"});
        QCOMPARE(h.boxTexts().count("One question in the questionnaire was empty. It has been deleted!"), 9);
        QCOMPARE(h.view->toSolve, 1);
        h.answerRight();
        QVERIFY(h.view->closed);
        QCOMPARE(h.exercise(datNr), QStringLiteral("1|0|0|100|1"));
        QVERIFY(h.prompter.unexpected.isEmpty());
    }

    // When every question is empty, the start ends like a file with no questions: an error box, a
    // closed window, and neither the file nor the records touched.
    void onlyQuestionEmpty()
    {
        Harness h;
        const QString file = h.folder.write("Blank.qze", QList<Question>{Question::choice("", {"a", "b"}, "0")});
        const QByteArray before = fileBytes(file);
        h.start(file);
        QCOMPARE(h.boxTexts(), QStringList{"This file does not contain any question"});
        QCOMPARE(h.prompter.boxes.first().kind, base::BoxKind::Error);
        QVERIFY(h.view->closed);
        QCOMPARE(fileBytes(file), before);
        // Nothing is left that would greet the learner with the same error next time.
        QCOMPARE(h.records().value("SELECT COUNT(*) FROM Dat"), QStringLiteral("0"));
        QCOMPARE(h.records().value("SELECT COUNT(*) FROM SplStand"), QStringLiteral("0"));
    }

    // The answer given to the error box about an inconsistent record decides whether the exercise
    // is deleted or kept.
    void trainingRecordError_data()
    {
        QTest::addColumn<Button>("answer");
        QTest::addColumn<QString>("exercisesLeft");
        QTest::newRow("OK deletes the exercise") << Button::Ok << "0";
        QTest::newRow("Cancel keeps it") << Button::Cancel << "1";
    }
    // The records are made inconsistent behind the engine's back. When the counters claim
    // questions are left but no unsolved row remains, the learner is asked, and OK deletes the
    // exercise.
    void trainingRecordError()
    {
        QFETCH(Button, answer);
        QFETCH(QString, exercisesLeft);
        Harness h;
        QuizEngine &e = h.start(h.folder.write("Broken.qze", quiztest::simpleQuestions(3)));
        const qint64 datNr = e.exerciseNr();
        const int current = h.view->shownQuestion();
        // Another program deletes one pending question's rows: the picker passes over it.
        const int gone = current == 1 ? 2 : 1;
        QVERIFY(h.records().exec("DELETE FROM SplStand WHERE DatNr = ? AND FrageNo = ?", {datNr, gone}));
        h.answerRight();
        // A pending question without rows is passed over instead of raising an error.
        const int remaining = 6 - current - gone;
        QCOMPARE(h.view->shownQuestion(), remaining);
        QVERIFY(h.prompter.unexpected.isEmpty());

        // Two answered, three to solve and nothing pending: the records do not add up.
        h.prompter.answers.enqueue(answer);
        // After this answer, 2 are answered and 3 are to be solved, yet no row is pending.
        h.answerRight();
        QCOMPARE(
            h.boxTexts().last(),
            QStringLiteral("There is an error in the training record. The corresponding data set will be deleted!"));
        QCOMPARE(h.prompter.boxes.last().buttons, Button::Ok | Button::Cancel);
        QCOMPARE(h.prompter.beeps.last(), base::Beep::Error);
        QVERIFY(h.view->closed);
        QCOMPARE(h.records().value("SELECT COUNT(*) FROM Dat WHERE DatNr = ?", {datNr}), exercisesLeft);
        QCOMPARE(h.records().value("SELECT COUNT(*) FROM SplStand WHERE DatNr = ?", {datNr}),
                 exercisesLeft == "0" ? QStringLiteral("0") : QStringLiteral("2"));
    }

    // When the database refuses a booking, its message is shown and nothing is counted. The same
    // question then waits with its clock running, and a later answer books the time that had built
    // up.
    void refusedBookingStopsTheStep()
    {
        Harness h;
        QuizEngine &e = h.start(h.folder.write("Refused.qze", quiztest::simpleQuestions(2)));
        const int current = h.view->shownQuestion();
        h.tick(5);
        // The trigger makes every update of question rows fail with the message "refused".
        QVERIFY(h.records().exec(
            "CREATE TRIGGER refuse BEFORE UPDATE ON SplStand BEGIN SELECT RAISE(ABORT, 'refused'); END"));
        h.answerRight();
        // The message of the records, and nothing counted that was not booked.
        QCOMPARE(h.prompter.boxes.size(), 1);
        QVERIFY(h.boxTexts().first().startsWith("refused"));
        QCOMPARE(h.prompter.boxes.first().kind, base::BoxKind::Error);
        QCOMPARE(e.Answered(), 0);
        QCOMPARE(h.view->answered, 0);
        QCOMPARE(h.exercise(e.exerciseNr()), QStringLiteral("0|0|0|0|0"));
        QCOMPARE(e.phase(), QuizEngine::Phase::Waiting);
        QVERIFY(e.clockRunning());
        QCOMPARE(h.view->shownQuestion(), current);

        QVERIFY(h.records().exec("DROP TRIGGER refuse"));
        h.answerRight();
        QCOMPARE(e.Answered(), 1);
        // The earlier 5 seconds are booked with the successful answer, not lost with the refused
        // one.
        QCOMPARE(h.exercise(e.exerciseNr()), QStringLiteral("1|0|5|0|0"));
    }

    // Talks to QuizRecords directly, with a second connection to the same database file standing
    // in for another program.
    void recordsTellTheLearnerWhatWentWrong()
    {
        // The records only return what happened; the quiz window's side says it, in the same order.
        quiztest::QuizFolder folder;
        base::ScriptedPrompter prompter;
        base::InterfaceTexts::applyEnglish();
        // Gives the lock policy values for QuizRecords.
        QuizRecords records(folder.path() + "Tallyrix", records::LockPolicy{3, 0, 0});
        QVERIFY(records.createMissingTables());
        quiztest::Records other(folder.databaseFile());
        bool releaseWhenAsked = false;
        // A box with only OK is answered OK without taking from the scripted queue, so only
        // questions use the queued answers. When releaseWhenAsked is set, the other connection's
        // lock is dropped while the busy box is up, so the retry after Yes finds the database
        // free.
        prompter.onBox = [&](const base::ScriptedPrompter::Box &box) {
            if (box.buttons == base::Buttons(Button::Ok))
                prompter.answers.prepend(Button::Ok);
            if (releaseWhenAsked)
                other.exec("ROLLBACK");
        };

        // A counter left behind its table: the number goes on after the highest, and that is said.
        QVERIFY(other.exec("INSERT INTO Dat (DatNr, NameNr, A, F, fertig) VALUES (7, 1, 0, 0, 0)"));
        const std::optional<records::ExerciseRow> exercise = records.newExercise(1, {1, 2}, records::Ranking::Ranked);
        QVERIFY(exercise);
        QCOMPARE(exercise->DatNr, 8);
        QCOMPARE(prompter.beeps, QList<base::Beep>{base::Beep::Warning});
        QCOMPARE(prompter.boxes.size(), 1);
        QCOMPARE(prompter.boxes.first().kind, base::BoxKind::Warning);
        QVERIFY2(prompter.boxes.first().text.contains("DatID"), qPrintable(prompter.boxes.first().text));

        // Another program holds the database: asked whether to try again; Cancel says nothing more.
        prompter.boxes.clear();
        prompter.beeps.clear();
        // The other connection holds an exclusive lock, so the booking below finds the database
        // busy.
        QVERIFY(other.exec("BEGIN EXCLUSIVE"));
        prompter.answers.enqueue(Button::Cancel);
        // Cancel gives up: the call fails and no further message follows the busy box.
        QVERIFY(!records.markWrong(1));
        // Yes tries again, and the booking goes through once the lock is gone.
        releaseWhenAsked = true;
        prompter.answers.enqueue(Button::Yes);
        QVERIFY(records.markWrong(1));
        releaseWhenAsked = false;
        // Each busy box, whether answered Cancel or Yes, comes with an error beep and the same
        // warning.
        QCOMPARE(prompter.beeps, (QList<base::Beep>{base::Beep::Error, base::Beep::Error}));
        QCOMPARE(prompter.boxes.size(), 2);
        for (const auto &box : prompter.boxes) {
            QCOMPARE(box.kind, base::BoxKind::Warning);
            QCOMPARE(box.text, QStringLiteral("Database is busy! Try again?"));
            QCOMPARE(box.buttons, Button::Yes | Button::Cancel);
        }
        // After Yes and the lock's release, question row 1 is marked wrong.
        QCOMPARE(other.value("SELECT falsch FROM SplStand WHERE SpielStandNr = 1"), QStringLiteral("1"));

        // The database refuses: its own message, after an error beep.
        prompter.boxes.clear();
        prompter.beeps.clear();
        QVERIFY(other.exec("DROP TABLE SplStand"));
        QVERIFY(!records.pendingStates(8));
        QCOMPARE(prompter.beeps, QList<base::Beep>{base::Beep::Error});
        QCOMPARE(prompter.boxes.size(), 1);
        QCOMPARE(prompter.boxes.first().kind, base::BoxKind::Error);
        // The database's own error text, followed by its code in parentheses, is passed to the
        // learner as it stands.
        QCOMPARE(prompter.boxes.first().text, QStringLiteral("no such table: SplStand (1). "));
        QVERIFY(prompter.unexpected.isEmpty());
    }

    // A time limit that runs out while a hint or a solution box is open must not end the exercise
    // until the box is closed.
    void tickDuringABoxFinishesAfterIt_data()
    {
        QTest::addColumn<bool>("hint");
        QTest::newRow("hint") << true;
        QTest::newRow("show answer") << false;
    }
    void tickDuringABoxFinishesAfterIt()
    {
        QFETCH(bool, hint);
        Harness h;
        h.services.options.timeLimit = true;
        h.services.options.timeLimitMinutes = 1;
        QuizEngine &e = h.start(
            h.folder.write("Late.qze", QList<Question>{Question::typed("Capital?", {"Paris"}).withHint("Seine"),
                                                       Question::typed("River?", {"Seine"}).withHint("Paris")}));
        // 59 of the 60 seconds pass before the box opens.
        h.tick(59);
        bool finishedDuringBox = true;
        bool ticked = false;
        // The tick in the hook is made only once, so boxes shown later do not add more seconds.
        h.duringBox = [&](const base::ScriptedPrompter::Box &) {
            if (ticked)
                return;
            ticked = true;
            h.tick(); // the sixtieth second arrives while the box is open
            finishedDuringBox = h.view->closed || e.phase() != QuizEngine::Phase::Waiting;
        };
        if (hint)
            e.BitBtn5Click();
        else
            e.LoesungButtonClick();
        // The finish is deferred: at the time of the tick, the window was still open and waiting.
        QVERIFY(!finishedDuringBox);
        // Two boxes: the hint or solution, then the finish message.
        QCOMPARE(h.boxTexts().size(), 2);
        QCOMPARE(h.boxTexts().last(), QStringLiteral("Congratulation, you have answered all questions!"));
        QVERIFY(h.view->closed);
        // Both questions are booked answered and wrong, with the full 60 seconds.
        QCOMPARE(h.exercise(e.exerciseNr()), QStringLiteral("2|2|60|0|1"));
        QVERIFY(!e.clockRunning());
    }

    // Opening another file first books the time spent so far on the waiting question. When the
    // dialog is cancelled, the question goes on with its clock running.
    void openingAnotherFileBooksTheTimeFirst()
    {
        Harness h;
        h.services.filterIndex = 3;
        const QString a = h.folder.write("A.qze", quiztest::simpleQuestions(2));
        const QString b = h.folder.write("B.qze", quiztest::simpleQuestions(3));
        QuizEngine &e = h.start(a);
        const qint64 first = e.exerciseNr();
        const int waiting = h.view->shownQuestion();
        h.tick(5);

        // Cancelled: the question goes on, its time so far booked.
        h.prompter.files.enqueue(std::nullopt);
        e.ToolButton1Click();
        QVERIFY(e.clockRunning());
        QCOMPARE(h.exercise(first), QStringLiteral("0|0|5|0|0"));
        QCOMPARE(h.states(first).at(waiting - 1), QStringLiteral("%1|5|0|1").arg(waiting));
        h.tick(2);

        h.prompter.files.enqueue(b);
        e.ToolButton1Click();
        // The file dialog plays three.wav each time it is opened.
        QCOMPARE(h.sounds(), (QStringList{"three.wav", "three.wav"}));
        // The dialog opens in the folder of quiz files, with the questionnaire filter and the
        // filter index kept in services.
        const base::FileRequest request = h.prompter.fileRequests.last();
        QCOMPARE(request.folder, h.folder.path() + "Quiz Files");
        QCOMPARE(request.filter, questionnaire::quizFileFilter());
        QCOMPARE(request.filterIndex, 3);
        QCOMPARE(request.caption, QStringLiteral("Open file"));
        // The 5 seconds booked before the cancel grow by the 2 that followed, making 7, before the
        // switch to the new file.
        QCOMPARE(h.exercise(first), QStringLiteral("0|0|7|0|0"));
        QCOMPARE(h.states(first).at(waiting - 1), QStringLiteral("%1|7|0|1").arg(waiting));
        QVERIFY(e.exerciseNr() != first);
        QCOMPARE(e.QuizFileName(), QStringLiteral("B.qze"));
        // The new file gets its own exercise, with time starting from 0.
        QCOMPARE(e.Elapsed(), 0);
        QVERIFY(e.clockRunning());
    }

    // Closing the window stops the clock and books its 9 seconds into the exercise and into the
    // waiting question's row.
    void closingBooksTheWaitingQuestion()
    {
        Harness h;
        QuizEngine &e = h.start(h.folder.write("Close.qze", quiztest::simpleQuestions(2)));
        const int waiting = h.view->shownQuestion();
        h.tick(9);
        h.closeByLearner();
        QVERIFY(!e.clockRunning());
        QCOMPARE(h.exercise(e.exerciseNr()), QStringLiteral("0|0|9|0|0"));
        QCOMPARE(h.states(e.exerciseNr()).at(waiting - 1), QStringLiteral("%1|9|0|1").arg(waiting));
    }

    // A file with no complete question closes the window. A file that is no questionnaire leaves
    // it open. Either way the learner is not asked for a name and nothing is written to the
    // records.
    void nothingToAsk_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("closes");
        const QStringList header{questionnaire::kHeader10, "Title", "Author", "MS Sans Serif"};
        QTest::newRow("no question") << header << "This file does not contain any question" << true;
        // Three lines after the header do not make a complete question block, so the file counts
        // as having no question.
        QTest::newRow("an incomplete block")
            << header + QStringList{"Q", "a", "b"} << "This file does not contain any question" << true;
        QTest::newRow("not a questionnaire") << QStringList{"hello"} << "This is no valid questionnaire!" << false;
    }
    void nothingToAsk()
    {
        QFETCH(QStringList, lines);
        QFETCH(QString, message);
        QFETCH(bool, closes);
        Harness h;
        QuizEngine &e = h.start(h.folder.write("Empty.qze", lines));
        QCOMPARE(h.boxTexts(), QStringList{message});
        QCOMPARE(h.prompter.beeps, QList<base::Beep>{base::Beep::Error});
        QCOMPARE(h.view->playerAsked, 0);
        QCOMPARE(h.view->closed, closes);
        QVERIFY(!e.clockRunning());
        QCOMPARE(h.records().value("SELECT COUNT(*) FROM Namen"), QStringLiteral("0"));
        QCOMPARE(h.records().value("SELECT COUNT(*) FROM Dat"), QStringLiteral("0"));
    }

    // A file with a package name but no readable package inside is refused as no valid
    // questionnaire. The engine stays empty with no lines, and the window stays open.
    void packagesAreNotReadYet()
    {
        Harness h;
        QFile zip(h.folder.quizFiles() + "Locked.zip");
        QVERIFY(zip.open(QIODevice::WriteOnly));
        zip.write(QByteArray("PK\x03\x04", 4) + QByteArray(40, '\0'));
        zip.close();
        QuizEngine &e = h.start(zip.fileName());
        QCOMPARE(h.boxTexts(), QStringList{"This is no valid questionnaire!"});
        QCOMPARE(e.phase(), QuizEngine::Phase::Empty);
        QVERIFY(!h.view->closed);
        QVERIFY(e.Lines().isEmpty());
    }

    // A repetition left unfinished is resumed on the next start and keeps its unranked standing,
    // even though it has as many rows as the questionnaire has questions.
    void repetitionResumedStaysUnranked()
    {
        Harness h;
        const QString file = h.folder.write("Three.qze", quiztest::simpleQuestions(3));
        QuizEngine &first = h.start(file);
        const qint64 firstNr = first.exerciseNr();
        for (int n = 0; n < 3; ++n)
            h.answerWrongThenRight();
        // All three wrong at the first try: score (3 − 3) × 100 / 3 = 0.
        QCOMPARE(h.exercise(firstNr), QStringLiteral("3|3|0|0|1"));

        // A repetition with as many rows as the questionnaire has questions.
        h.view->repetition = RepetitionChoice{RepetitionChoice::Kind::Exercise, firstNr};
        QuizEngine &second = h.start(file);
        const qint64 repetition = second.exerciseNr();
        QCOMPARE(second.ToSolve(), 3);
        h.answerRight();
        h.closeByLearner();

        // The repetition choice set earlier is still on the view, yet the unfinished repetition is
        // the one resumed.
        QuizEngine &third = h.start(file);
        QCOMPARE(third.exerciseNr(), repetition);
        QVERIFY(third.Unranked());
        h.answerRight();
        h.answerRight();
        QCOMPARE(h.exercise(repetition), QStringLiteral("3|0|0|-1|1"));
    }

    // Two earlier exercises are built directly. The first is finished with no wrong row and so has
    // nothing to repeat. The second is unfinished and has no row at all.
    void exercisesWithoutRowsAreDeleted()
    {
        Harness h;
        const QString file = h.folder.write("Rows.qze", quiztest::simpleQuestions(2));
        qint64 noWrongRows = 0, noRowsAtAll = 0;
        {
            records::TrainingDb db(h.folder.path() + "Tallyrix");
            QVERIFY(db.createMissingTables());
            const auto pair = db.findOrCreateName("Anna,17", "Rows.qze");
            // Finished with nothing solved and nothing wrong: offered, but there is nothing to repeat.
            const auto done = db.newExercise(pair->NameNr, {1, 2});
            db.finishExercise(done->DatNr, 0);
            noWrongRows = done->DatNr;
            // Left by another program without a single row.
            noRowsAtAll = db.newExercise(pair->NameNr, {})->DatNr;
        }
        // Choosing the finished exercise for repetition leaves nothing to ask.
        h.view->repetition = RepetitionChoice{RepetitionChoice::Kind::Exercise, noWrongRows};
        h.start(file);
        // The empty unfinished exercise is gone instead of being resumed.
        QVERIFY(!h.boxTexts().join('\n').contains("Welcome"));
        QCOMPARE(h.records().value("SELECT COUNT(*) FROM Dat WHERE DatNr = ?", {noRowsAtAll}), QStringLiteral("0"));
        QCOMPARE(h.boxTexts(), QStringList{"This file does not contain any question"});
        QVERIFY(h.view->closed);
        // Only the finished exercise remains. The empty repetition was not kept either.
        QCOMPARE(h.records().value("SELECT COUNT(*) FROM Dat"), QStringLiteral("1"));

        // Next time the learner simply starts anew.
        h.view->repetition = RepetitionChoice{};
        h.prompter.boxes.clear();
        QuizEngine &again = h.start(file);
        // A fresh ranked exercise with both questions starts without any box.
        QVERIFY(h.prompter.boxes.isEmpty());
        QCOMPARE(again.ToSolve(), 2);
        QVERIFY(!again.Unranked());
    }

    // Which path FormShow takes depends on the start path from the command line and on whether the
    // main window is bringing a file. A pending start file that exists is loaded at once. A start
    // file that was already used or does not exist opens the file dialog. A file coming from the
    // main window opens nothing.
    void showingTheWindow_data()
    {
        QTest::addColumn<bool>("pending");
        QTest::addColumn<bool>("exists");
        QTest::addColumn<bool>("openingForFile");
        QTest::addColumn<bool>("loaded");
        QTest::addColumn<bool>("dialog");
        QTest::newRow("command-line file") << true << true << false << true << false;
        QTest::newRow("command-line file taken already") << false << true << false << false << true;
        QTest::newRow("command-line file missing") << true << false << false << false << true;
        QTest::newRow("main window brings a file") << false << false << true << false << false;
    }
    void showingTheWindow()
    {
        QFETCH(bool, pending);
        QFETCH(bool, exists);
        QFETCH(bool, openingForFile);
        QFETCH(bool, loaded);
        QFETCH(bool, dialog);
        Harness h;
        const QString file = h.folder.quizFiles() + "Start.qze";
        if (exists)
            h.folder.write("Start.qze", quiztest::simpleQuestions(2));
        h.services.startPath = file;
        h.services.startPending = pending;
        h.services.openingFile = openingForFile;
        // Any file dialog is cancelled, so "loaded" can come only from the start path.
        h.prompter.files.enqueue(std::nullopt);
        QuizEngine &e = h.newWindow();
        e.FormShow();
        QCOMPARE(e.phase() == QuizEngine::Phase::Waiting, loaded);
        QCOMPARE(h.prompter.fileRequests.size(), dialog ? 1 : 0);
        QCOMPARE(h.sounds(), dialog ? QStringList{"three.wav"} : QStringList{});
        if (loaded)
            QVERIFY(!h.services.startPending);
    }

    void packageSettingsComeInForce()
    {
        // The terminal companion opens a package too: its settings are the options the quiz runs
        // with, and its questionnaire is never written beside it.
        Harness h;
        // The questionnaire is written under a teacher folder, so the only file in the quiz folder
        // will be the package.
        const QString quiz = h.folder.write("teacher/Physics.qzd", quiztest::simpleQuestions(2));
        package::WriteRequest request;
        request.questionnairePath = quiz;
        request.options[package::SettingKey::Skipping] = true;
        request.options[package::SettingKey::Sound] = false;
        request.options[package::SettingKey::TimeLimit] = true;
        request.options[package::SettingKey::PreventCheating] = true;
        request.options.timeLimitMinutes = 3;
        request.password = "pw";
        // Builds a password-protected package holding the questionnaire and four settings, with a
        // time limit of 3 minutes.
        const package::WriteResult written = package::WritePackage(request);
        QVERIFY(written.ok());
        const QString zip = h.folder.quizFiles() + "Physics.zip";
        QVERIFY(QFile::rename(written.packagePath, zip));

        // The first password is wrong. Both entries must be used up, which shows that the engine
        // asks again after a refusal.
        h.prompter.texts.enqueue("wrong");
        h.prompter.texts.enqueue("pw");
        QuizEngine &e = h.start(zip);
        QCOMPARE(e.phase(), QuizEngine::Phase::Waiting);
        QVERIFY(h.prompter.texts.isEmpty());
        QVERIFY(h.services.options.allowSkipping);
        QVERIFY(!h.services.options.sound);
        QVERIFY(h.services.options.timeLimit);
        QCOMPARE(h.services.options.timeLimitMinutes, 3);
        // Case sensitivity is not set in the package, so the option keeps the value it had before
        // the package was opened.
        QVERIFY(h.services.options.caseSensitive); // not in the package: as it was
        // Only the package lies in the quiz folder: the questionnaire is read without being
        // written out beside it.
        QCOMPARE(QDir(h.folder.quizFiles()).entryList(QDir::Files), QStringList{"Physics.zip"});
    }

    // An explanation named by a question is offered after its right answer. RTF opens in the
    // built-in viewer, other documents open outside after a confirmation, and missing files are
    // reported as not found. So are executable files and links leading out of the folder.
    void explanations_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<Button>("answer");
        QTest::addColumn<bool>("suppressed");
        QTest::addColumn<QString>("viewed");
        QTest::addColumn<QString>("external");
        QTest::addColumn<QStringList>("boxes");
        const QStringList ask{"Would you like to know more?"};
        QTest::newRow("rtf in the viewer") << "Mars.rtf" << Button::Yes << false << "Knowledge/Mars.rtf"
                                           << "" << ask;
        QTest::newRow("declined") << "Mars.rtf" << Button::No << false << ""
                                  << "" << ask;
        QTest::newRow("switched off") << "Mars.rtf" << Button::Yes << true << ""
                                      << "" << QStringList{};
        QTest::newRow("another document goes out") << "Mars.odt" << Button::Yes << false << ""
                                                   << "Knowledge/Mars.odt" << ask + QStringList{"Continue?"};
        // %1 stands for the quiz folder and is filled in by the test, since the path is known only
        // at run time.
        QTest::newRow("missing") << "Venus.rtf" << Button::Yes << false << ""
                                 << "" << ask + QStringList{"Could not find the file:\r\n%1Knowledge/Venus.rtf"};
        QTest::newRow("executable refused")
            << "run.sh" << Button::Yes << false << ""
            << "" << ask + QStringList{"Could not find the file:\r\n%1Knowledge/run.sh"};
        QTest::newRow("text linked from outside refused")
            << "pw.txt" << Button::Yes << false << ""
            << "" << ask + QStringList{"Could not find the file:\r\n%1Knowledge/pw.txt"};
    }
    void explanations()
    {
        QFETCH(QString, name);
        QFETCH(Button, answer);
        QFETCH(bool, suppressed);
        QFETCH(QString, viewed);
        QFETCH(QString, external);
        QFETCH(QStringList, boxes);
        Harness h;
        h.services.options.noExplanations = suppressed;
        // The three documents exist on disk with the same small RTF content; the fourth name,
        // Venus.rtf, is left missing.
        for (const char *doc : {"Knowledge/Mars.rtf", "Knowledge/Mars.odt", "Knowledge/run.sh"}) {
            QFile f(h.folder.quizFiles() + doc);
            QDir().mkpath(QFileInfo(f).absolutePath());
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("{\\rtf1 Mars}");
            f.close();
        }
        // run.sh gets the owner's execute permission, which makes it a program to be refused.
        QFile(h.folder.quizFiles() + "Knowledge/run.sh")
            .setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // Any file of the machine, shown whole if the link were followed.
        QTemporaryDir elsewhere;
        QFile secret(elsewhere.filePath("passwd"));
        QVERIFY(secret.open(QIODevice::WriteOnly));
        secret.close();
        QVERIFY(QFile::link(secret.fileName(), h.folder.quizFiles() + "Knowledge/pw.txt"));
        QuizEngine &e = h.start(h.folder.write(
            "Explain.qze",
            QList<Question>{Question::choice("Red planet?", {"Mars", "Venus"}, "0").withExplanation(name),
                            Question::choice("Hot planet?", {"Venus", "Mars"}, "0")}));
        // The explanation belongs to question 1, so question 2 is answered first if it came up
        // first.
        if (h.view->shownQuestion() != 1)
            h.answerRight();
        h.prompter.boxes.clear();
        h.prompter.answers.enqueue(answer);
        h.answerRight();
        // The first box is "Correct!" for question 1, and the finish box is removed, leaving only
        // the explanation boxes.
        QStringList shown = h.boxTexts().mid(1);
        shown.removeAll(QStringLiteral("Congratulation, you have answered all questions!"));
        for (QString &box : boxes)
            if (box.contains("%1"))
                box = box.arg(h.folder.quizFiles());
        QCOMPARE(shown, boxes);
        // documentsShown holds files opened in the built-in viewer, and openedExternally holds
        // files handed to other programs.
        QCOMPARE(h.view->documentsShown, viewed.isEmpty() ? QStringList{} : QStringList{h.folder.quizFiles() + viewed});
        QCOMPARE(h.view->openedExternally,
                 external.isEmpty() ? QStringList{} : QStringList{h.folder.quizFiles() + external});
        QVERIFY(h.prompter.unexpected.isEmpty());
        Q_UNUSED(e);
    }
};

// Runs the tests without a GUI application object. The engine is driven entirely through the
// scripted view and prompter.
QTEST_GUILESS_MAIN(TestQuizEngine)
#include "test_quiz_engine.moc"
