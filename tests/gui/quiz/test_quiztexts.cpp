/*
 * Checks that the quiz windows, the player dialog, the repetition dialog and the link questions
 * show the texts of the language in force, both when opened and when the language changes while
 * they are open. A table of control names with the entry each one shows drives shownTexts, which
 * builds actual and expected "name.what=text" lists from the same rows, so one comparison covers
 * every caption and tooltip. Marker lines make each entry recognisable, German and long lines test
 * that captions still fit, and cleanup puts English back in force after every test.
 */
#include <functional>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>
#include <QUrl>

#include "QuizDesk.h"
#include "base/core/InterfaceTexts.h"
#include "common/MarkedTexts.h"
#include "common/WindowChecks.h"
#include "quiz/ui/TAuswahlForm.h"
#include "quiz/ui/TQuizMainNoFForm.h"

using namespace examora;
using namespace examora::quiz;
using base::InterfaceTexts;
using markedtexts::entryMarker;
using markedtexts::marker;
using quiztest::Desk;
using quiztest::Question;

namespace {

// Two single-choice questions whose first answer is the right one, so answerFirst answers both
// right.
QList<Question> twoChoices()
{
    return {Question::choice("First of two?", {"Right one", "Wrong one"}, "0").withAnswerText("Well done."),
            Question::choice("Second of two?", {"Right two", "Wrong two"}, "0").withAnswerText("Well done.")};
}

// A multiple choice with a long answer and a hint, followed by a typed question, so the fitting
// test sees long captions in both answer layouts.
QList<Question> choiceAndTyped()
{
    return {Question::choice("Which of these planets have rings? Pick every one that has.",
                             {"Saturn", "Mars", "Uranus, the ice giant tipped on its side", "Mercury"}, "02")
                .withHint("Look at the outer planets."),
            Question::typed("Which planet is called the red planet?", {"Mars"})};
}

QString shownQuestion(TQuizMainForm *form)
{
    return form->findChild<QTextEdit *>("FMemo")->toPlainText();
}

/** A control of the quiz window, what of it is read, and the entry it shows. */
struct Shown
{
    const char *name;
    const char *what; ///< "text" or "tip"
    // Text entry the control should show; it is turned into text by the function given to
    // shownTexts.
    int entry;
    // Row checked only in the window with feedback.
    bool feedbackOnly = false;
    // Row checked only in the no-feedback window.
    bool noFeedbackOnly = false;
};

const QList<Shown> &quizWindowTexts()
{
    // Built once and kept for the program's life; LoesungButton, BitBtn5 and SkipButton each have
    // two rows, one for their text and one for their tooltip.
    static const QList<Shown> shown{
        {"ToolButton1", "tip", base::Text::OpenFile},
        {"ToolButton4", "tip", base::Text::ShowResultsTable},
        {"ToolButton6", "tip", base::Text::Exit},
        {"SpeedButton1", "tip", base::Text::ResizeQuestion},
        {"SpeedButton11", "tip", base::Text::Zoom},
        {"SpeedButton12", "tip", base::Text::Zoom},
        {"SpeedButton15", "tip", base::Text::Zoom},
        {"LoesungButton", "text", base::Text::ShowAnswerCaption},
        {"LoesungButton", "tip", base::Text::ShowAnswerHint},
        {"BitBtn5", "text", base::Text::HintCaption},
        {"BitBtn5", "tip", base::Text::HintHint},
        {"SkipButton", "text", base::Text::SkipCaption},
        {"SkipButton", "tip", base::Text::SkipHint},
        {"von", "text", base::Text::Of, true},
        {"Fragen", "text", base::Text::Questions, true},
        {"GelLabel", "text", base::Text::NoSolved, false, true},
        {"Zeitaufwand", "text", base::Text::TimeElapsed},
        {"ProgressBar1", "tip", base::Text::TimeElapsed},
        {"LimitLabel", "text", base::Text::TimeLimit},
    };
    return shown;
}

/** What the quiz window shows, "name.what=text", beside what the given entries would make it show. */
QStringList shownTexts(TQuizMainForm *form, bool noFeedback, const std::function<QString(int)> &entry,
                       QStringList *expected)
{
    QStringList actual;
    for (const Shown &s : quizWindowTexts()) {
        // Rows for the other kind of window are left out of both lists, so the two lists stay the
        // same length.
        if ((s.feedbackOnly && noFeedback) || (s.noFeedbackOnly && !noFeedback))
            continue;
        auto *w = form->findChild<QWidget *>(QLatin1String(s.name));
        const QString key = QLatin1String(s.name) + u'.' + QLatin1String(s.what) + u'=';
        // A control that is not found reads "(missing)", so it shows as a difference instead of a
        // crash; for "text" rows the value is read through the "text" property that labels and
        // buttons share.
        const QString value = !w ? QStringLiteral("(missing)")
                                 : (qstrcmp(s.what, "tip") == 0 ? w->toolTip() : w->property("text").toString());
        actual << key + value;
        *expected << key + entry(s.entry);
    }
    return actual;
}

/** Answers the question shown with its first answer: right in both questionnaires here. */
void answerFirst(TQuizMainForm *form, bool noFeedback)
{
    // The no-feedback window needs a toggle checked and then SendButton; the window with feedback
    // takes one click on BitBtn1.
    if (noFeedback) {
        form->SpeedButton(0)->setChecked(true);
        QTest::mouseClick(form->findChild<QPushButton *>("SendButton"), Qt::LeftButton);
    } else {
        QTest::mouseClick(form->findChild<QPushButton *>("BitBtn1"), Qt::LeftButton);
    }
}

} // namespace

