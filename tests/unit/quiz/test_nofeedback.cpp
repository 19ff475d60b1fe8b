/*
 * Drives the quiz engine through a harness whose window gives no feedback, and checks both what
 * the view shows and what reaches the records. Each answer is judged once and booked, and the
 * engine moves on with no marks, sounds or message boxes until the exercise ends. Data-driven
 * cases set multiple-choice selections against a marker of right answers, and typed answers
 * against case sensitivity. Further tests show that revealing the answer counts as a mistake, and
 * that a learner who comes back gets all questions again but resumes an exercise left unfinished.
 */
#include <array>
#include <memory>

#include <QTest>

#include "EngineHarness.h"
#include "TestView.h"
#include "base/core/Clock.h"
#include "base/core/InterfaceTexts.h"
#include "base/core/ScriptedPrompter.h"
#include "common/QuizFixture.h"
#include "quiz/core/QuizEngine.h"
#include "quiz/core/QuizTexts.h"
#include "quiz/core/StandaloneServices.h"

using namespace examora;
using namespace examora::quiz;
using base::Button;
using quiztest::Question;

using Selection = std::array<bool, 4>;

namespace {

using quiztest::Start;

/** A quiz window without feedback; its rows read as these tests compare them. */
struct Harness : quiztest::EngineHarness
{
    // The true flag is the only difference from the base harness, and every test below depends on
    // the window it builds.
    Harness() : EngineHarness(true) {}

    /** "A|F|Score|fertig" of an exercise. */
    QString exercise(qint64 datNr) const
    {
        // Each call opens the records again, so it sees what the engine has written so far. For
        // example, "2|1|50|1" means two answered, one mistake, a score of 50, and finished.
        return quiztest::Records(folder.databaseFile())
            .value("SELECT A, F, Score, fertig FROM Dat WHERE DatNr = ?", {datNr});
    }
    /** "FrageNo|falsch|notsolved" of an exercise's state rows. */
    QStringList states(qint64 datNr) const
    {
        // Ordered by FrageNo, so with one row per question, numbered from 1, at(n - 1) is the row
        // of question n.
        return quiztest::Records(folder.databaseFile())
            .rows("SELECT FrageNo, falsch, notsolved FROM SplStand WHERE DatNr = ? ORDER BY FrageNo", {datNr});
    }
};

// Turns letters into button toggles, so "BD" gives {false, true, false, true}. Only upper-case A
// to D are expected, and an empty string gives a submission with nothing chosen.
Selection select(const QString &letters)
{
    Selection down{false, false, false, false};
    for (const QChar c : letters)
        down[c.unicode() - u'A'] = true;
    return down;
}

// These four answers serve every choice question here. Marker digits are zero-based positions, so
// "13" marks Venus and Mars, which are B and D.
const QStringList Answers{QStringLiteral("Mercury"), QStringLiteral("Venus"), QStringLiteral("Earth"),
                          QStringLiteral("Mars")};

} // namespace

