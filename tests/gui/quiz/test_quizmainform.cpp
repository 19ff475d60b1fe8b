/*
 * Qt Test suite that drives the quiz window, its player dialog and its repetition dialog with real
 * key, mouse and enter events, then checks what the learner would see and what lands in the
 * records. Most tests build a quiztest::Desk, write a questionnaire into its folder, start a quiz
 * through the main window's Quizbeginnen action, and then read widgets by object name, the
 * prompter's queues (boxes, file requests, dialogs, unexpected calls) and rows of the database.
 * File names, dialog hooks and box answers are enqueued before the action that consumes them,
 * because the prompter hands them out in that order as the program asks. The helpers above the
 * test class build the shared questionnaire, find widgets, send a hand-made drag and compare the
 * screen with a window's own drawing. Tests that replace the global clock put it back with a scope
 * guard.
 */
#include <cmath>
#include <functional>
#include <limits>
#include <memory>

#include <QAbstractItemView>
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QEnterEvent>
#include <QFrame>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QStatusBar>
#include <QTest>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>

#include "QuizDesk.h"
#include "TestPaths.h"
#include "base/core/Clock.h"
#include "base/core/InterfaceTexts.h"
#include "base/core/ScriptedPrompter.h"
#include "common/QuizFixture.h"
#include "common/WindowChecks.h"
#include "quiz/core/QuizEngine.h"
#include "quiz/core/QuizTexts.h"
#include "quiz/core/StandaloneServices.h"
#include "quiz/ui/TAuswahlForm.h"
#include "quiz/ui/TDInputForm.h"
#include "quiz/ui/TQuizMainForm.h"
#include "richtext/ui/DocumentViewer.h"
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

// Three questions used by most tests: a single choice whose key "0" marks Jupiter; a multiple
// choice whose key "02" marks Jupiter and Saturn, the first and third answers; and a typed
// question. Only the first has answer text and a hint, so clickThroughAQuiz finds the hint button
// enabled on it and disabled on the second. Tests never rely on the order in which the window asks
// them; they branch on the question text.
QList<Question> planets()
{
    // The answer text follows "Correct! " in the box shown after a right answer, as
    // clickThroughAQuiz checks.
    return {Question::choice("Which planet is the largest?", {"Jupiter", "Mars", "Venus"}, "0")
                .withAnswerText("It has 95 known moons.")
                .withHint("Named after a god."),
            Question::choice("Which of these are gas giants?", {"Jupiter", "Mars", "Saturn", "Venus"}, "02"),
            Question::typed("Which planet is called the red planet?", {"Mars"})};
}

// Recursive lookup by object name; findChild gives null when no child has the name and callers use
// the result directly, so each name passed must be one the form holds.
QPushButton *button(QWidget *w, const char *name)
{
    return w->findChild<QPushButton *>(QLatin1String(name));
}

QString shownQuestion(TQuizMainForm *form)
{
    // The question stands in the FMemo text edit; tests match its plain text with startsWith to
    // learn which question is up.
    return form->findChild<QTextEdit *>("FMemo")->toPlainText();
}