/** The quiz windows and their dialogs in the language in force, and when it changes under them. */
class TestQuizTexts : public QObject
{
    Q_OBJECT

private slots:
    // English is restored after every test, failed ones included, because the language in force is
    // shared by all windows.
    void cleanup() { InterfaceTexts::applyEnglish(); }

    void quizWindowFollowsTheLanguageInForce_data()
    {
        QTest::addColumn<bool>("noFeedback");
        QTest::newRow("with feedback") << false;
        QTest::newRow("without feedback") << true;
    }
    void quizWindowFollowsTheLanguageInForce()
    {
        QFETCH(bool, noFeedback);
        Desk desk;
        desk.main->Nofeedback1()->setChecked(noFeedback);
        // Markers are in force before the quiz starts, so the player dialog and the new window
        // show them from the start.
        InterfaceTexts::applyLanguageLines(markedtexts::markerLines());
        QStringList playerTexts;
        // The handler records the player dialog's title and two labels, then types the player in;
        // the qobject_cast guards against another dialog taking this turn.
        desk.prompter.dialogs.enqueue([&](QObject *d) {
            auto *dialog = qobject_cast<TDInputForm *>(d);
            if (dialog)
                playerTexts << dialog->windowTitle() << dialog->Label1()->text() << dialog->Label2()->text();
            return quiztest::typePlayer("Anna", "17")(d);
        });
        desk.prompter.files.enqueue(desk.folder.write("Two.qze", twoChoices()));
        desk.main->Quizbeginnen()->trigger();
        // Quizbeginnen uses the queued file and then the queued dialog; value(0) gives null if no
        // window opened, and QVERIFY catches that.
        QPointer<TQuizMainForm> form = desk.quizWindows().value(0);
        QVERIFY(form);
        QCOMPARE(bool(qobject_cast<TQuizMainNoFForm *>(form.data())), noFeedback);
        QCOMPARE(playerTexts, (QStringList{entryMarker(base::Text::Player), entryMarker(base::Text::WhatsYourName),
                                           entryMarker(base::Text::IdNumber)}));
        QStringList expected;
        QStringList actual = shownTexts(form, noFeedback, entryMarker, &expected);
        QCOMPARE(actual, expected);
        auto *label1 = form->findChild<QLabel *>("Label1");
        // Label1 joins the PleaseSolve entry with the question count, 2 for twoChoices.
        QCOMPARE(label1->text(), entryMarker(base::Text::PleaseSolve) + "2");
        saveShot(form, noFeedback ? "quiz-nofeedback-markers" : "quiz-markers");

        // What the learner has done stays through a switch: an answer picked, the question area
        // enlarged, the question and the count shown.
        const QString question = shownQuestion(form);
        auto *enlarge = form->findChild<QToolButton *>("SpeedButton1");
        auto *questionArea = form->findChild<QWidget *>("Panel2");
        const int normalHeight = questionArea->height();
        // The kept state differs by window: a picked toggle in the no-feedback window, and the
        // enlarged question area in the other, whose height is compared after the switch.
        if (noFeedback)
            form->SpeedButton(1)->setChecked(true);
        else
            enlarge->setChecked(true);
        const int enlargedHeight = questionArea->height();
        // Switching to English must redo every caption while keeping the picked toggle, the
        // enlarged area and the shown question.
        InterfaceTexts::applyEnglish();
        expected.clear();
        actual = shownTexts(form, noFeedback, &InterfaceTexts::english, &expected);
        QCOMPARE(actual, expected);
        QCOMPARE(label1->text(), QStringLiteral("Please solve the following problems! There are:  2"));
        QCOMPARE(form->findChild<QToolButton *>("SpeedButton1")->toolTip(), QStringLiteral("Resize question window"));
        QCOMPARE(shownQuestion(form), question);
        if (noFeedback) {
            QVERIFY(form->SpeedButton(1)->isChecked());
            form->SpeedButton(1)->setChecked(false);
        } else {
            QVERIFY(enlarge->isChecked());
            QCOMPARE(questionArea->height(), enlargedHeight);
            enlarge->setChecked(false);
            QCOMPARE(questionArea->height(), normalHeight);
        }
        saveShot(form, noFeedback ? "quiz-nofeedback-english" : "quiz-english");

        // Messages are read when they are shown: in the language in force by then.
        InterfaceTexts::applyLanguageLines(markedtexts::markerLines());
        // Boxes from here on are the answer messages; the count taken before keeps them apart from
        // earlier boxes.
        const int boxesBefore = int(desk.prompter.boxes.size());
        // The first answer is given under markers and the second under English, so each message
        // shows which texts it read at the moment it appeared.
        answerFirst(form, noFeedback);
        QCOMPARE(form->findChild<QLabel *>("Anzahl")->text(), QStringLiteral("1"));
        InterfaceTexts::applyEnglish();
        answerFirst(form, noFeedback);
        QTRY_VERIFY(!form);
        QStringList boxes;
        for (const auto &box : desk.prompter.boxes.mid(boxesBefore))
            boxes << box.text;
        // The finish opens the results table in place of a closing message.
        if (noFeedback)
            QCOMPARE(boxes, QStringList{});
        else
            QCOMPARE(boxes, (QStringList{entryMarker(base::Text::Correct) + "Well done.", "Correct! Well done."}));
        // Finishing with either window opens the results table once, for Two.qze.
        QCOMPARE(desk.resultsShown, QStringList{QStringLiteral("Two.qze")});
        QVERIFY(desk.prompter.unexpected.isEmpty());
    }

