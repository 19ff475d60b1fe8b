/*
 * Drives whole quizzes through the window that opens when the main window's Nofeedback1 option is
 * checked, using the Desk fixture to write questionnaires and start them. The first test answers a
 * three-question set by letter keys, mouse clicks and typing. It checks which controls each
 * question kind shows, that no message box comes between answers, and what the finished exercise
 * writes to the database. The second test shows that the option is read at each loading: a window
 * opened afterwards follows the new setting, and the window before it closes.
 */
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>

#include "QuizDesk.h"
#include "base/core/Clock.h"
#include "base/core/InterfaceTexts.h"
#include "base/core/ScriptedPrompter.h"
#include "common/QuizFixture.h"
#include "quiz/core/QuizEngine.h"
#include "quiz/ui/TDInputForm.h"
#include "quiz/ui/TQuizMainNoFForm.h"
#include "shell/ui/ChildWindowArea.h"
#include "shell/ui/TQuizForm.h"

using namespace examora;
using namespace examora::quiz;
using base::Button;
using quiztest::Desk;
using quiztest::Question;
using quiztest::Start;
using quiztest::typePlayer;

namespace {

// Three questions: a single choice with key "0", a multiple choice with key "02" and a typed
// answer. The tests below choose their actions by the opening words of the shown question, so they
// do not rely on the order.
QList<Question> planets()
{
    return {Question::choice("Which planet is the largest?", {"Jupiter", "Mars", "Venus"}, "0")
                .withAnswerText("It has 95 known moons."),
            Question::choice("Which of these are gas giants?", {"Jupiter", "Mars", "Saturn", "Venus"}, "02"),
            Question::typed("Which planet is called the red planet?", {"Mars"})};
}

QPushButton *button(QWidget *w, const QString &name)
{
    return w->findChild<QPushButton *>(name);
}

} // namespace

class TestQuizMainNoFForm : public QObject
{
    Q_OBJECT

private slots:
    void answersEachQuestionOnceWithTogglesAndKeys()
    {
        Desk desk;
        desk.main->Nofeedback1()->setChecked(true);
        QPointer<TQuizMainForm> form = desk.startQuiz(desk.folder.write("Planets.qze", planets()));
        QVERIFY(form);
        QVERIFY(qobject_cast<TQuizMainNoFForm *>(form.data()));
        QCOMPARE(form->objectName(), QStringLiteral("QuizMainNoFForm"));
        QVERIFY(form->engine().noFeedback());
        QCOMPARE(form->findChild<QLabel *>("GelLabel")->text(), QStringLiteral("No solved"));
        QVERIFY(!form->findChild<QProgressBar *>("Gauge1")->isVisible());
        QVERIFY(!form->findChild<QLabel *>("ScoreLabel")->isVisible());
        const int boxes = int(desk.prompter.boxes.size());
        // The bottom panel's controls that take the gauge's place must not cover each other.
        const QList<QWidget *> panel =
            button(form, "SendButton")->parentWidget()->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
        // Each unordered pair is compared once, since the pointer order a < b skips a widget
        // against itself and the mirrored pair; hidden and unnamed children are left out.
        for (QWidget *a : panel)
            for (QWidget *b : panel)
                if (a < b && a->isVisibleTo(form) && b->isVisibleTo(form) && !a->objectName().isEmpty() &&
                    !b->objectName().isEmpty())
                    QVERIFY2(!a->geometry().intersects(b->geometry()),
                             qPrintable(a->objectName() + " overlaps " + b->objectName()));

        // One round per question. The branch is picked from the text in FMemo, so the order in
        // which the window shows the questions does not matter.
        for (int n = 0; n < 3; ++n) {
            const QString question = form->findChild<QTextEdit *>("FMemo")->toPlainText();
            if (question.startsWith("Which planet is the largest?")) {
                QVERIFY(button(form, "SpeedButtonA")->isVisible());
                QVERIFY(!button(form, "BitBtn1")->isVisible());
                QVERIFY(button(form, "SendButton")->isVisible());
                QVERIFY(!button(form, "OKButton")->isVisible());
                QVERIFY(!button(form, "SpeedButtonD")->isEnabled()); // no answer D
                // B is wrong. Each press toggles once, also one that passes up from a child.
                QTest::keyClick(form, Qt::Key_B);
                // Trace: B on the form checks B, B sent to SpeedButtonA passes up and unchecks it,
                // and the next B checks it again; E has no button and D is disabled, so neither
                // changes the choices.
                QTest::keyClick(button(form, "SpeedButtonA"), Qt::Key_B);
                QVERIFY(!button(form, "SpeedButtonB")->isChecked());
                QTest::keyClick(button(form, "SpeedButtonA"), Qt::Key_B);
                QTest::keyClick(form, Qt::Key_E);
                QTest::keyClick(form, Qt::Key_D);
                QVERIFY(!button(form, "SpeedButtonD")->isChecked());
                QVERIFY(button(form, "SpeedButtonB")->isChecked());
                // The screenshot is only saved when the environment variable names a folder.
                if (const QString shots = qEnvironmentVariable("EXAMORA_SCREENSHOT_DIR"); !shots.isEmpty())
                    form->grab().save(shots + QStringLiteral("/quiz-nofeedback.png"));
                QTest::mouseClick(button(form, "SendButton"), Qt::LeftButton);
            } else if (question.startsWith("Which of these")) {
                QTest::mouseClick(button(form, "SpeedButtonA"), Qt::LeftButton);
                QTest::keyClick(form, Qt::Key_C);
                QVERIFY(button(form, "SpeedButtonA")->isChecked());
                QVERIFY(button(form, "SpeedButtonC")->isChecked());
                QTest::mouseClick(button(form, "SendButton"), Qt::LeftButton);
            } else {
                // The typed question hides SendButton and the choice buttons; Return in the field
                // submits the answer.
                auto *edit = form->findChild<QLineEdit *>("AntwortEdit");
                QVERIFY(edit->isVisible());
                QVERIFY(!button(form, "SendButton")->isVisible());
                QVERIFY(!button(form, "SpeedButtonA")->isVisible());
                // The letters still reach the field.
                QTest::keyClicks(edit, "Mars");
                QCOMPARE(edit->text(), QStringLiteral("Mars"));
                QTest::keyClick(edit, Qt::Key_Return);
            }
            // Only checked after the first two answers, since the third ends the quiz. No box was
            // added, Anzahl counts answered questions (1, then 2), and every toggle starts the
            // next question unchecked.
            if (n < 2) {
                QCOMPARE(desk.prompter.boxes.size(), boxes);
                QCOMPARE(form->findChild<QLabel *>("Anzahl")->text(), QString::number(n + 1));
                for (const char *name : {"SpeedButtonA", "SpeedButtonB", "SpeedButtonC", "SpeedButtonD"})
                    QVERIFY(!button(form, name)->isChecked());
            }
        }
        // QTRY_VERIFY waits until the QPointer is null, that is until the finished window has been
        // deleted.
        QTRY_VERIFY(!form);
        quiztest::Records records(desk.folder.databaseFile());
        // This row comes from the first question answered wrong and the other two right; 66 is 2
        // of 3 as a whole percent rounded down.
        QCOMPARE(records.value("SELECT A, F, Score, fertig FROM Dat"), QStringLiteral("3|1|66|1"));
        QVERIFY(desk.prompter.unexpected.isEmpty());
    }