class TestNoFeedback : public QObject
{
    Q_OBJECT

private slots:
    // recorded lists only the wrong answers that were chosen. A right answer left unchosen adds
    // nothing, so "only B" is wrong yet records nothing.
    void choiceIsJudgedOnceInSilence_data()
    {
        QTest::addColumn<QString>("marker");
        QTest::addColumn<QString>("selected");
        QTest::addColumn<bool>("wrong");
        QTest::addColumn<QStringList>("recorded"); // the wrong answers chosen; a right one left out is none

        // Choosing exactly the marked set is the one right answer for marker "13".
        QTest::newRow("B and D") << "13"
                                 << "BD" << false << QStringList{};
        QTest::newRow("only B") << "13"
                                << "B" << true << QStringList{};
        QTest::newRow("B, C and D") << "13"
                                    << "BCD" << true << QStringList{"C"};
        // A and C are the wrong picks, and ordering by rowid expects them in the order they are
        // stored.
        QTest::newRow("all four") << "13"
                                  << "ABCD" << true << QStringList{"A", "C"};
        QTest::newRow("nothing") << "13"
                                 << "" << true << QStringList{};
        // With no answer marked, choosing nothing is right, and any choice at all is wrong.
        QTest::newRow("empty marker, nothing") << ""
                                               << "" << false << QStringList{};
        QTest::newRow("empty marker, A") << ""
                                         << "A" << true << QStringList{"A"};
    }
    void choiceIsJudgedOnceInSilence()
    {
        QFETCH(QString, marker);
        QFETCH(QString, selected);
        QFETCH(bool, wrong);
        QFETCH(QStringList, recorded);

        Harness h;
        const QString file = h.folder.write(QStringLiteral("Inner.qze"),
                                            {Question::choice(QStringLiteral("Inner planets?"), Answers, marker),
                                             Question::choice(QStringLiteral("Which ones?"), Answers, marker)});
        QuizEngine &e = h.start(file);
        QCOMPARE(e.phase(), QuizEngine::Phase::Waiting);
        // The order of the questions is not fixed, so the test reads which question came first and
        // judges the other one afterwards.
        const int first = h.view->shownQuestion();
        const qint64 datNr = e.exerciseNr();

        // The feedback window's buttons do nothing here.
        e.BitBtnClick(1);
        QCOMPARE(e.Answered(), 0);

        e.SendButtonClick(select(selected));
        // Booked and on to the next question, with nothing that tells right from wrong.
        QCOMPARE(e.Answered(), 1);
        QCOMPARE(h.view->answered, 1);
        // The mistake is counted even though nothing on screen tells right from wrong.
        QCOMPARE(e.Mistakes(), wrong ? 1 : 0);
        QCOMPARE(e.phase(), QuizEngine::Phase::Waiting);
        QVERIFY(e.clockRunning());
        // Exactly two questions were shown, so the first one is not offered again after a wrong
        // answer.
        QCOMPARE(h.view->shownQuestions.size(), 2);
        QVERIFY(h.view->shownQuestion() != first);
        QVERIFY(h.prompter.boxes.isEmpty());
        QVERIFY(h.sounds().isEmpty());
        QCOMPARE(h.view->marks, (std::array<ButtonMark, 4>{ButtonMark::Letter, ButtonMark::Letter, ButtonMark::Letter,
                                                           ButtonMark::Letter}));
        QCOMPARE(h.view->gauge.value, 0);
        // notsolved is 0 even after a wrong answer, so in this mode a question is done after its
        // single attempt.
        QCOMPARE(h.states(datNr).at(first - 1), QStringLiteral("%1|%2|0").arg(first).arg(wrong ? 1 : 0));
        // Wrong choices are linked to the question's state row through SpielStandNr, and only rows
        // of the first attempt are read.
        QCOMPARE(h.records().rows("SELECT W.Antwort FROM WrongChoice W JOIN SplStand S USING (SpielStandNr) "
                                  "WHERE S.DatNr = ? AND S.FrageNo = ? AND W.ersterVersuch = 1 ORDER BY W.rowid",
                                  {datNr, first}),
                 recorded);

        // The second question right: the score is the share right at the only attempt.
        e.SendButtonClick(select(marker.isEmpty() ? QString() : "BD"));
        QCOMPARE(e.phase(), QuizEngine::Phase::Closed);
        // A wrong first question leaves 1 of 2 right at the first attempt, giving a score of 50.
        // Otherwise the score is 100.
        QCOMPARE(h.exercise(datNr), wrong ? QStringLiteral("2|1|50|1") : QStringLiteral("2|0|100|1"));
        // The silence covers single answers only. Finishing still plays its sound and shows the
        // congratulation box.
        QCOMPARE(h.sounds(), QStringList{"finished.wav"});
        QCOMPARE(h.boxTexts(), QStringList{"Congratulation, you have answered all questions!"});
    }

    // The typed question accepts "Mars" or "Red planet", so "red planet" passes only because case
    // is ignored. "Venus" and an empty field match neither.
    void typedAnswerIsJudgedOnce_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("caseSensitive");
        QTest::addColumn<bool>("wrong");