    void wrongPlaceholdersLeaveTheEnglishTexts()
    {
        // A language file whose lines hold placeholders the English texts do not have cannot make a
        // window read what is not there: those texts stay English.
        Desk desk;
        InterfaceTexts::applyLanguageLines(markedtexts::wrongPlaceholderLines());
        QPointer<TQuizMainForm> form = desk.startQuiz(desk.folder.write("Two.qze", twoChoices()));
        QVERIFY(form);
        QStringList expected;
        const QStringList actual = shownTexts(form, false, &InterfaceTexts::english, &expected);
        QCOMPARE(actual, expected);
        QCOMPARE(form->findChild<QLabel *>("Label1")->text(),
                 QStringLiteral("Please solve the following problems! There are:  2"));
        QVERIFY(desk.prompter.unexpected.isEmpty());
    }

    void captionsFitInEveryLanguage_data()
    {
        QTest::addColumn<QString>("set");
        QTest::addColumn<bool>("noFeedback");
        // Three text sets times two windows give six rows.
        for (const char *set : {"English", "German", "long"}) {
            QTest::addRow("%s, with feedback", set) << QString::fromLatin1(set) << false;
            QTest::addRow("%s, without feedback", set) << QString::fromLatin1(set) << true;
        }
    }
    void captionsFitInEveryLanguage()
    {
        // German and French captions are longer than the English ones; the window's places are fixed,
        // so each caption must still show whole, inside the window, covering nothing.
        QFETCH(QString, set);
        QFETCH(bool, noFeedback);
        Desk desk;
        // A fixed main window size gives every row the same room.
        desk.main->resize(900, 700);
        desk.main->Nofeedback1()->setChecked(noFeedback);
        if (set == "German")
            InterfaceTexts::applyGerman();
        else if (set == "long")
            InterfaceTexts::applyLanguageLines(markedtexts::longLines());
        QPointer<TQuizMainForm> form = desk.startQuiz(desk.folder.write("Shots.qze", choiceAndTyped()));
        QVERIFY(form);
        // Both questions are checked. After the first check one question is answered; after the
        // second the loop breaks before answering, so the quiz stays open. Which kind comes first
        // is read from the shown question.
        for (int n = 0; n < 2; ++n) {
            const bool typed = shownQuestion(form).startsWith("Which planet");
            // Both helpers return descriptions of what is wrong, so the joined list is empty only
            // when nothing was found, and otherwise it is printed.
            const QStringList problems = layoutProblems(form) + markedtexts::controlsOutside(form);
            QVERIFY2(problems.isEmpty(), qPrintable(problems.join("; ")));
            saveShot(form, QStringLiteral("quiz-%1-%2-%3")
                               .arg(noFeedback ? "nofeedback" : "feedback", set, typed ? "typed" : "choice"));
            if (n == 1)
                break;
            if (typed) {
                QTest::keyClicks(form->findChild<QLineEdit *>("AntwortEdit"), "Mars");
                QTest::keyClick(form->findChild<QLineEdit *>("AntwortEdit"), Qt::Key_Return);
            } else if (noFeedback) {
                // The no-feedback window takes toggles 0 and 2 for the multiple choice, then
                // SendButton.
                form->SpeedButton(0)->setChecked(true);
                form->SpeedButton(2)->setChecked(true);
                QTest::mouseClick(form->findChild<QPushButton *>("SendButton"), Qt::LeftButton);
            } else {
                // With feedback, BitBtn1 and then BitBtn3 are clicked before the next round reads
                // the next question.
                QTest::mouseClick(form->findChild<QPushButton *>("BitBtn1"), Qt::LeftButton);
                QTest::mouseClick(form->findChild<QPushButton *>("BitBtn3"), Qt::LeftButton);
            }
            // Only one of the two questions is answered, so the window must still exist.
            QVERIFY(form);
        }
        QVERIFY(desk.prompter.unexpected.isEmpty());
    }