    // Each row loads once with the option set one way and then once with it set the other way.
    void theOptionDecidesTheKindOfWindowAtLoading_data()
    {
        QTest::addColumn<bool>("noFeedbackFirst");
        QTest::newRow("feedback, then no feedback") << false;
        QTest::newRow("no feedback, then feedback") << true;
    }
    void theOptionDecidesTheKindOfWindowAtLoading()
    {
        QFETCH(bool, noFeedbackFirst);
        Desk desk;
        desk.main->Nofeedback1()->setChecked(noFeedbackFirst);
        QPointer<TQuizMainForm> first = desk.startQuiz(desk.folder.write("One.qze", planets()));
        QVERIFY(first);
        QCOMPARE(first->engine().noFeedback(), noFeedbackFirst);

        // The option flips before the second loading, and ToolButton1 then takes the queued file
        // and player dialog from the prompter.
        desk.main->Nofeedback1()->setChecked(!noFeedbackFirst);
        desk.prompter.files.enqueue(desk.folder.write("Two.qze", planets()));
        desk.prompter.dialogs.enqueue(typePlayer("Anna", "17"));
        QTest::mouseClick(first->findChild<QToolButton *>("ToolButton1"), Qt::LeftButton);
        // Loading the second questionnaire closes the first window, leaving exactly one quiz
        // window, with the flipped option and a running clock.
        QTRY_VERIFY(!first);
        const QList<TQuizMainForm *> forms = desk.quizWindows();
        QCOMPARE(forms.size(), 1);
        QCOMPARE(forms.first()->engine().noFeedback(), !noFeedbackFirst);
        QCOMPARE(forms.first()->engine().QuizFileName(), QStringLiteral("Two.qze"));
        QVERIFY(forms.first()->engine().clockRunning());
    }
};

QTEST_MAIN(TestQuizMainNoFForm)
#include "test_quizmainnofform.moc"