/** A drag as the hand does it: the pointer comes to `from`, presses, moves with the button down and lets go. */
void dragWithTheMouse(QWidget *w, QPoint from, QPoint to)
{
    // Each event carries the local point and its global position, and sendEvent delivers it at
    // once, so the whole drag is over when the function returns without any event loop running.
    const auto send = [w](QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons) {
        QMouseEvent event(type, at, w->mapToGlobal(at), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(w, &event);
    };
    // A move with no button held comes first, so the widget sees the pointer over the grip before
    // the press.
    send(QEvent::MouseMove, from, Qt::NoButton, Qt::NoButton);
    send(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    // One step halfway, then the end point: the widget gets more than one move while the button is
    // down.
    send(QEvent::MouseMove, (from + to) / 2, Qt::NoButton, Qt::LeftButton);
    send(QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
    // The release names the left button as the one let go, with no buttons left held.
    send(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
}

/** A scripted learner who looks at the screen whenever the program asks something. */
class LookingPrompter : public base::ScriptedPrompter
{
public:
    // Called with what the program is asking just before the scripted answer is given: "open
    // dialog" for a file request, the message text for a box, the dialog's object name for a
    // dialog. Left empty, the prompter answers exactly as its base does.
    std::function<void(const QString &asked)> look;

    std::optional<QString> openFile(const base::FileRequest &request) override
    {
        if (look)
            look(QStringLiteral("open dialog"));
        return ScriptedPrompter::openFile(request);
    }
    Button message(base::BoxKind kind, const QString &text, base::Buttons buttons, const QString &caption) override
    {
        if (look)
            look(text);
        return ScriptedPrompter::message(kind, text, buttons, caption);
    }
    // The look comes before the base class runs the scripted hook, so the screen is seen as the
    // program left it at the moment of asking.
    int execDialog(QObject *dialog) override
    {
        if (look)
            look(dialog->objectName());
        return ScriptedPrompter::execDialog(dialog);
    }
};

/**
 * What is wrong with a quiz window as it stands on the screen while a dialog of its opening is up:
 * parts not drawn (what the main window's surface holds there against the window drawn whole), texts
 * in a window that has no question yet, answer buttons to be clicked.
 */
QStringList halfMade(shell::TQuizForm &main, TQuizMainForm *form, bool titled)
{
    // A real dialog runs its own event loop before anyone sees it: what is due to be drawn is drawn.
    QCoreApplication::processEvents();
    // Each entry is one finding in words; an empty list means the window looked whole and empty.
    QStringList problems;
    QWidget *frame = form->parentWidget();
    // What the window system actually shows of the main window, converted to RGB32 so its pixels
    // compare channel by channel with the grab below.
    const QImage screen = main.screen()->grabWindow(main.winId()).toImage().convertToFormat(QImage::Format_RGB32);
    // The frame around the form as Qt draws it whole, the picture the screen should hold at its
    // place.
    const QImage whole = frame->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // Offset of the frame inside the main window, used to find each frame pixel in the screen
    // grab.
    const QPoint at = frame->mapTo(&main, QPoint(0, 0));
    int undrawn = 0;
    for (int y = 0; y < whole.height(); ++y)
        for (int x = 0; x < whole.width(); ++x) {
            const QRgb a = whole.pixel(x, y);
            const QRgb b = screen.pixel(at.x() + x, at.y() + y);
            // A pixel counts as not drawn when its red, green and blue differences add up to more
            // than 60, so small shading differences pass.
            if (qAbs(qRed(a) - qRed(b)) + qAbs(qGreen(a) - qGreen(b)) + qAbs(qBlue(a) - qBlue(b)) > 60)
                ++undrawn;
        }
    // More than one pixel in 200 differing is a finding: for a 400 by 300 frame, 120000 pixels,
    // that means more than 600.
    if (undrawn > whole.width() * whole.height() / 200)
        problems << QStringLiteral("%1 of %2 pixels not drawn").arg(undrawn).arg(whole.width() * whole.height());
    // A window with no question yet shows neither the question nor the count line.
    QStringList empty{"FMemo", "Label1"};
    // While the file dialog is up no questionnaire has been read, so the theme and author labels
    // must be empty as well; at later prompts they may hold its title.
    if (!titled)
        empty << "ThemaLabel"
              << "AutorLabel";
    for (const QString &name : empty)
        if (inkPixels(form->findChild<QWidget *>(name)) > 0)
            problems << name + QStringLiteral(" shows text");
    // Answer buttons BitBtn1 to BitBtn4 must be disabled until a question is shown.
    for (int i = 1; i <= 4; ++i)
        if (QPushButton *b = button(form, qPrintable(QStringLiteral("BitBtn%1").arg(i))); b->isEnabled())
            problems << b->objectName() + QStringLiteral(" can be clicked");
    return problems;
}

} // namespace

// Each private slot is one test; a slot ending in _data fills the rows of the test of the same
// name, which then runs once per row.
class TestQuizMainForm : public QObject
{
    Q_OBJECT

private slots:
    void recordsThatCannotBeUsedAreSaidOnceAndTheWindowGoes()
    {
        // Nothing of a quiz could be kept: one message, no questionnaire asked for, no empty window left.
        Desk desk;
        const QString file = desk.folder.write("Planets.qze", planets());
        // A directory takes the path where the database file would be, so the records cannot be
        // opened, which is the case under test.
        QVERIFY(QDir().mkpath(desk.folder.path() + "Tallyrix/Tallyrix.sqlite"));
        desk.prompter.files.enqueue(file);
        // The start runs to its end inside trigger: by the next line the error box has already
        // been shown and answered.
        desk.main->Quizbeginnen()->trigger();
        QCOMPARE(desk.prompter.boxes.size(), 1);
        QCOMPARE(desk.prompter.boxes.first().kind, base::BoxKind::Error);
        // No file request means the open dialog was never asked for; the enqueued file is still
        // waiting, which is why the queue is cleared below.
        QVERIFY(desk.prompter.fileRequests.isEmpty());
        // The window leaves through the event loop, so the check retries until it is gone.
        QTRY_VERIFY(desk.quizWindows().isEmpty());
        // The directory must go before the second start, or the records would stay unusable.
        QVERIFY(QDir().rmdir(desk.folder.path() + "Tallyrix/Tallyrix.sqlite"));
        desk.prompter.files.clear();
        // With usable records the next quiz runs.
        QVERIFY(desk.startQuiz(file));
    }

    void clickThroughAQuiz()
    {
        Desk desk;
        const QString file = desk.folder.write("Planets.qze", planets());
        QVERIFY(desk.main->Quizbeginnen()->isEnabled());
        QPointer<TQuizMainForm> form = desk.startQuiz(file);
        QVERIFY(form);
        QCOMPARE(form->objectName(), QStringLiteral("QuizMainForm"));
        // The title joins the file name, the player key (name, comma, ID) and the program name;
        // startQuiz answers the player dialog as Anna with ID 17 unless given other values.
        QCOMPARE(form->windowTitle(), QStringLiteral("Planets.qze - Anna,17 - Examora"));
        QCOMPARE(desk.prompter.fileRequests.size(), 1);
        // The open dialog starts in the folder's Quiz Files directory.
        QCOMPARE(desk.prompter.fileRequests.first().folder, desk.folder.path() + "Quiz Files");
        QCOMPARE(form->findChild<QLabel *>("ThemaLabel")->text(), QStringLiteral("Planets"));
        QCOMPARE(form->findChild<QLabel *>("Label1")->text(),
                 QStringLiteral("Please solve the following problems! There are:  3"));
        QVERIFY(form->Timer1()->isActive());
        QVERIFY(form->findChild<QToolButton *>("ToolButton4")->isEnabled());

        // Three rounds, one per question, in whatever order the window asks them.
        for (int n = 0; n < 3; ++n) {
            const QString question = shownQuestion(form);
            if (question.startsWith("Which planet is the largest?")) {
                QVERIFY(button(form, "BitBtn1")->isVisible());
                QVERIFY(!form->findChild<QLineEdit *>("AntwortEdit")->isVisible());
                // The first question has three answers, so the fourth button stays disabled;
                // BitBtn5 is enabled because this question has a hint.
                QVERIFY(!button(form, "BitBtn4")->isEnabled()); // no answer D
                QVERIFY(button(form, "BitBtn5")->isEnabled());
                // A wrong pick is marked on its button with a red X and the question stays up; the
                // right pick then ends it, and the wrong button's label goes back to its
                // accelerator text.
                QTest::mouseClick(button(form, "BitBtn2"), Qt::LeftButton);
                QCOMPARE(button(form, "BitBtn2")->text(), QStringLiteral("X"));
                QCOMPARE(button(form, "BitBtn2")->palette().color(QPalette::ButtonText), QColor(255, 0, 0));
                QTest::mouseClick(button(form, "BitBtn1"), Qt::LeftButton);
                QCOMPARE(desk.boxTexts().last(), QStringLiteral("Correct! It has 95 known moons."));
                QCOMPARE(button(form, "BitBtn2")->text(), QStringLiteral("&B"));
            } else if (question.startsWith("Which of these")) {
                // No hint on this question, so the hint button is disabled.
                QVERIFY(!button(form, "BitBtn5")->isEnabled());
                // Saturn, one of the two right answers, is marked OK in green; picking Jupiter
                // then completes the right pair.
                QTest::mouseClick(button(form, "BitBtn3"), Qt::LeftButton);
                QCOMPARE(button(form, "BitBtn3")->text(), QStringLiteral("OK"));
                QCOMPARE(button(form, "BitBtn3")->palette().color(QPalette::ButtonText), QColor(0, 128, 0));
                QTest::mouseClick(button(form, "BitBtn1"), Qt::LeftButton);
            } else {
                // A typed question hides the answer buttons and shows the edit with its OK button;
                // Return in the edit sends the answer.
                auto *edit = form->findChild<QLineEdit *>("AntwortEdit");
                QVERIFY(edit->isVisible());
                QVERIFY(!button(form, "BitBtn1")->isVisible());
                QVERIFY(button(form, "OKButton")->isVisible());
                QTest::keyClicks(edit, "Mars");
                QTest::keyClick(edit, Qt::Key_Return);
            }
            // Anzahl shows how many questions have been answered, 1 after the first round and 2
            // after the second.
            if (n < 2)
                QCOMPARE(form->findChild<QLabel *>("Anzahl")->text(), QString::number(n + 1));
        }
        // The finish shows the results table of the questionnaire.
        QCOMPARE(desk.resultsShown, QStringList{"Planets.qze"});
        // Closed by its own handler: freed once that handler has returned.
        QTRY_VERIFY(!form);
        // No subwindow is left once the form is gone.
        QVERIFY(desk.main->childArea()->subWindowList().isEmpty());
        quiztest::Records records(desk.folder.databaseFile());
        // Three answered with one mistake gives the score 66, two right of three in whole percent,
        // and the exercise is marked finished.
        QCOMPARE(records.value("SELECT A, F, Score, fertig FROM Dat"), QStringLiteral("3|1|66|1"));
        // No prompt came that the script had not planned for.
        QVERIFY(desk.prompter.unexpected.isEmpty());
    }

    // Rows give questions answered, the mistakes among them and the gauge colour expected. Going
    // by the row names, the share right is (answered minus mistakes) over answered: green from
    // 80%, yellow from 50%, red below. For example 5 and 1 is 80%, green; 3 and 1 is 67%, yellow;
    // 2 and 1 is exactly 50%, yellow; 20 and 11 is 45%, red.
    void gaugeColours_data()
    {
        QTest::addColumn<int>("answered");
        QTest::addColumn<int>("mistakes");
        QTest::addColumn<QString>("colour");
        QTest::newRow("green, all right") << 5 << 0 << "#008000";
        QTest::newRow("green from 80") << 5 << 1 << "#008000";
        QTest::newRow("yellow from 50") << 3 << 1 << "#ffff00";
        QTest::newRow("yellow at 50") << 2 << 1 << "#ffff00";
        QTest::newRow("red below 50") << 3 << 2 << "#ff0000";
        QTest::newRow("red, bar just under the text") << 20 << 11 << "#ff0000";
        QTest::newRow("red, all wrong") << 2 << 2 << "#ff0000";
    }
    void gaugeColours()
    {
        QFETCH(int, answered);
        QFETCH(int, mistakes);
        QFETCH(QString, colour);
        quiztest::QuizFolder folder;
        StandaloneServices services;
        // The form needs no questionnaire for showGauge to be tested; the gauge is fed directly.
        TQuizMainForm form(services);
        form.showGauge(Gauge::of(answered, mistakes));
        auto *gauge = form.findChild<QProgressBar *>("Gauge1");
        QCOMPARE(gauge->value(), Gauge::of(answered, mistakes).value);
        // The colour is read from the bar's style sheet; a failure prints the whole sheet.
        QVERIFY2(gauge->styleSheet().contains("background-color: " + colour), qPrintable(gauge->styleSheet()));

        // The percentage reads well on whatever lies under it, the bar or the empty groove: in every
        // column of the text, its strongest pixel stands out from the colour under it by 4.5:1 at least.
        const QImage bar = gauge->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QFontMetrics metrics(gauge->font());
        const int textWidth = metrics.horizontalAdvance(gauge->text());
        // The text is taken as centred in the bar, so its box starts half the spare width and half
        // the spare height in.
        const int left = (gauge->width() - textWidth) / 2;
        const int top = (gauge->height() - metrics.height()) / 2;
        QHash<QRgb, double> strongest; // by the colour under the text
        QHash<QRgb, int> columns;
        for (int x = left; x < left + textWidth; ++x) {
            // Row 2 is taken as the colour under the text in this column: the filled chunk where
            // the bar reaches, the groove beyond it.
            const QRgb under = bar.pixel(x, 2);
            ++columns[under];
            // For each background colour, keep the highest contrast any text pixel in its columns
            // reaches against it.
            for (int y = top; y < top + metrics.height(); ++y)
                strongest[under] = qMax(strongest.value(under), contrastRatio(bar.pixel(x, y), under));
        }
        // Only backgrounds under at least 4 text columns are judged, so a stray column where the
        // bar's end meets the text does not decide the result.
        for (auto it = columns.cbegin(); it != columns.cend(); ++it)
            if (it.value() >= 4)
                QVERIFY2(strongest.value(it.key()) >= 4.5, qPrintable(QStringLiteral("\"%1\" on %2: %3:1")
                                                                          .arg(gauge->text(), QColor(it.key()).name())
                                                                          .arg(strongest.value(it.key()), 0, 'f', 2)));
    }

    // The player's key is name, comma, ID. The ID field is filled, here with Bert's 5, only when a
    // name is taken from the list with AUTO ID on; a typed name, even a listed one, leaves the ID
    // empty.
    void playerDialogFillsTheIdOnlyWhenANameIsPicked_data()
    {
        QTest::addColumn<bool>("autoId");
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("key");
        QTest::newRow("picked with the arrow keys") << true << "arrows"
                                                    << "Bert,5";
        QTest::newRow("picked in the list") << true << "list"
                                            << "Bert,5";
        QTest::newRow("picked, then Return") << true << "arrows Return"
                                             << "Bert,5";
        QTest::newRow("picked, AUTO ID off") << false << "arrows"
                                             << "Bert,";
        QTest::newRow("typed") << true << "typed"
                               << "Bert,";
        QTest::newRow("typed, then Return") << true << "typed Return"
                                            << "Bert,";
        QTest::newRow("typed, then Tab and Return") << true << "typed Tab Return"
                                                    << "Bert,";
    }
    void playerDialogFillsTheIdOnlyWhenANameIsPicked()
    {
        QFETCH(bool, autoId);
        QFETCH(QString, how);
        QFETCH(QString, key);
        quiztest::QuizFolder folder;
        StandaloneServices services;
        services.options.autoIdNo = autoId;
        TDInputForm dialog(services);
        // Two listed learners, Anna with 17 and Bert with 5; the box starts with the text XXX.
        dialog.setup("Player", "What´s your name?", "XXX", {{"Anna", "17"}, {"Bert", "5"}}, "", "ID Number?");
        dialog.show();
        dialog.activateWindow();
        // Key clicks below go to the focus widget, which needs the dialog to be the active window.
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Player"));
        QCOMPARE(dialog.ComboBox1()->currentText(), QStringLiteral("XXX"));
        QCOMPARE(dialog.Label1()->text(), QStringLiteral("What´s your name?"));
        QCOMPARE(dialog.Label2()->text(), QStringLiteral("ID Number?"));
        QVERIFY(dialog.OK()->isDefault());
        // Everything goes where the keyboard's focus is, as the learner types.
        const auto press = [](Qt::Key k) { QTest::keyClick(QApplication::focusWidget(), k); };
        QCOMPARE(QApplication::focusWidget(), dialog.ComboBox1());
        const QStringList steps = how.split(u' ');
        if (steps.first() == "arrows") {
            // Two Down presses from XXX land on the second entry, Bert, as the check after the
            // branches confirms.
            press(Qt::Key_Down);
            press(Qt::Key_Down);
        } else if (steps.first() == "list") {
            // The popup list path: row 1 is Bert, and Return there takes it and closes the list.
            dialog.ComboBox1()->showPopup();
            QAbstractItemView *list = dialog.ComboBox1()->view();
            QTRY_VERIFY(list->isVisible());
            list->setCurrentIndex(list->model()->index(1, 0));
            QTest::keyClick(list, Qt::Key_Return);
            QTRY_VERIFY(!list->isVisible());
        } else {
            // The name is typed letter by letter into the focused combo box.
            QTest::keyClicks(QApplication::focusWidget(), "Bert");
        }
        QCOMPARE(dialog.ComboBox1()->currentText(), QStringLiteral("Bert"));
        // Any steps after the first are Tab or Return, each sent wherever the focus stands at that
        // moment; Tab moves the focus off the combo box before Return.
        for (const QString &step : steps.mid(1))
            press(step == "Tab" ? Qt::Key_Tab : Qt::Key_Return);
        // Return reaches the default OK button and closes the dialog.
        if (steps.last() == "Return")
            QVERIFY(!dialog.isVisible());
        // The learner may still change the ID; whatever the fields hold is the key.
        QCOMPARE(dialog.playerKey(), key);
        // Closing by reject leaves the fields as they are, so the key reads the same.
        dialog.reject();
        QCOMPARE(dialog.playerKey(), key);
    }

    void typingAKnownNameIsAnotherLearner()
    {
        // "Wes" with ID 5 left an exercise unfinished; a learner who types "Wes" is not Wes 5.
        Desk desk;
        const QString file = desk.folder.write("Two.qze", planets());
        // Wes with ID 5 starts and leaves through ToolButton6 with the exercise unfinished.
        QPointer<TQuizMainForm> first = desk.startQuiz(file, "Wes", "5");
        QVERIFY(first);
        QTest::mouseClick(first->findChild<QToolButton *>("ToolButton6"), Qt::LeftButton);
        QTRY_VERIFY(!first);
        const int boxes = int(desk.prompter.boxes.size());

        desk.prompter.files.enqueue(file);
        // The second learner types Wes and presses Return, so the ID field stays empty.
        desk.prompter.dialogs.enqueue(quiztest::typePlayerAtKeyboard("Wes", {Qt::Key_Return}));
        desk.main->Quizbeginnen()->trigger();
        QCOMPARE(desk.quizWindows().size(), 1);
        TQuizMainForm *form = desk.quizWindows().first();
        // The key Wes with its empty ID shows in the title.
        QCOMPARE(form->windowTitle(), QStringLiteral("Two.qze - Wes, - Examora"));
        // No box beyond those of the first run: the unfinished exercise of Wes 5 is not offered to
        // this learner.
        QVERIFY2(desk.prompter.boxes.size() == boxes, qPrintable(desk.boxTexts().join("; ")));
        quiztest::Records records(desk.folder.databaseFile());
        // Both learners are kept as separate names, in the order they came.
        QCOMPARE(records.rows("SELECT Name FROM Namen ORDER BY NameNr"), (QStringList{"Wes,5", "Wes,"}));
        QVERIFY(desk.prompter.unexpected.isEmpty());
    }

    void quizWindowsHaveAFixedBorder_data()
    {
        QTest::addColumn<bool>("noFeedback");
        QTest::newRow("with feedback") << false;
        QTest::newRow("without feedback") << true;
    }
    void quizWindowsHaveAFixedBorder()
    {
        // Minimised, maximised and restored, but never resized by dragging its border.
        QFETCH(bool, noFeedback);
        Desk desk;
        desk.main->resize(1000, 800);
        desk.main->Nofeedback1()->setChecked(noFeedback);
        QPointer<TQuizMainForm> form = desk.startQuiz(desk.folder.write("Fixed.qze", planets()));
        QVERIFY(form);
        auto *frame = qobject_cast<QMdiSubWindow *>(form->parentWidget());
        QVERIFY(frame);
        QVERIFY(frame->isVisible());
        QCOMPARE(desk.main->childArea()->activeSubWindow(), frame);
        const QSize size = frame->size();
        // Three grips two pixels inside the frame: the bottom-right corner, the middle of the
        // right edge and the middle of the bottom edge, each dragged 120 right and 80 down.
        for (const QPoint &grip :
             {QPoint(size.width() - 2, size.height() - 2), QPoint(size.width() - 2, size.height() / 2),
              QPoint(size.width() / 2, size.height() - 2)}) {
            dragWithTheMouse(frame, grip, grip + QPoint(120, 80));
            // After each drag the frame keeps its size exactly.
            QCOMPARE(frame->size(), size);
        }
        frame->showMaximized();
        QVERIFY(frame->isMaximized());
        // Maximised, the frame fills the MDI area's viewport; the geometry may settle later, so
        // the check retries.
        QTRY_COMPARE(frame->size(), desk.main->childArea()->viewport()->size());
        frame->showMinimized();
        QVERIFY(frame->isMinimized());
        frame->showNormal();
        // Restored from minimised, it comes back to the size it had before.
        QTRY_COMPARE(frame->size(), size);
    }

    void everyControlHasAName_data()
    {
        QTest::addColumn<bool>("noFeedback");
        QTest::newRow("with feedback") << false;
        QTest::newRow("without feedback") << true;
    }
    void everyControlHasAName()
    {
        // What a screen reader announces: no control that takes the focus may be nameless.
        QFETCH(bool, noFeedback);
        Desk desk;
        desk.main->Nofeedback1()->setChecked(noFeedback);
        desk.main->Allowskip1()->setChecked(true);
        const QString file = desk.folder.write(
            "Named.qze",
            QList<Question>{Question::choice("Which planets have rings?", {"Saturn", "Mars", "Uranus", "Venus"}, "02")
                                .withOrder("C")
                                .withHint("Look outwards."),
                            Question::typed("Which planet is red?", {"Mars"})});
        QStringList playerDialog;
        // The hook shows the player dialog so its controls are inspected as laid out, then answers
        // it as typePlayer does.
        desk.prompter.dialogs.enqueue([&](QObject *d) {
            auto *dialog = qobject_cast<QDialog *>(d);
            dialog->show();
            playerDialog = controlsWithoutName(dialog);
            return typePlayer("Anna", "17")(d);
        });
        desk.prompter.files.enqueue(file);
        desk.main->Quizbeginnen()->trigger();
        QVERIFY2(playerDialog.isEmpty(), qPrintable(playerDialog.join(", ")));
        TQuizMainForm *form = desk.quizWindows().value(0);
        QVERIFY(form);

        QCOMPARE(shownQuestion(form), QStringLiteral("Which planets have rings?"));
        QStringList unnamed = controlsWithoutName(form);
        QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(", ")));
        // The four answer views are announced as Answer A to Answer D, by position.
        for (int i = 0; i < 4; ++i) {
            auto *view = form->findChild<QTextEdit *>(QStringLiteral("Memo%1").arg(i + 1));
            QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(view);
            QVERIFY(iface);
            QCOMPARE(iface->text(QAccessible::Name), QStringLiteral("Answer ") + QChar(u'A' + i));
        }
        // The question view is announced as Question.
        QCOMPARE(QAccessible::queryAccessibleInterface(form->findChild<QTextEdit *>("FMemo"))->text(QAccessible::Name),
                 QStringLiteral("Question"));

        // The typed question: its field and buttons.
        if (noFeedback) {
            // Without feedback the two right answers, A and C for key "02", are chosen with
            // SpeedButtonA and SpeedButtonC and sent together; with feedback, clicking BitBtn1 and
            // BitBtn3 is enough to move on.
            QTest::mouseClick(button(form, "SpeedButtonA"), Qt::LeftButton);
            QTest::mouseClick(button(form, "SpeedButtonC"), Qt::LeftButton);
            QTest::mouseClick(button(form, "SendButton"), Qt::LeftButton);
        } else {
            QTest::mouseClick(button(form, "BitBtn1"), Qt::LeftButton);
            QTest::mouseClick(button(form, "BitBtn3"), Qt::LeftButton);
        }
        QCOMPARE(shownQuestion(form), QStringLiteral("Which planet is red?"));
        QVERIFY(form->findChild<QLineEdit *>("AntwortEdit")->isVisible());
        // The controls are checked again now that the typed question shows its edit.
        unnamed = controlsWithoutName(form);
        QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(", ")));
    }

    // One exercise, DatNr 7 with 3 mistakes, fills the list whose controls are checked.
    void repetitionDialogControlsHaveNames()
    {
        TAuswahlForm dialog;
        dialog.setExercises({{7, 3, QDateTime(QDate(2025, 2, 3), QTime(10, 5))}});
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        const QStringList unnamed = controlsWithoutName(&dialog);
        QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(", ")));
    }

    // Rows pair a way of leaving the dialog with the choice it must leave: picking a listed
    // exercise gives Exercise and its DatNr, All gives All, and every other way gives NewExercise
    // with DatNr 0.
    void repetitionDialog_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("kind");
        QTest::addColumn<qint64>("datNr");
        using Kind = RepetitionChoice::Kind;
        QTest::newRow("pick and OK") << "pick" << int(Kind::Exercise) << qint64(12);
        QTest::newRow("pick the new exercise and OK") << "pick new" << int(Kind::NewExercise) << qint64(0);
        QTest::newRow("OK without a pick") << "ok" << int(Kind::NewExercise) << qint64(0);
        QTest::newRow("Cancel") << "cancel" << int(Kind::NewExercise) << qint64(0);
        QTest::newRow("Escape") << "escape" << int(Kind::NewExercise) << qint64(0);
        QTest::newRow("close box") << "close" << int(Kind::NewExercise) << qint64(0);
        QTest::newRow("All") << "all" << int(Kind::All) << qint64(0);
    }
    void repetitionDialog()
    {
        QFETCH(QString, action);
        QFETCH(int, kind);
        QFETCH(qint64, datNr);
        // The clock is fixed at Start so the row of the exercise about to begin has a known date.
        base::FixedClock clock(Start);
        base::Clock::setInstance(&clock);
        // The guard runs even when a check fails and returns early, so later tests get the real
        // clock back.
        const auto restoreClock = qScopeGuard([] { base::Clock::setInstance(nullptr); });
        TAuswahlForm dialog;
        // Entries are DatNr, mistakes and date: exercise 7 with 3 mistakes and exercise 12 with 1.
        dialog.setExercises(
            {{7, 3, QDateTime(QDate(2025, 2, 3), QTime(10, 5))}, {12, 1, QDateTime(QDate(2025, 3, 1), QTime(14, 45))}});
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Choice"));
        QCOMPARE(dialog.FehlerLabel()->text(), QStringLiteral("Number of mistakes"));
        QCOMPARE(dialog.DatumLabel()->text(), QStringLiteral("Date"));
        QCOMPARE(dialog.Cancel()->toolTip(), QStringLiteral("Begin with new Questionnaire"));
        // Dates are formatted with the system locale, so the expected text is built the same way.
        QCOMPARE(dialog.DBLookupComboBox1()->itemText(1),
                 QLocale::system().toString(QDateTime(QDate(2025, 3, 1), QTime(14, 45)), "ddd dd. MMM yyyy, hh:mm"));
        // Column 0 of the list holds the mistakes.
        QCOMPARE(dialog.DBLookupComboBox1()->model()->index(0, 0).data().toString(), QStringLiteral("3"));
        // The exercise about to begin is listed last: no mistakes, nothing solved, dated now.
        QCOMPARE(dialog.DBLookupComboBox1()->count(), 3);
        QCOMPARE(dialog.DBLookupComboBox1()->model()->index(2, 0).data().toString(), QStringLiteral("0"));
        QCOMPARE(dialog.DBLookupComboBox1()->itemText(2), exerciseDate(Start));
        if (action.startsWith("pick")) {
            // From no selection, two Down presses reach row 1, exercise 12; three reach row 2, the
            // new exercise.
            for (int i = action == "pick" ? 2 : 3; i > 0; --i)
                QTest::keyClick(dialog.DBLookupComboBox1(), Qt::Key_Down);
            QTest::mouseClick(dialog.OK(), Qt::LeftButton);
        } else if (action == "ok") {
            QTest::mouseClick(dialog.OK(), Qt::LeftButton);
        } else if (action == "cancel") {
            QTest::mouseClick(dialog.Cancel(), Qt::LeftButton);
        } else if (action == "escape") {
            QTest::keyClick(&dialog, Qt::Key_Escape);
        } else if (action == "close") {
            dialog.close();
        } else {
            QTest::mouseClick(dialog.AllButton(), Qt::LeftButton);
        }
        QVERIFY(!dialog.isVisible());
        // The kind is compared as an int because the data rows carry it as one.
        QCOMPARE(int(dialog.choice().kind), kind);
        QCOMPARE(dialog.choice().DatNr, datNr);
    }

    void repetitionListLinesUpUnderItsHeadings()
    {
        TAuswahlForm dialog;
        // Thirteen mistakes give a two-digit number the mistakes column must fit.
        dialog.setExercises({{7, 13, QDateTime(QDate(2025, 2, 3), QTime(10, 5))},
                             {12, 1, QDateTime(QDate(2025, 12, 24), QTime(14, 45))}});
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QComboBox *box = dialog.DBLookupComboBox1();
        const int mistakesHeading = dialog.FehlerLabel()->mapToGlobal(QPoint(0, 0)).x();
        const int dateHeading = dialog.DatumLabel()->mapToGlobal(QPoint(0, 0)).x();
        // The headings stand apart: the date heading starts past the end of the mistakes heading.
        QVERIFY(dateHeading > mistakesHeading + dialog.FehlerLabel()->sizeHint().width());

        // The list: each column starts under its heading, wide enough for what it holds.
        box->showPopup();
        auto *list = qobject_cast<QTreeView *>(box->view());
        QVERIFY(list);
        QTRY_VERIFY(list->isVisible());
        for (int row = 0; row < box->count(); ++row) {
            const QRect mistakes = list->visualRect(list->model()->index(row, 0));
            const QRect date = list->visualRect(list->model()->index(row, 1));
            const int mistakesX = list->viewport()->mapToGlobal(mistakes.topLeft()).x();
            const int dateX = list->viewport()->mapToGlobal(date.topLeft()).x();
            // Each cell may start up to 4 pixels from its heading's left edge.
            QVERIFY2(qAbs(mistakesX - mistakesHeading) <= 4, qPrintable(QString::number(mistakesX - mistakesHeading)));
            QVERIFY2(qAbs(dateX - dateHeading) <= 4, qPrintable(QString::number(dateX - dateHeading)));
            const QString dateText = list->model()->index(row, 1).data().toString();
            QVERIFY(date.width() >= list->fontMetrics().horizontalAdvance(dateText));
        }
        saveShot(list->window(), "repetition-list");
        box->hidePopup();

        // The closed box shows the picked row the same way: its date under "Date".
        QTest::keyClick(box, Qt::Key_Down);
        // After one Down from no selection row 0 is picked: exercise 7 with 13 mistakes.
        const QImage shot = box->grab().toImage();
        const int dateLeft = box->mapFromGlobal(QPoint(dateHeading, 0)).x();
        const int mistakesLeft = box->mapFromGlobal(QPoint(mistakesHeading, 0)).x();
        const int numberWidth = box->fontMetrics().horizontalAdvance("13");
        // Some ink within 40 pixels from the date heading: the date is drawn there.
        QVERIFY(inkPixels(shot, QRect(dateLeft, 0, 40, box->height())) > 10);
        // Nothing may be drawn between the number and the date: the strip starts 24 pixels past
        // the width of "13" and ends 4 pixels before the date heading, leaving 3 pixels off the
        // top and the bottom.
        QCOMPARE(inkPixels(shot, QRect(mistakesLeft + numberWidth + 24, 3, dateLeft - mistakesLeft - numberWidth - 28,
                                       box->height() - 6)),
                 0);
        saveShot(&dialog, "repetition-dialog-picked");
    }

    void sharedRepetitionDialogStartsAfreshAtEveryUse()
    {
        // The program creates one repetition dialog at start; every quiz window reuses it.
        std::unique_ptr<TAuswahlForm> shared(TAuswahlForm::createShared());
        QCOMPARE(TAuswahlForm::shared(), shared.get());
        const QList<RepetitionEntry> earlier{{12, 1, QDateTime(QDate(2025, 3, 1), QTime(14, 45))}};
        shared->setExercises(earlier);
        shared->show();
        QVERIFY(QTest::qWaitForWindowExposed(shared.get()));
        // One Down from no selection picks the only listed exercise.
        QTest::keyClick(shared->DBLookupComboBox1(), Qt::Key_Down);
        QTest::mouseClick(shared->OK(), Qt::LeftButton);
        QCOMPARE(int(shared->choice().kind), int(RepetitionChoice::Kind::Exercise));
        // The next learner's use: nothing picked, no choice left over from the last one.
        shared->setExercises(earlier);
        QCOMPARE(int(shared->choice().kind), int(RepetitionChoice::Kind::NewExercise));
        QCOMPARE(shared->DBLookupComboBox1()->currentIndex(), -1);
        // Deleting the dialog unregisters it.
        shared.reset();
        QCOMPARE(TAuswahlForm::shared(), nullptr);
    }

    void tickDuringTheHintBoxFinishesAfterIt()
    {
        Desk desk;
        desk.main->Timelimit1()->setChecked(true);
        // A one-minute limit: the sixtieth tick reaches it.
        desk.main->setTimeLimitMinutes(1);
        QPointer<TQuizMainForm> form = desk.startQuiz(desk.folder.write(
            "Hint.qze", QList<Question>{Question::typed("Capital of France?", {"Paris"}).withHint("On the Seine")}));
        QVERIFY(form);
        QuizEngine &engine = form->engine();
        // Ticks are driven by hand, one call per second, so no real time passes.
        for (int i = 0; i < 59; ++i)
            engine.Timer1Timer();
        QCOMPARE(form->findChild<QLabel *>("tSecLabel")->text(), QStringLiteral("59"));
        bool aliveDuringBox = false;
        // Every box gets Ok put first in the answer queue; the hint box also receives the final
        // tick while it is open.
        desk.prompter.onBox = [&](const base::ScriptedPrompter::Box &box) {
            if (box.text == "On the Seine") {
                engine.Timer1Timer(); // the sixtieth second, while the hint is read
                // The window must still be there, in Waiting, while the hint is read: reaching the
                // limit inside the box may not end the quiz under it.
                aliveDuringBox = form && form->isVisible() && engine.phase() == QuizEngine::Phase::Waiting;
            }
            desk.prompter.answers.prepend(Button::Ok);
        };
        QTest::mouseClick(button(form, "BitBtn5"), Qt::LeftButton);
        QVERIFY(aliveDuringBox);
        QCOMPARE(desk.boxTexts(), QStringList{"On the Seine"});
        // Once the box has closed, the quiz finishes and its results are shown.
        QCOMPARE(desk.resultsShown, QStringList{"Hint.qze"});
        QVERIFY(form); // still there until the event loop frees it
        QTRY_VERIFY(!form);
        quiztest::Records records(desk.folder.databaseFile());
        // The booked time is the full 60 seconds.
        QCOMPARE(records.value("SELECT A, F, Zeit, fertig FROM Dat"), QStringLiteral("1|1|60|1"));
    }

    void windowIsWholeAndEmptyWhileItsOpeningDialogsAreUp()
    {
        Desk desk;
        LookingPrompter learner;
        // Every box is answered Ok.
        learner.onBox = [&learner](const base::ScriptedPrompter::Box &) { learner.answers.prepend(Button::Ok); };
        QStringList seen;
        learner.look = [&](const QString &asked) {
            // Before a quiz window exists there is nothing to look at.
            const QList<TQuizMainForm *> windows = desk.quizWindows();
            if (windows.isEmpty())
                return;
            // Only the file dialog comes before the questionnaire is read; at later prompts the
            // title labels may be filled.
            const bool titled = asked != QLatin1String("open dialog");
            const QStringList problems = halfMade(*desk.main, windows.last(), titled);
            // The prompt is cut to 25 characters, so a long message is matched by its start:
            // "Welcome for continuation " is exactly 25.
            seen << asked.left(25) + (problems.isEmpty() ? QString() : QStringLiteral(": ") + problems.join("; "));
        };
        const QString file = desk.folder.write("Opening.qze", planets());
        // The main window stands drawn on the screen before the learner starts a quiz.
        QTest::qWait(50);
        learner.files.enqueue(file);
        learner.dialogs.enqueue(typePlayer("Anna", "17"));
        desk.main->Quizbeginnen()->trigger();
        QPointer<TQuizMainForm> first = desk.quizWindows().value(0);
        QVERIFY(first);
        // After the opening dialogs the clock is running.
        QVERIFY(first->engine().clockRunning());
        // Both prompts found the window whole and empty: no problem text follows either entry.
        QCOMPARE(seen, (QStringList{"open dialog", "DInputForm"}));
        // Left unfinished: the next start of the same learner welcomes her back.
        QTest::mouseClick(first->findChild<QToolButton *>("ToolButton6"), Qt::LeftButton);
        QTRY_VERIFY(!first);
        seen.clear();
        // Again the main window gets time to be drawn before the next start.
        QTest::qWait(50);
        learner.files.enqueue(file);
        learner.dialogs.enqueue(typePlayer("Anna", "17"));
        desk.main->Quizbeginnen()->trigger();
        // The third prompt is the welcome box for the unfinished exercise, and the window is whole
        // and empty under it too.
        QCOMPARE(seen, (QStringList{"open dialog", "DInputForm", "Welcome for continuation "}));
        QVERIFY(learner.unexpected.isEmpty());
    }

    void playerAndRepetitionDialogsOfferNoMinimiseOrMaximise()
    {
        // Dialogs wait for an answer: closed, never minimised or maximised. A close button among the
        // flags is what tells the window system to leave the other buttons out.
        quiztest::QuizFolder folder;
        StandaloneServices services;
        TDInputForm player(services);
        TAuswahlForm repetition;
        for (QDialog *dialog : {static_cast<QDialog *>(&player), static_cast<QDialog *>(&repetition)}) {
            const Qt::WindowFlags flags = dialog->windowFlags();
            // The masked type must be exactly Dialog.
            QCOMPARE(flags & Qt::WindowType_Mask, Qt::Dialog);
            QVERIFY2(flags.testFlag(Qt::CustomizeWindowHint) && flags.testFlag(Qt::WindowCloseButtonHint),
                     qPrintable(dialog->objectName()));
            QVERIFY2(!flags.testFlag(Qt::WindowMinimizeButtonHint) && !flags.testFlag(Qt::WindowMaximizeButtonHint),
                     qPrintable(dialog->objectName()));
        }
    }

    void statusLineSpeaksOfTheQuizNotOfTheMenu()
    {
        Desk desk;
        QApplication::setActiveWindow(desk.main.get());
        QVERIFY(QTest::qWaitForWindowActive(desk.main.get()));
        QStatusBar *line = desk.main->statusBar();
        // The learner points at "Start Quiz": its hint stands in the status line.
        QWidget *start = desk.main->findChild<QToolBar *>("ToolBar1")
                             ->widgetForAction(desk.main->findChild<QAction *>("ToolButton1"));
        QVERIFY(start);
        QTest::mouseMove(start);
        QTRY_COMPARE(line->currentMessage(), QStringLiteral("Start a Quiz"));
        QPointer<TQuizMainForm> form = desk.startQuiz(desk.folder.write("Status.qze", planets()));
        QVERIFY(form);
        QVERIFY(form->engine().clockRunning());
        // The quiz window becomes the active one when the event loop gets to it: on a busy machine
        // only after startQuiz has returned.
        auto *area = desk.main->findChild<QMdiArea *>();
        QVERIFY(area);
        QTRY_VERIFY(area->activeSubWindow() && area->activeSubWindow()->widget() == form);
        // With the quiz window active the status line is empty.
        QCOMPARE(line->currentMessage(), QString());
        // The opening dialogs close and give the pointer back to the button it rests on, untouched:
        // its hint stays away while the quiz runs.
        QEnterEvent back(start->rect().center(), start->mapToGlobal(start->rect().center()),
                         start->mapToGlobal(start->rect().center()));
        // A hand-made enter event with local, scene and global positions all at the button's
        // centre.
        QApplication::sendEvent(start, &back);
        QCOMPARE(line->currentMessage(), QString());
        // Pointed at again, the button tells what it does, as ever.
        QTest::mouseMove(form);
        // Moving to the form first makes this move a fresh entry into the button.
        QTest::mouseMove(start);
        QTRY_COMPARE(line->currentMessage(), QStringLiteral("Start a Quiz"));
    }

    // Time limits in minutes and ticks to run: 3 seconds shows 0 and 3, 125 seconds shows 2 and 5,
    // 61 shows 1 and 1. The largest int checks that the limit label draws all of its digits.
    void timesShowWholeNumbersBesideTheirUnits_data()
    {
        QTest::addColumn<int>("limit");
        QTest::addColumn<int>("seconds");
        QTest::newRow("design") << 45 << 3;
        QTest::newRow("thousands of minutes") << 20000 << 125;
        QTest::newRow("largest limit") << std::numeric_limits<int>::max() << 61;
    }
    void timesShowWholeNumbersBesideTheirUnits()
    {
        QFETCH(int, limit);
        QFETCH(int, seconds);
        Desk desk;
        desk.main->Timelimit1()->setChecked(true);
        desk.main->setTimeLimitMinutes(limit);
        QPointer<TQuizMainForm> form = desk.startQuiz(desk.folder.write("Time.qze", planets()));
        QVERIFY(form);
        for (int i = 0; i < seconds; ++i)
            form->engine().Timer1Timer();
        const auto label = [&](const char *name) { return form->findChild<QLabel *>(QLatin1String(name)); };
        // Plain numbers, without leading zeros.
        QCOMPARE(label("LimValueLabel")->text(), QString::number(limit));
        QCOMPARE(label("tminLabel")->text(), QString::number(seconds / 60));
        QCOMPARE(label("tSecLabel")->text(), QString::number(seconds % 60));

        auto *panel = form->findChild<QFrame *>("Panel1");
        // No layout problem may be found in the time panel.
        const QStringList problems = layoutProblems(panel);
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join("; ")));
        const QImage shot = panel->grab().toImage();
        // Each number label with the unit label beside it.
        const std::pair<const char *, const char *> pairs[] = {
            {"tminLabel", "Min"}, {"tSecLabel", "Sec"}, {"LimValueLabel", "MinLabel"}};
        for (const auto &[numberName, unitName] : pairs) {
            QLabel *number = label(numberName);
            QLabel *unit = label(unitName);
            // The whole number is drawn, not its last digits.
            const QRect digits = inkBounds(shot, number->geometry());
            const int textWidth = number->fontMetrics().horizontalAdvance(number->text());
            // The number's ink, found within its label's rectangle in the panel's grab, must be
            // within 3 pixels of the full text width, so the label does not cut it.
            QVERIFY2(
                digits.width() >= textWidth - 3,
                qPrintable(
                    QStringLiteral("%1 draws %2 of %3 pixels").arg(numberName).arg(digits.width()).arg(textWidth)));
            // Number and unit stand on one line: their letters end on the same row.
            const QRect letters = inkBounds(shot, unit->geometry());
            // Number and unit baselines agree to within one row.
            QVERIFY2(qAbs(digits.bottom() - letters.bottom()) <= 1,
                     qPrintable(QStringLiteral("%1 ends on row %2, %3 on row %4")
                                    .arg(numberName)
                                    .arg(digits.bottom())
                                    .arg(unitName)
                                    .arg(letters.bottom())));
            // The number ends before its unit begins, and the unit lies within the panel.
            QVERIFY2(digits.right() < letters.left(), numberName);
            QVERIFY2(panel->rect().contains(unit->geometry()), unitName);
        }
    }

    void typingGoesOnAfterTheHint()
    {
        Desk desk;
        QPointer<TQuizMainForm> form = desk.startQuiz(desk.folder.write(
            "Hint.qze",
            QList<Question>{Question::typed("Capital of Spain?", {"Madrid"}).withHint("It starts with M.")}));
        QVERIFY(form);
        // QApplication tracks keyboard focus within the active window, so the main window is
        // activated and waited for.
        QApplication::setActiveWindow(desk.main.get());
        QVERIFY(QTest::qWaitForWindowActive(desk.main.get()));
        auto *edit = form->findChild<QLineEdit *>("AntwortEdit");
        QVERIFY(edit->isVisible());
        QTest::keyClicks(edit, "Ma");
        // After the box, the next keys go to whatever holds the focus; the edit's text below shows
        // that this is the answer field.
        QTest::mouseClick(button(form, "BitBtn5"), Qt::LeftButton);
        QCOMPARE(desk.boxTexts().last(), QStringLiteral("It starts with M."));
        // The learner goes on typing where the keyboard now is.
        QWidget *focus = QApplication::focusWidget();
        QVERIFY(focus);
        QTest::keyClicks(focus, "drid");
        QCOMPARE(edit->text(), QStringLiteral("Madrid"));
        QTest::keyClick(focus, Qt::Key_Return);
        // This question has no answer text, so the box reads "Correct! " with nothing after it.
        QCOMPARE(desk.boxTexts().last(), QStringLiteral("Correct! "));
        QCOMPARE(desk.resultsShown.size(), 1);
    }

    // Files of three kinds; only HTML is expected to be shown as HTML, and the RTF and plain text
    // files are compared by their plain text.
    void explanationsOpenInTheReadOnlyViewer_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("html");
        QTest::newRow("rtf") << "Mars.rtf" << QByteArray("{\\rtf1\\ansi {\\b Mars} is red.\\par}") << false;
        QTest::newRow("plain text") << "Mars.txt" << QByteArray("Mars is red.") << false;
        QTest::newRow("html") << "Mars.html" << QByteArray("<html><body><p>Mars is red.</p></body></html>") << true;
    }
    void explanationsOpenInTheReadOnlyViewer()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        QFETCH(bool, html);
        Desk desk;
        // Knowledge sits beside Quiz Files in the folder.
        QDir().mkpath(desk.folder.path() + "Knowledge");
        QFile document(desk.folder.path() + "Knowledge/" + name);
        QVERIFY(document.open(QIODevice::WriteOnly));
        document.write(content);
        document.close();
        QPointer<TQuizMainForm> form = desk.startQuiz(desk.folder.write(
            "Explain.qze",
            QList<Question>{Question::choice("Red planet?", {"Mars", "Venus"}, "0").withExplanation(name)}));
        QVERIFY(form);
        QString shownFile;
        bool readOnly = false;
        bool shownAsHtml = false;
        QString text;
        // The hook reads what the viewer shows, closes it with its Close button and returns the
        // dialog's own result; a dialog without a viewer is refused.
        desk.prompter.dialogs.enqueue([&](QObject *d) {
            auto *viewer = d->findChild<richtext::DocumentViewer *>();
            if (!viewer)
                return int(QDialog::Rejected);
            shownFile = viewer->fileName();
            shownAsHtml = viewer->showsHtml();
            readOnly = viewer->findChild<QTextBrowser *>()->isReadOnly();
            text = viewer->document()->toPlainText();
            QTest::mouseClick(viewer->findChild<QPushButton *>("CloseButton"), Qt::LeftButton);
            return qobject_cast<QDialog *>(d)->result();
        });
        // Yes to the offer to know more, enqueued before the click that leads to it.
        desk.prompter.answers.enqueue(Button::Yes);
        QTest::mouseClick(button(form, "BitBtn1"), Qt::LeftButton);
        // The hook was used up, so the viewer was opened.
        QVERIFY(desk.prompter.dialogs.isEmpty());
        // The document beside the questionnaire's folder ("Quiz Files") is the one found.
        QCOMPARE(shownFile, QFileInfo(document).absoluteFilePath());
        QCOMPARE(shownAsHtml, html);
        QVERIFY(readOnly);
        if (!html)
            QCOMPARE(text.trimmed(), QStringLiteral("Mars is red."));
        QCOMPARE(desk.boxTexts().mid(desk.boxTexts().size() - 2),
                 (QStringList{"Correct! ", "Would you like to know more?"}));
        QCOMPARE(desk.resultsShown.size(), 1);
        QVERIFY(desk.prompter.unexpected.isEmpty());
    }

    // Three ways a window ends with nothing to ask. A cancelled open dialog leaves the empty
    // window and shows no box. A file that is no questionnaire leaves the window with one box. A
    // questionnaire header with no question gives a box, and the window closes.
    void windowsThatHaveNothingToAsk_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<bool>("cancel");
        QTest::addColumn<QStringList>("boxes");
        QTest::addColumn<bool>("staysOpen");
        QTest::newRow("dialog cancelled") << QStringList{} << true << QStringList{} << true;
        QTest::newRow("no valid questionnaire")
            << QStringList{"hello"} << false << QStringList{"This is no valid questionnaire!"} << true;
        QTest::newRow("no question") << QStringList{"** Questionnaire for Quiz Version 2.0 **", "T", "A", "F"} << false
                                     << QStringList{"This file does not contain any question"} << false;
    }
    void windowsThatHaveNothingToAsk()
    {
        QFETCH(QStringList, lines);
        QFETCH(bool, cancel);
        QFETCH(QStringList, boxes);
        QFETCH(bool, staysOpen);
        Desk desk;
        if (cancel)
            desk.prompter.files.enqueue(std::nullopt);
        else
            desk.prompter.files.enqueue(desk.folder.write("Nothing.qze", lines));
        // An empty optional in the file queue is the open dialog cancelled.
        desk.main->Quizbeginnen()->trigger();
        QCOMPARE(desk.boxTexts(), boxes);
        QVERIFY(desk.prompter.dialogs.isEmpty() && desk.prompter.unexpected.isEmpty());
        if (staysOpen) {
            // A short wait lets deferred events run, so a window about to close would be gone by
            // the check.
            QTest::qWait(10);
            QCOMPARE(desk.main->childArea()->subWindowList().size(), 1);
            auto *form = qobject_cast<TQuizMainForm *>(desk.main->childArea()->subWindowList().first()->widget());
            // The window stays in the Empty phase with its timer stopped.
            QCOMPARE(form->engine().phase(), QuizEngine::Phase::Empty);
            QVERIFY(!form->Timer1()->isActive());
        } else {
            QTRY_VERIFY(desk.main->childArea()->subWindowList().isEmpty());
        }
    }

    void closingTheWindowBooksTheTime()
    {
        Desk desk;
        QPointer<TQuizMainForm> form = desk.startQuiz(desk.folder.write("Close.qze", planets()));
        QVERIFY(form);
        // Four ticks, four seconds.
        for (int i = 0; i < 4; ++i)
            form->engine().Timer1Timer();
        QTest::mouseClick(form->findChild<QToolButton *>("ToolButton6"), Qt::LeftButton);
        QTRY_VERIFY(!form);
        quiztest::Records records(desk.folder.databaseFile());
        // Nothing answered, 4 seconds booked, not finished; the FrZeit column of SplStand sums to
        // 4 as well.
        QCOMPARE(records.value("SELECT A, Zeit, fertig FROM Dat"), QStringLiteral("0|4|0"));
        QCOMPARE(records.value("SELECT SUM(FrZeit) FROM SplStand"), QStringLiteral("4"));
    }

    void commandLineFileOpensInTheFirstQuizWindow()
    {
        quiztest::QuizFolder folder;
        // Only the player dialog is scripted here; the file comes from the start file, not from a
        // request.
        QDir().mkpath(folder.path() + "Tallyrix/NetDir");
        base::ScriptedPrompter prompter;
        prompter.dialogs.enqueue(typePlayer("Anna", "17"));
        const QString file = folder.write("Start.qze", planets());
        shell::TQuizForm main;
        // The start file is set before show; showing opens it in the first quiz window without
        // asking for a file.
        main.setStartFile(file);
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        const QList<QMdiSubWindow *> windows = main.childArea()->subWindowList();
        QCOMPARE(windows.size(), 1);
        auto *form = qobject_cast<TQuizMainForm *>(windows.first()->widget());
        QVERIFY(form);
        QCOMPARE(form->engine().QuizFile(), file);
        // The pending start file has been used up.
        QVERIFY(!shell::TQuizForm::StartFilePending());
        QVERIFY(prompter.fileRequests.isEmpty());
        QVERIFY(form->engine().clockRunning());
    }

    void layoutAndScreenshots()
    {
        Desk desk;
        desk.main->resize(900, 700);
        const QString file = desk.folder.write(
            "Shots.qze",
            QList<Question>{Question::choice("Which of these planets have rings? Pick every one that has.",
                                             {"Saturn", "Mars", "Uranus, the ice giant tipped on its side", "Mercury"},
                                             "02")
                                .withHint("Look at the outer planets."),
                            Question::typed("Which planet is called the red planet?", {"Mars"})});
        // The hook checks the player dialog's layout and takes its picture before answering it.
        desk.prompter.dialogs.enqueue([&](QObject *d) {
            auto *dialog = qobject_cast<QDialog *>(d);
            dialog->show();
            const QStringList dialogProblems = layoutProblems(dialog);
            // QVERIFY2 returns from the function it stands in; inside a void lambda that return
            // compiles and ends only the lambda, while the hook itself must return an int.
            [&] { QVERIFY2(dialogProblems.isEmpty(), qPrintable(dialogProblems.join("; "))); }();
            saveShot(dialog, "player-dialog");
            return typePlayer("Anna", "17")(d);
        });
        desk.prompter.files.enqueue(file);
        desk.main->Quizbeginnen()->trigger();
        auto *form = qobject_cast<TQuizMainForm *>(desk.main->childArea()->subWindowList().last()->widget());
        QVERIFY(form);
        // If the typed question came first, it is answered right to reach the choice question.
        if (!shownQuestion(form).startsWith("Which of these")) {
            QTest::keyClicks(form->findChild<QLineEdit *>("AntwortEdit"), "Mars");
            QTest::mouseClick(button(form, "OKButton"), Qt::LeftButton);
        }
        QVERIFY(shownQuestion(form).startsWith("Which of these"));
        // A wrong pick, then a right one, so both marks show in the picture.
        QTest::mouseClick(button(form, "BitBtn2"), Qt::LeftButton);
        QTest::mouseClick(button(form, "BitBtn1"), Qt::LeftButton);
        QCOMPARE(button(form, "BitBtn2")->text(), QStringLiteral("X"));
        QCOMPARE(button(form, "BitBtn1")->text(), QStringLiteral("OK"));
        QStringList problems = layoutProblems(form);
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join("; ")));
        saveShot(form, "quiz-choice");
        // Finished with a mistake, so the next start offers a repetition.
        QPointer<TQuizMainForm> first = form;
        // Uranus, the other right answer, ends the question.
        QTest::mouseClick(button(form, "BitBtn3"), Qt::LeftButton);
        // The QPointer tells whether the window is still there; if the typed question is still to
        // come, it is answered.
        if (first && first->findChild<QLineEdit *>("AntwortEdit")->isVisible()) {
            QTest::keyClicks(first->findChild<QLineEdit *>("AntwortEdit"), "Mars");
            QTest::mouseClick(button(first, "OKButton"), Qt::LeftButton);
        }
        QTRY_VERIFY(!first);

        // A typed question, and the repetition dialog of the same learner's second start.
        desk.prompter.dialogs.enqueue(typePlayer("Anna", "17"));
        // The repetition dialog is checked, photographed and rejected, which repetitionDialog
        // shows leads to NewExercise.
        desk.prompter.dialogs.enqueue([&](QObject *d) {
            auto *dialog = qobject_cast<TAuswahlForm *>(d);
            dialog->show();
            const QStringList dialogProblems = layoutProblems(dialog);
            [&] { QVERIFY2(dialogProblems.isEmpty(), qPrintable(dialogProblems.join("; "))); }();
            saveShot(dialog, "repetition-dialog");
            dialog->reject();
            return int(QDialog::Rejected);
        });
        desk.prompter.files.enqueue(file);
        desk.main->Quizbeginnen()->trigger();
        form = qobject_cast<TQuizMainForm *>(desk.main->childArea()->subWindowList().last()->widget());
        QVERIFY(form);
        QVERIFY(desk.prompter.dialogs.isEmpty());
        // If the choice question comes first, both right answers are picked to reach the typed
        // one.
        if (shownQuestion(form).startsWith("Which of these")) {
            QTest::mouseClick(button(form, "BitBtn1"), Qt::LeftButton);
            QTest::mouseClick(button(form, "BitBtn3"), Qt::LeftButton);
        }
        QVERIFY(form->findChild<QLineEdit *>("AntwortEdit")->isVisible());
        // Venus is typed but not sent, so the picture shows a filled answer field.
        QTest::keyClicks(form->findChild<QLineEdit *>("AntwortEdit"), "Venus");
        problems = layoutProblems(form);
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join("; ")));
        saveShot(form, "quiz-typed");
        QVERIFY(desk.prompter.unexpected.isEmpty());
    }
};

// QTEST_MAIN builds the QApplication and runs the private slots in order; the moc file is included
// because the test class is declared in this file.
QTEST_MAIN(TestQuizMainForm)
#include "test_quizmainform.moc"
