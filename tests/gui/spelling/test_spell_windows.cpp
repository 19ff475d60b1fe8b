/*
 * Checks spelling from inside the program's windows rather than on a bare edit: the rich text
 * editor of the editor fixture, the zoom window and the main quiz form. Each test first picks
 * American English in the window's language combo box, since choosing an entry sets the checker,
 * then starts the check with F7 or the window's button and works the dialog. The Editor fixture
 * routes boxes to the fixture's scripted prompter so the completion message can be counted. The
 * last test checks that a new editor takes the language named in the settings and that another
 * choice is handed back to the main form.
 */
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include "base/core/InterfaceTexts.h"
#include "common/ProgramFolder.h"
#include "composer/ui/TZoomForm.h"
#include "gui/richtext/EditorFixture.h"
#include "shell/ui/TQuizForm.h"
#include "spelling/ui/TSpellChecker.h"
#include "spelling/ui/TSpellLanguageComboBox.h"
#include "spelling/ui/TSpellerDialog2.h"

using namespace examora;
using spelling::TSpellChecker;
using spelling::TSpellLanguageComboBox;

namespace {

/** Puts American English from the Hunspell dictionaries in force; false when it is not installed. */
bool chooseEnglish(TSpellLanguageComboBox *box)
{
    // Setting each index also changes the checker's language, so on false the last entry stays in
    // force.
    for (int i = 0; i < box->count(); ++i) {
        box->setCurrentIndex(i);
        if (box->currentEntry().language == 1033 && box->currentEntry().engine == spelling::SpellerType::sptMSOffice)
            return true;
    }
    return false;
}

/** The spell-check dialog of a checker, when it is shown. */
spelling::TSpellerDialog2 *shownDialog(const TSpellChecker *checker)
{
    // A dialog that was made but is hidden counts as none, so a finished check reads as null.
    return checker->dialog() && checker->dialog()->isVisible() ? checker->dialog() : nullptr;
}

struct Editor
{
    ProgramFolder folder; // the user dictionary goes here
    // Declared after folder, so the program folder exists when the fixture builds its form and is
    // removed after it.
    EditorFixture f;

    Editor()
    {
        // Boxes go to the fixture's prompter, and English texts let the completion text be
        // compared.
        base::Prompter::setInstance(&f.prompter);
        base::InterfaceTexts::applyEnglish();
    }
    ~Editor() { base::Prompter::setInstance(nullptr); }
};

} // namespace

class TestSpellWindows : public QObject
{
    Q_OBJECT

private slots:
    void editorChecksOnF7AndItsButton_data();
    void editorChecksOnF7AndItsButton();
    void zoomWindowChecksItsTextLeavingTagsAlone();
    void checkFromTheEndStillSaysItRan();
    void editorTakesAndKeepsTheLanguageOfTheSettings();
};

void TestSpellWindows::editorChecksOnF7AndItsButton_data()
{
    QTest::addColumn<bool>("byKey");
    QTest::newRow("F7") << true;
    QTest::newRow("Spellcheck button") << false;
}

void TestSpellWindows::editorChecksOnF7AndItsButton()
{
    QFETCH(bool, byKey);
    Editor e;
    // The language box must have entries at all before English is looked for.
    QVERIFY(e.f.form.spellLanguageBox()->count() > 0);
    QVERIFY(chooseEnglish(e.f.form.spellLanguageBox()));
    e.f.setText(QStringLiteral("Good text.\nA wrnog word here."));
    // Caret at 0, so the check runs from the start and passes over the correct first line.
    e.f.select(0, 0);
    if (byKey)
        QTest::keyClick(e.f.editor(), Qt::Key_F7);
    else
        e.f.form.findChild<QToolButton *>(QStringLiteral("Spellcheck"))->click();
    auto *dialog = shownDialog(e.f.form.spellChecker());
    QVERIFY(dialog);
    QCOMPARE(e.f.editor()->textCursor().selectedText(), QStringLiteral("wrnog"));
    // The dialog shows only the line holding the finding, not the whole text.
    QCOMPARE(dialog->Misspelling->toPlainText(), QStringLiteral("A wrnog word here."));
    const auto wrong = dialog->Variants->findItems(QStringLiteral("wrong"), Qt::MatchExactly);
    QVERIFY(!wrong.isEmpty());
    dialog->Variants->setCurrentItem(wrong.first());
    dialog->ChangeButton->click();
    QCOMPARE(e.f.text(), QStringLiteral("Good text.\nA wrong word here."));
    QVERIFY(!dialog->isVisible());
    QCOMPARE(e.f.prompter.boxes.size(), 1);
    QCOMPARE(e.f.prompter.boxes.first().text, QStringLiteral("Spell check is completed!"));
    // The change goes through the form's document, which is then marked modified.
    QVERIFY(e.f.form.document()->isModified());
}

