/*
 * Tests the zoom window, a larger editor the composer opens for the focused text field, along with
 * the composer's undo and HTML switch. The Composer fixture opens a composer in a shown, active
 * main window. inZoom wraps a test action into a prompter dialog script that shows the zoom
 * window, waits for it to become active, runs the action, hides it and gives activation back to
 * the opener. Tests inspect the zoom window's text, tabs, buttons and tooltips through its
 * accessors, then check what the field holds once the window returns.
 */
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include "base/core/InterfaceTexts.h"
#include "base/core/ScriptedPrompter.h"
#include "common/ProgramFolder.h"
#include "common/WindowChecks.h"
#include "composer/ui/TQuizComposeForm.h"
#include "composer/ui/TZoomForm.h"
#include "richtext/ui/HtmlView.h"
#include "shell/ui/ChildWindowArea.h"
#include "shell/ui/TQuizForm.h"
#include "spelling/ui/TSpellChecker.h"
#include "spelling/ui/TSpellLanguageComboBox.h"

using namespace examora;
using base::Button;
using composer::TQuizComposeForm;
using composer::TZoomForm;

namespace {

// A character missing from Windows-1252. It makes the zoom window warn on close and is turned into
// a numeric reference by the conversion button.
const QString kPi = QStringLiteral("\u03c0");

// Folder fixture whose constructor calls makeNetworkFolder. The tests declare it before the
// composer opens.
struct ComposerFolder : ProgramFolder
{
    ComposerFolder() { makeNetworkFolder(); }
};

/** The main window with one composer in it, shown and active so keys reach the focus. */
struct Composer
{
    shell::TQuizForm main;
    TQuizComposeForm *form = nullptr;

    Composer()
    {
        // The main window is shown and a composer opened in it; the newest sub-window of the child
        // area is taken as that composer.
        main.resize(1000, 760);
        main.show();
        main.Quizerstellen()->trigger();
        form = qobject_cast<TQuizComposeForm *>(main.childArea()->subWindowList().last()->widget());
        // Making the main window active lets key clicks reach the focused field.
        QApplication::setActiveWindow(&main);
    }
};

/** Acts in the zoom window as the teacher would while it is shown; returns its result. */
std::function<int(QObject *)> inZoom(std::function<void(TZoomForm &)> act)
{
    // A dialog of another type gets 0. If the action left the window shown, the result counts as
    // rejected; otherwise the window's own result is returned.
    return [act](QObject *dialog) {
        auto *zoom = qobject_cast<TZoomForm *>(dialog);
        if (!zoom)
            return 0;
        QWidget *owner = QApplication::activeWindow();
        zoom->show();
        QApplication::setActiveWindow(zoom);
        // The action runs only once the window is active, so its focus and key checks see the real
        // focus.
        if (QTest::qWaitForWindowActive(zoom))
            act(*zoom);
        const int result = zoom->isVisible() ? int(QDialog::Rejected) : zoom->result();
        zoom->hide();
        // A modal window gives the activation back to the window that opened it.
        if (owner) {
            QApplication::setActiveWindow(owner);
            QTest::qWaitForWindowActive(owner);
        }
        return result;
    };
}

/** Puts text at the caret as a paste does. */
void paste(QPlainTextEdit *memo, const QString &text)
{
    // Goes through the clipboard, so the memo's own paste path runs as it would for the teacher.
    QApplication::clipboard()->setText(text);
    memo->paste();
}

} // namespace