    void repetitionDialogFollowsTheLanguageInForce()
    {
        InterfaceTexts::applyLanguageLines(markedtexts::markerLines());
        // The dialog is built while the markers are in force, and setExercises gives it one row to
        // list.
        TAuswahlForm dialog;
        dialog.setExercises({{7, 3, QDateTime(QDate(2025, 2, 3), QTime(10, 5))}});
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        const auto shown = [&dialog] {
            return QStringList{
                dialog.windowTitle(),        dialog.ComboBoxLabel1()->text(), dialog.FehlerLabel()->text(),
                dialog.DatumLabel()->text(), dialog.Cancel()->text(),         dialog.Cancel()->toolTip(),
                dialog.AllButton()->text(),  dialog.AllButton()->toolTip(),   dialog.AllButton()->statusTip()};
        };
        // Expected values are numbered markers and named entries; AllButton's tooltip and status
        // tip both come from one entry, marker(176).
        QCOMPARE(shown(),
                 (QStringList{marker(44), marker(77), marker(76), entryMarker(base::Text::Date),
                              entryMarker(base::Text::Cancel), marker(75), marker(175), marker(176), marker(176)}));
        saveShot(&dialog, "repetition-markers");
        // A row is selected before the switch so the test can see the selection survive it.
        dialog.DBLookupComboBox1()->setCurrentIndex(0);
        // The shared dialog stays for the program's life: it follows a switch at once.
        InterfaceTexts::applyEnglish();
        QCOMPARE(
            shown(),
            (QStringList{"Choice",
                         "If you want to repeat only the questions, you answered \nwrong, then choose a lesson here!",
                         "Number of mistakes", "Date", "&Cancel", "Begin with new Questionnaire", "&All",
                         "Solve all available questions plus additionally all, you did ever not know!",
                         "Solve all available questions plus additionally all, you did ever not know!"}));
        QCOMPARE(dialog.DBLookupComboBox1()->currentIndex(), 0);
        saveShot(&dialog, "repetition-english");
    }