// F7 with the caret behind the last word checks nothing, but must not leave the teacher wondering.
void TestSpellWindows::checkFromTheEndStillSaysItRan()
{
    Editor e;
    QVERIFY(chooseEnglish(e.f.form.spellLanguageBox()));
    e.f.setText(QStringLiteral("A wrnog word here."));
    e.f.editor()->moveCursor(QTextCursor::End);
    QTest::keyClick(e.f.editor(), Qt::Key_F7);
    // The caret is past every word, so no dialog shows, yet the completion box still appears once.
    QVERIFY(!shownDialog(e.f.form.spellChecker()));
    QCOMPARE(e.f.prompter.boxes.size(), 1);
    QCOMPARE(e.f.prompter.boxes.first().text, QStringLiteral("Spell check is completed!"));
    QCOMPARE(e.f.text(), QStringLiteral("A wrnog word here."));
}

void TestSpellWindows::zoomWindowChecksItsTextLeavingTagsAlone()
{
    ProgramFolder folder;
    base::ScriptedPrompter prompter;
    base::Prompter::setInstance(&prompter);
    base::InterfaceTexts::applyEnglish();
    {
        composer::TZoomForm zoom;
        zoom.show();
        QVERIFY(chooseEnglish(zoom.spellLanguageBox()));
        zoom.RxRichMemo()->setPlainText(QStringLiteral("<strng>wrnog</strng> text"));
        // The tool button toggles recognition, so it is clicked only when recognition is off.
        if (!zoom.htmlRecognition())
            zoom.ToolButton5()->click();
        QVERIFY(zoom.htmlRecognition());
        zoom.RxRichMemo()->moveCursor(QTextCursor::Start);
        QTest::keyClick(zoom.RxRichMemo(), Qt::Key_F7);
        auto *dialog = shownDialog(zoom.spellChecker());
        QVERIFY(dialog);
        QCOMPARE(zoom.RxRichMemo()->textCursor().selectedText(), QStringLiteral("wrnog"));
        dialog->SkipButton->click();
        QVERIFY(!dialog->isVisible());

        // Without recognition the tags are words too, and the spell button starts the check.
        zoom.ToolButton5()->click();
        QVERIFY(!zoom.htmlRecognition());
        zoom.RxRichMemo()->moveCursor(QTextCursor::Start);
        // This button starts the check like F7; without recognition the first tag name is flagged
        // first.
        zoom.ToolButton4()->click();
        QVERIFY(shownDialog(zoom.spellChecker()));
        QCOMPARE(zoom.RxRichMemo()->textCursor().selectedText(), QStringLiteral("strng"));
        dialog->CancelButton->click();
    }
    base::Prompter::setInstance(nullptr);
}

void TestSpellWindows::editorTakesAndKeepsTheLanguageOfTheSettings()
{
    // The name the list shows for American English.
    QString english;
    {
        // A scratch folder and a lone checker read the shown name of American English from the
        // list, so the test does not spell it out.
        ProgramFolder scratch;
        TSpellChecker checker;
        TSpellLanguageComboBox box;
        box.setSpellChecker(&checker);
        QVERIFY(chooseEnglish(&box));
        english = box.currentText();
    }
    ProgramFolder folder({{9, english}, {22, QStringLiteral("sptMSOffice")}});
    folder.makeNetworkFolder();
    base::ScriptedPrompter prompter;
    base::Prompter::setInstance(&prompter);
    {
        shell::TQuizForm main;
        QCOMPARE(main.spellLanguage(), (base::SpellLanguageSetting{english, QStringLiteral("sptMSOffice")}));
        // A new editor under the main form takes that setting: its box shows English and its
        // checker uses code 1033.
        richtext::TRichTextForm editor(&main);
        QCOMPARE(editor.spellLanguageBox()->currentText(), english);
        QCOMPARE(editor.spellChecker()->Language(), quint16(1033));

        // Another choice is kept for the settings file.
        TSpellLanguageComboBox *box = editor.spellLanguageBox();
        // Picks whichever of the first two entries is not current, so the index really changes.
        const int other = box->currentIndex() == 0 ? 1 : 0;
        box->setCurrentIndex(other);
        QCOMPARE(main.spellLanguage().name, box->itemText(other));
        // The engine is kept by name, as SpellerTypeName gives it.
        QCOMPARE(main.spellLanguage().engine, spelling::SpellerTypeName(int(box->currentEntry().engine)));
    }
    base::Prompter::setInstance(nullptr);
}

QTEST_MAIN(TestSpellWindows)
#include "test_spell_windows.moc"