        QTest::newRow("first answer") << "Mars" << false << false;
        QTest::newRow("second answer, other case") << "red planet" << false << false;
        QTest::newRow("other case, case sensitive") << "mars" << true << true;
        QTest::newRow("no answer") << "Venus" << false << true;
        QTest::newRow("empty field") << "" << false << true;
    }
    void typedAnswerIsJudgedOnce()
    {
        QFETCH(QString, typed);
        QFETCH(bool, caseSensitive);
        QFETCH(bool, wrong);

        Harness h;
        h.services.options.caseSensitive = caseSensitive;
        const QString file = h.folder.write(
            QStringLiteral("Red.qze"), {Question::typed(QStringLiteral("The red one?"), {"Mars", "Red planet"}),
                                        Question::choice(QStringLiteral("Closest?"), Answers, QStringLiteral("0"))});
        QuizEngine &e = h.start(file);
        const qint64 datNr = e.exerciseNr();
        // Questions may come in either order. If the choice question comes first, A (marker "0")
        // answers it right, so the typed question becomes the current one.
        if (e.answerMode() == AnswerMode::Choice)
            e.SendButtonClick(select(QStringLiteral("A")));
        QCOMPARE(e.answerMode(), AnswerMode::Typed);
        // A submission of toggles is no answer to a typed question.
        e.SendButtonClick(select(QStringLiteral("A")));
        // Taken after the stray toggle submission, so the next check counts only the typed answer.
        const int answered = e.Answered();

        h.view->typed = typed;
        e.OKButtonClick();
        QCOMPARE(e.Answered(), answered + 1);
        QCOMPARE(e.Mistakes(), wrong ? 1 : 0);
        // The typed question is first in the file, so its row has FrageNo 1 in either order of
        // asking.
        QCOMPARE(h.states(datNr).first(), QStringLiteral("1|%1|0").arg(wrong ? 1 : 0));
        // A box may appear only when the typed answer finished the exercise, and then it is the
        // congratulation box.
        QVERIFY(h.prompter.boxes.isEmpty() || e.phase() == QuizEngine::Phase::Closed);
        QCOMPARE(h.view->selections, 0);
        // If the typed question came first, the choice question is still open. The cleared field
        // shows the engine moved on, and A answers it right.
        if (e.phase() != QuizEngine::Phase::Closed) {
            QVERIFY(h.view->typed.isEmpty());
            QVERIFY(h.sounds().isEmpty());
            e.SendButtonClick(select(QStringLiteral("A")));
        }
        // One wrong answer out of two gives 50, and none gives 100, whichever question came first.
        QCOMPARE(h.exercise(datNr), wrong ? QStringLiteral("2|1|50|1") : QStringLiteral("2|0|100|1"));
    }

    void showingTheAnswerCountsAMistake()
    {
        Harness h;
        const QString file =
            h.folder.write(QStringLiteral("Red.qze"), {Question::typed(QStringLiteral("The red one?"), {"Mars"})});
        QuizEngine &e = h.start(file);
        const qint64 datNr = e.exerciseNr();
        // Showing the answer opens a box but does not book an answer.
        e.LoesungButtonClick();
        QCOMPARE(h.prompter.boxes.size(), 1);
        QVERIFY(h.boxTexts().first().contains(QStringLiteral("Mars")));
        QCOMPARE(e.Answered(), 0);
        h.view->typed = QStringLiteral("Mars");
        e.OKButtonClick();
        // The right answer typed after showing still counts as a mistake, so one question gives a
        // score of 0.
        QCOMPARE(h.exercise(datNr), QStringLiteral("1|1|0|1"));
    }

    void knownLearnerGetsNoRepetitionButResumes()
    {
        Harness h;
        const QString file = h.folder.write(QStringLiteral("Inner.qze"), quiztest::simpleQuestions(3));
        QuizEngine &first = h.start(file);
        const qint64 firstNr = first.exerciseNr();
        // B is wrong for every simple question, so three answers give three mistakes and a score
        // of 0.
        for (int i = 0; i < 3; ++i)
            first.SendButtonClick(select(QStringLiteral("B")));
        QCOMPARE(h.exercise(firstNr), QStringLiteral("3|3|0|1"));

        // Every question again, ranked, without the repetition dialog.
        QuizEngine &second = h.start(file);
        QVERIFY(h.view->offeredRepetitions.isEmpty());
        // A finished exercise is not reopened. The second run starts a new exercise number.
        QVERIFY(second.exerciseNr() != firstNr);
        QCOMPARE(second.ToSolve(), 3);
        QVERIFY(!second.Unranked());
        second.SendButtonClick(select(QStringLiteral("A")));
        second.SendButtonClick(select(QStringLiteral("B")));
        const qint64 secondNr = second.exerciseNr();
        // Closing the window after two of three answers leaves the exercise unfinished.
        second.FormClose();

        // Left in the middle: the same exercise with its counters and the one question left.
        const int boxes = int(h.prompter.boxes.size());
        // The box count taken before this start makes at(boxes) the first box of this run, the
        // welcome with the start time.
        QuizEngine &third = h.start(file);
        QCOMPARE(h.boxTexts().at(boxes), base::InterfaceTexts::text(Text::Welcome) + shortDateLongTime(Start));
        QCOMPARE(third.exerciseNr(), secondNr);
        QCOMPARE(third.Answered(), 2);
        QCOMPARE(third.Mistakes(), 1);
        QCOMPARE(h.view->answered, 2);
        third.SendButtonClick(select(QStringLiteral("A")));
        // Two of three right gives 66, since 200 divided by 3 is cut down rather than rounded up.
        QCOMPARE(h.exercise(secondNr), QStringLiteral("3|1|66|1"));
    }
};

QTEST_GUILESS_MAIN(TestNoFeedback)
#include "test_nofeedback.moc"