class TestZoomForm : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { base::InterfaceTexts::applyEnglish(); }

    // field is the object name of the focused line edit, and before is its text. pasted is added
    // at the end of the zoom text, and closeWithKey closes with F2 instead of close(). after is
    // what the field gets back, with line breaks turned into blanks; htmlTab says whether tab 1 is
    // shown.
    void zoomReturnsItsTextToTheFocusedField_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<bool>("closeWithKey");
        QTest::addColumn<QString>("after");
        QTest::addColumn<bool>("htmlTab");
        // "Look" plus " up\nthe map" returns as "Look up the map": the line break becomes one
        // blank.
        QTest::newRow("two lines become one") << "TipEdit"
                                              << "Look"
                                              << " up\nthe map" << true << "Look up the map" << false;
        // A question that starts with the HTML marker shows the second tab. "\r\n?" returns as "
        // ?", so a CR LF pair also becomes a single blank.
        QTest::newRow("HTML question shows the tab") << "FrageEdit"
                                                     << "<!--html--><b>Rome</b>"
                                                     << "\r\n?" << false << "<!--html--><b>Rome</b> ?" << true;
        QTest::newRow("title") << "TitelEdit"
                               << "Rivers"
                               << "\nof Europe" << true << "Rivers of Europe" << false;
        // Nothing is pasted, so the answer returns unchanged. A plain text hides the HTML tab.
        QTest::newRow("plain answer hides the tab") << "AntwortBEdit"
                                                    << "Paris"
                                                    << "" << true << "Paris" << false;
    }
    void zoomReturnsItsTextToTheFocusedField()
    {
        QFETCH(QString, field);
        QFETCH(QString, before);
        QFETCH(bool, closeWithKey);
        ComposerFolder folder;
        base::ScriptedPrompter prompter;
        Composer c;
        QVERIFY(QTest::qWaitForWindowActive(&c.main));
        auto *edit = c.form->findChild<QLineEdit *>(field);
        edit->setText(before);
        edit->setFocus();

        bool htmlTab = false;
        QString shown;
        QFont font;
        // The script records what the window shows and checks its starting state: first tab, focus
        // in the memo and undo greyed. It then pastes at the end and closes.
        prompter.dialogs.enqueue(inZoom([&](TZoomForm &zoom) {
            shown = zoom.text();
            font = zoom.RxRichMemo()->font();
            htmlTab = zoom.ZoomPageControl()->isTabVisible(1);
            QCOMPARE(zoom.ZoomPageControl()->currentIndex(), 0);
            QVERIFY(zoom.RxRichMemo()->hasFocus());
            QVERIFY(!zoom.ToolButton1()->isEnabled()); // the field's text is no step to undo
            zoom.RxRichMemo()->moveCursor(QTextCursor::End);
            // Fetched inside the script, which runs during the trigger below while this test
            // function is still current.
            QFETCH(QString, pasted);
            paste(zoom.RxRichMemo(), pasted);
            if (closeWithKey)
                QTest::keyClick(zoom.RxRichMemo(), Qt::Key_F2);
            else
                zoom.close();
        }));
        c.form->ZoomToolButton()->trigger();
        QCOMPARE(shown, before);
        // The memo uses the same font family as the field it zooms.
        QCOMPARE(font.family(), edit->font().family());
        QTEST(htmlTab, "htmlTab");
        QTEST(edit->text(), "after");
        // Focus goes back to the field the zoom window was opened for.
        QVERIFY(edit->hasFocus());
        // The shared instance is emptied once its text has gone back to the field.
        QVERIFY(TZoomForm::instance().text().isEmpty()); // emptied for the next use
        QVERIFY(prompter.dialogs.isEmpty());
        QVERIFY(prompter.unexpected.isEmpty());
    }

    // Whatever the zoom window was left with, it checks in the language the composer checks in.
    void theZoomWindowChecksInTheComposersLanguage()
    {
        ComposerFolder folder;
        base::ScriptedPrompter prompter;
        Composer c;
        // The language box is found by object name, as a combo box.
        auto *composerBox = c.form->findChild<QComboBox *>(QStringLiteral("SpellLanguageComboBox1"));
        QVERIFY(composerBox);
        if (composerBox->count() < 2)
            QFAIL("two spell languages are needed: scripts/deps.sh installs them");
        auto *edit = c.form->findChild<QLineEdit *>(QStringLiteral("FrageEdit"));
        // The last entry comes first, then entry 0, so the zoom window must follow the composer's
        // box each time rather than keep the previous language.
        for (const int index : {composerBox->count() - 1, 0}) {
            composerBox->setCurrentIndex(index);
            edit->setFocus();
            QString zoomLanguage;
            prompter.dialogs.enqueue(inZoom([&](TZoomForm &zoom) {
                zoomLanguage = zoom.spellLanguageBox()->currentText();
                zoom.close();
            }));
            c.form->ZoomToolButton()->trigger();
            QCOMPARE(zoomLanguage, composerBox->currentText());
        }
        QVERIFY(prompter.unexpected.isEmpty());
    }

    // The zoom window's HTML recognition must not wear the picture of the composer's HTML switch.
    void htmlRecognitionLooksAlikeInBothWindowsAndUnlikeTheHtmlSwitch()
    {
        ComposerFolder folder;
        base::ScriptedPrompter prompter;
        Composer c;
        // Icons are compared as 24 by 24 images. ToolButton25 is the composer's recognition button
        // and ToolButton26 its HTML switch.
        auto picture = [](const QIcon &icon) { return icon.pixmap(24, 24).toImage(); };
        const QImage recognition = picture(c.form->findChild<QAction *>(QStringLiteral("ToolButton25"))->icon());
        const QImage htmlSwitch = picture(c.form->findChild<QAction *>(QStringLiteral("ToolButton26"))->icon());
        const QImage zoomRecognition = picture(TZoomForm::instance().ToolButton5()->icon());
        QVERIFY(!recognition.isNull());
        QVERIFY(recognition != htmlSwitch);
        QCOMPARE(zoomRecognition, recognition);
    }

    // Return closes and hands the text back, while Escape throws the typing away. With the spin
    // box focused the zoom command does nothing.
    void enterClosesAndEscapeReturnsNothing()
    {
        ComposerFolder folder;
        base::ScriptedPrompter prompter;
        Composer c;
        QVERIFY(QTest::qWaitForWindowActive(&c.main));
        QLineEdit *answer = c.form->AntwortEdit(0);
        answer->setText(QStringLiteral("Paris"));
        answer->setFocus();

        prompter.dialogs.enqueue(inZoom([](TZoomForm &zoom) {
            QTest::keyClicks(zoom.RxRichMemo(), " France");
            // The typed " France" is appended at the end of the text, so the answer reads "Paris
            // France".
            QTest::keyClick(zoom.RxRichMemo(), Qt::Key_Return);
        }));
        c.form->ZoomToolButton()->trigger();
        QCOMPARE(answer->text(), QStringLiteral("Paris France"));

        prompter.dialogs.enqueue(inZoom([](TZoomForm &zoom) {
            QTest::keyClicks(zoom.RxRichMemo(), " typed away");
            // Escape throws away " typed away", and the answer keeps the text from the first
            // round.
            QTest::keyClick(zoom.RxRichMemo(), Qt::Key_Escape);
        }));
        c.form->ZoomToolButton()->trigger();
        QVERIFY(prompter.dialogs.isEmpty()); // the window was there
        QCOMPARE(answer->text(), QStringLiteral("Paris France"));

        // Outside a text field nothing is zoomed.
        c.form->SpinEdit1()->setFocus();
        // No script is queued here, and unexpected staying empty shows that no dialog came.
        c.form->ZoomToolButton()->trigger();
        QVERIFY(prompter.unexpected.isEmpty());
    }

    // The first close meets a warning about characters the file cannot keep, and the queued No
    // keeps the window open with π still in it. The second close gets Yes and the window returns;
    // the field keeps its text.
    void closingOverCharactersTheFileLacksAsks()
    {
        ComposerFolder folder;
        base::ScriptedPrompter prompter;
        Composer c;
        QVERIFY(QTest::qWaitForWindowActive(&c.main));
        QLineEdit *question = c.form->FrageEdit();
        question->setText(QStringLiteral("Area: ") + kPi + QStringLiteral(" r\u00b2"));
        question->setFocus();

        // Answers are used in order: No for the first warning, Yes for the second.
        prompter.answers.enqueue(Button::No);
        prompter.answers.enqueue(Button::Yes);
        bool stayedOpen = false;
        prompter.dialogs.enqueue(inZoom([&](TZoomForm &zoom) {
            zoom.close();
            // Read right after the first close, which must have been refused.
            stayedOpen = zoom.isVisible() && zoom.text().contains(kPi);
            zoom.close();
        }));
        c.form->ZoomToolButton()->trigger();
        QVERIFY(stayedOpen);
        // Both closes asked, so two boxes; the first is the warning with a question beep.
        QCOMPARE(prompter.boxes.size(), 2);
        QCOMPARE(prompter.boxes[0].kind, base::BoxKind::Warning);
        QCOMPARE(prompter.boxes[0].text, base::InterfaceTexts::line(base::Line::ZoomUnicodeLostWarning));
        QCOMPARE(prompter.beeps.value(0), base::Beep::Question);
        QCOMPARE(question->text(), QStringLiteral("Area: ") + kPi + QStringLiteral(" r\u00b2"));

        // Windows-1252's own characters above 255 ask nothing.
        question->setText(QStringLiteral("\u20ac \u2026 \u201cquoted\u201d"));
        prompter.dialogs.enqueue(inZoom([](TZoomForm &zoom) { zoom.close(); }));
        c.form->ZoomToolButton()->trigger();
        // Still two boxes: the euro sign, the ellipsis and the curly quotes raised no new warning.
        QCOMPARE(prompter.boxes.size(), 2);
        QCOMPARE(question->text(), QStringLiteral("\u20ac \u2026 \u201cquoted\u201d"));
        QVERIFY(prompter.unexpected.isEmpty());
    }

    // Each conversion is one undo step. ToolButton1 is undo, and ToolButton3 reapplies what was
    // undone; both start greyed.
    void conversionsAreStepsToUndo()
    {
        base::ScriptedPrompter prompter;
        TZoomForm zoom;
        zoom.show();
        QPlainTextEdit *memo = zoom.RxRichMemo();
        QVERIFY(!zoom.ToolButton1()->isEnabled() && !zoom.ToolButton3()->isEnabled());
        // The paste itself is the first step, so undo becomes enabled.
        paste(memo, kPi + QStringLiteral(" \u00e9 \u20ac \U0001F600"));
        QVERIFY(zoom.ToolButton1()->isEnabled());

        zoom.SpeedButton1()->click();
        // SpeedButton1 writes π as &#960; and the emoji as &#128512;, while é and € stay as they
        // are.
        QCOMPARE(zoom.text(), QStringLiteral("&#960; \u00e9 \u20ac &#128512;"));
        zoom.ToolButton1()->click();
        QCOMPARE(zoom.text(), kPi + QStringLiteral(" \u00e9 \u20ac \U0001F600"));
        QVERIFY(zoom.ToolButton3()->isEnabled());
        zoom.ToolButton3()->click();
        QCOMPARE(zoom.text(), QStringLiteral("&#960; \u00e9 \u20ac &#128512;"));
        // After redo there is nothing left to redo, so ToolButton3 is greyed again.
        QVERIFY(!zoom.ToolButton3()->isEnabled());

        memo->selectAll();
        // SpeedButton2 turns references back into characters. &#x3C0; in hex, &#960 without its
        // semicolon and &#960; all become π, the extra semicolon stays, and &#0; and the overlong
        // &#99999999999; stay as typed.
        paste(memo, QStringLiteral("&#x3C0; &#960 r &#960;; &#0; &#99999999999;"));
        zoom.SpeedButton2()->click();
        QCOMPARE(zoom.text(), kPi + u' ' + kPi + QStringLiteral(" r ") + kPi + QStringLiteral("; &#0; &#99999999999;"));
        QVERIFY(prompter.unexpected.isEmpty());
    }

    // ToolButton4 is spell check and ToolButton5 toggles HTML recognition, whose tooltip follows
    // its state. The tooltips switch language with the interface texts.
    void spellAndHtmlRecognitionButtons()
    {
        TZoomForm zoom;
        QVERIFY(zoom.ToolButton4()->isEnabled());
        QCOMPARE(zoom.ToolButton5()->toolTip(), QStringLiteral("Spell checker's HTML recognition disabled"));
        zoom.ToolButton5()->click();
        QVERIFY(zoom.htmlRecognition());
        QCOMPARE(zoom.ToolButton5()->toolTip(), QStringLiteral("Spell checker's HTML recognition enabled"));
        QCOMPARE(zoom.SpeedButton1()->toolTip(), QStringLiteral("Unicode --> Numeric"));
        QCOMPARE(zoom.ToolButton1()->toolTip(), base::InterfaceTexts::derived(base::Derived::EditorEditUndoItemHint));
        base::InterfaceTexts::applyGerman();
        QCOMPARE(zoom.ToolButton5()->toolTip(), base::InterfaceTexts::line(base::Line::HtmlRecognitionOnHint));
        QCOMPARE(zoom.RxRichMemo()->toolTip(), base::InterfaceTexts::line(base::Line::ZoomRxRichMemoHint));
        // In German the spell check tooltip must no longer be the English text.
        QVERIFY(zoom.ToolButton4()->toolTip() != QStringLiteral("Spell check"));
    }

    // Showing tab 1 writes the memo to temp.html and loads it into the HtmlView. Each later switch
    // to that tab writes and loads it again.
    void previewShowsTheRenderedHtml()
    {
        base::ScriptedPrompter prompter;
        TZoomForm zoom;
        zoom.resize(640, 420);
        zoom.show();
        paste(zoom.RxRichMemo(), QStringLiteral("<!--html--><h1>Rivers</h1>\n<p>The &#960; river <b>flows</b></p>"));
        QSignalSpy loaded(zoom.ZoomWebBrowser(), &richtext::HtmlView::loadFinished);
        // Ink is counted before the tab shows. More than 200 extra pixels afterwards proves the
        // page was drawn.
        const int before = inkPixels(zoom.ZoomWebBrowser());
        zoom.ZoomPageControl()->setCurrentIndex(1);
        QVERIFY(loaded.wait());
        // The first argument of loadFinished is its success flag.
        QCOMPARE(loaded.first().first().toBool(), true);
        // HTML turns the source's line break into a blank.
        QCOMPARE(zoom.ZoomWebBrowser()->toPlainText().trimmed(),
                 QStringLiteral("Rivers \nThe ") + kPi + QStringLiteral(" river flows"));
        QVERIFY(zoom.ZoomWebBrowser()->isVisible());
        QVERIFY(inkPixels(zoom.ZoomWebBrowser()) > before + 200);
        QVERIFY(zoom.previewFile().endsWith(QStringLiteral("/temp.html")));
        saveShot(&zoom, QStringLiteral("zoom-html-preview"));

        // Every preview writes the file anew.
        zoom.ZoomPageControl()->setCurrentIndex(0);
        zoom.RxRichMemo()->selectAll();
        paste(zoom.RxRichMemo(), QStringLiteral("<i>Lakes</i> \u20ac"));
        zoom.ZoomPageControl()->setCurrentIndex(1);
        QVERIFY(loaded.wait());
        QCOMPARE(zoom.ZoomWebBrowser()->toPlainText().trimmed(), QStringLiteral("Lakes \u20ac"));
        QVERIFY(prompter.unexpected.isEmpty());
    }

    // Saves a shot of the plain text page and checks that every control has a name.
    void textScreenshot()
    {
        TZoomForm zoom;
        zoom.resize(640, 420);
        zoom.show();
        paste(zoom.RxRichMemo(), QStringLiteral("Where does the river &#960; flow?"));
        saveShot(&zoom, QStringLiteral("zoom-text"));
        QVERIFY(controlsWithoutName(&zoom).isEmpty());
    }

    // ToolButton21 is the composer's undo and ToolButton26 its HTML switch. Undo is enabled only
    // for a focused field that has a step to undo.
    void htmlSwitchAndUndoInTheComposer()
    {
        ComposerFolder folder;
        base::ScriptedPrompter prompter;
        Composer c;
        QVERIFY(QTest::qWaitForWindowActive(&c.main));
        QAction *undo = c.form->ToolButton21();
        QAction *html = c.form->ToolButton26();
        QLineEdit *answer = c.form->AntwortEdit(2);
        QVERIFY(!undo->isEnabled());

        answer->setFocus();
        QVERIFY(!undo->isEnabled()); // nothing typed yet
        QTest::keyClicks(answer, "Oslo");
        QVERIFY(undo->isEnabled());
        html->trigger();
        QCOMPARE(answer->text(), QStringLiteral("<!--html-->Oslo"));
        // 11 is the length of "<!--html-->", so the caret stays in front of "Oslo" after the
        // switch.
        QCOMPARE(answer->cursorPosition(), 11);
        // The switch is one step back, the typing before it another.
        QTest::keyClick(answer, Qt::Key_F3);
        // F3 takes back the switch alone and unchecks it; the undo action then takes back the
        // typing.
        QCOMPARE(answer->text(), QStringLiteral("Oslo"));
        QVERIFY(!html->isChecked());
        undo->trigger();
        QCOMPARE(answer->text(), QString());
        QVERIFY(!undo->isEnabled());

        // Leaving for a field without the switch keeps undo for that field only.
        QTest::keyClicks(answer, "Bergen");
        c.form->ErklaerungEdit()->setFocus();
        // The explanation field has no HTML switch, and its undo ignores the "Bergen" typed in the
        // answer.
        QVERIFY(!undo->isEnabled() && !html->isEnabled());
        QTest::keyClicks(c.form->ErklaerungEdit(), "x");
        QVERIFY(undo->isEnabled());
        c.form->SpinEdit1()->setFocus();
        QVERIFY(!undo->isEnabled());
        // After the spin box greys undo, the title field's own typing enables it again. One undo
        // empties that field.
        c.form->TitelEdit()->setFocus();
        QTest::keyClicks(c.form->TitelEdit(), " 2");
        QVERIFY(undo->isEnabled());
        undo->trigger();
        QCOMPARE(c.form->TitelEdit()->text(), QString());
        QVERIFY(prompter.unexpected.isEmpty());
    }

    // The zoom status tip is the part after the first "|" of its hint text. The undo tooltip is
    // the part before it, and follows the German texts.
    void composerHints()
    {
        ComposerFolder folder;
        base::ScriptedPrompter prompter;
        Composer c;
        QCOMPARE(c.form->ZoomToolButton()->statusTip(),
                 base::InterfaceTexts::text(base::Text::ZoomWindowHint).section(u'|', 1));
        QCOMPARE(c.form->ToolButton21()->toolTip(), QStringLiteral("Undo"));
        base::InterfaceTexts::applyGerman();
        QCOMPARE(c.form->ToolButton21()->toolTip(),
                 base::InterfaceTexts::text(base::Text::UndoHint).section(u'|', 0, 0));
    }
};

QTEST_MAIN(TestZoomForm)
#include "test_zoomform.moc"