    void repetitionDialogFitsLongTexts_data()
    {
        QTest::addColumn<QString>("set");
        QTest::newRow("English") << "English";
        QTest::newRow("German") << "German";
        QTest::newRow("long") << "long";
    }
    // Each row puts its text set in force before the dialog is built. The shown dialog is then
    // checked for layout problems and for a width under 700 pixels.
    void repetitionDialogFitsLongTexts()
    {
        QFETCH(QString, set);
        if (set == "German")
            InterfaceTexts::applyGerman();
        else if (set == "long")
            InterfaceTexts::applyLanguageLines(markedtexts::longLines());
        TAuswahlForm dialog;
        dialog.setExercises({{7, 3, QDateTime(QDate(2025, 2, 3), QTime(10, 5))}});
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        const QStringList problems = layoutProblems(&dialog) + markedtexts::controlsOutside(&dialog);
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join("; ")));
        // A language file's explanation is one line: it wraps instead of stretching the dialog.
        QVERIFY2(dialog.width() < 700, qPrintable(QString::number(dialog.width())));
        saveShot(&dialog, "repetition-" + set);
    }

    void linkQuestionsSpeakTheLanguageInForce_data()
    {
        QTest::addColumn<bool>("german");
        QTest::addColumn<QString>("link");
        QTest::addColumn<QString>("question");
        QTest::newRow("web, English") << false << "https://example.org/mars"
                                      << "Open this web page in your browser?\r\nhttps://example.org/mars";
        QTest::newRow("web, German") << true << "https://example.org/mars"
                                     << QString::fromUtf16(u"Diese Webseite im Browser öffnen?\r\n"
                                                           u"https://example.org/mars");
        QTest::newRow("mail, German") << true << "mailto:vega@example.org"
                                      << "Eine E-Mail an diese Adresse schreiben?\r\nvega@example.org";
    }
    void linkQuestionsSpeakTheLanguageInForce()
    {
        QFETCH(bool, german);
        QFETCH(QString, link);
        QFETCH(QString, question);
        Desk desk;
        QPointer<TQuizMainForm> form = desk.startQuiz(desk.folder.write("Two.qze", twoChoices()));
        QVERIFY(form);
        // German comes into force only after the window opened, so the question's text has to be
        // read when the link is clicked.
        if (german)
            InterfaceTexts::applyGerman();
        const int boxesBefore = int(desk.prompter.boxes.size());
        // No is queued as the answer, so the question is asked and nothing is opened.
        desk.prompter.answers.enqueue(base::Button::No);
        form->FMemoURLClick(QUrl(link));
        QCOMPARE(desk.prompter.boxes.size(), boxesBefore + 1);
        // A web link is shown as its whole URL, and a mailto link as only the address after the
        // scheme.
        QCOMPARE(desk.prompter.boxes.last().text, question);
    }
};

QTEST_MAIN(TestQuizTexts)
#include "test_quiztexts.moc"
