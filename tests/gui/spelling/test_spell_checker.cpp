/*
 * Drives the spell checker and its dialog end to end with the real Hunspell engine, with message
 * boxes going to a scripted prompter so that each finish message can be counted. Each test builds
 * a Checking fixture, calls CheckControl on an edit, and then clicks dialog buttons, reading the
 * edit's selection, the dialog's widgets and the checker's signals after each click. The check
 * walks the text one finding at a time: each button either moves to the next finding or, after the
 * last one, hides the dialog, emits finished and shows the completion box. One data-driven test
 * calls presentFinding directly to pin the button states for each kind of finding.
 */
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTextEdit>

#include "base/core/InterfaceTexts.h"
#include "base/core/ScriptedPrompter.h"
#include "common/ProgramFolder.h"
#include "common/WindowChecks.h"
#include "spelling/ui/TSpellChecker.h"
#include "spelling/ui/TSpellLanguageComboBox.h"
#include "spelling/ui/TSpellerDialog2.h"

using namespace examora;
using namespace examora::spelling;
using base::BoxKind;

namespace {

// Language code that the checker and the combo box use for American English; 1049 and 1031 further
// down are passed in the same way.
constexpr quint16 kEnglishUS = 1033;

/** A window with a rich edit, a checker set to American English with the real Hunspell, and a scripted user. */
struct Checking
{
    // Declared first, so it exists before the checker is built; the user dictionary CUSTOM.DIC is
    // read back from this folder in addedWordsStayInTheUserDictionary.
    ProgramFolder folder;
    // Records each box the checker asks for instead of showing it; finishMessages reads its boxes
    // list and the modal test queues dialog handlers on it.
    base::ScriptedPrompter prompter;
    QWidget window;
    // Owned by window through the parent link, so it is deleted together with the window.
    QTextEdit *edit = new QTextEdit(&window);
    // Built after window, so its parent already exists; as a member it is destroyed before window.
    TSpellChecker checker{&window};

    // The prompter must be in place before any check so that boxes land in it, English texts make
    // strings such as Unknown word match, and the caret goes to the start because a check begins
    // at the caret.
    explicit Checking(const QString &text, quint16 language = kEnglishUS)
    {
        base::Prompter::setInstance(&prompter);
        base::InterfaceTexts::applyEnglish();
        edit->setObjectName(QStringLiteral("Editor"));
        edit->setPlainText(text);
        edit->moveCursor(QTextCursor::Start);
        // Default engine settings point the checker at the installed dictionaries;
        // languageListWithoutLanguagesDisablesTheChecker replaces them with empty folders.
        checker.setEngineSettings(SpellEngineSettings::defaults());
        checker.setLanguage(language);
        window.resize(500, 300);
        window.show();
    }
    // Clears the global prompter before the members, prompter itself among them, are destroyed.
    ~Checking() { base::Prompter::setInstance(nullptr); }

    // Null until the checker has made its dialog, as
    // languageListWithoutLanguagesDisablesTheChecker relies on.
    TSpellerDialog2 *dialog() const { return checker.dialog(); }
    // A dialog that exists but is hidden counts as not showing; after the last finding it stays
    // alive but hidden.
    bool showing() const { return dialog() && dialog()->isVisible(); }
    /** The finish messages shown so far. */
    int finishMessages() const
    {
        int count = 0;
        // Only information boxes with the English completion text count; each match adds the bool
        // as 0 or 1, so two completions give 2.
        for (const auto &box : prompter.boxes)
            count += box.kind == BoxKind::Information && box.text == QStringLiteral("Spell check is completed!");
        return count;
    }
    // The checker selects the flagged word in the edit, so the selection is the current finding.
    QString selected() const { return edit->textCursor().selectedText(); }
    void choose(const QString &variant) const
    {
        // The variant must be offered word for word; the test fails with its name when it is
        // missing.
        const auto items = dialog()->Variants->findItems(variant, Qt::MatchExactly);
        QVERIFY2(!items.isEmpty(), qPrintable(variant + QStringLiteral(" is not offered")));
        dialog()->Variants->setCurrentItem(items.first());
    }
};

} // namespace

class TestSpellChecker : public QObject
{
    Q_OBJECT

private slots:
    void findsAndChangesAMisspelledWord();
    void buttonsCarryTheCheckOn_data();
    void buttonsCarryTheCheckOn();
    void addedWordsStayInTheUserDictionary();
    void deleteRemovesARepeatedWord();
    void htmlTagsAreNeverFlagged_data();
    void htmlTagsAreNeverFlagged();
    void aMemoIsCheckedFromItsBeginningAndASelectionAlone();
    void editingTheFlaggedWordChangesOnlyIt();
    void cancelFinishesAndTellsSo();
    void leavingTheDialogAndStartingAgain();
    void dialogTextsFollowTheInterfaceLanguage();
    void languageWithoutEngineFindsNothingAndSaysNothing();
    void languageListWithoutLanguagesDisablesTheChecker();
    void languageListSetsTheChecker();
    void modalDialogRunsTheWholeCheckInOneLoop();
    void buttonsFollowTheKindOfFinding_data();
    void buttonsFollowTheKindOfFinding();
    void unsupportedControlIsRefused();
    void dialogShot();
};

void TestSpellChecker::findsAndChangesAMisspelledWord()
{
    Checking c(QStringLiteral("This house is a mispeled word."));
    // The check starts at the caret, which the fixture put at 0, and stops on the first unknown
    // word.
    c.checker.CheckControl(c.edit);
    QVERIFY(c.showing());
    QCOMPARE(c.checker.lastCode(), SpellReturnCode::srUnknownInputWord);
    QCOMPARE(c.selected(), QStringLiteral("mispeled"));
    QCOMPARE(c.dialog()->InfoMsg->text(), QStringLiteral("Unknown word"));
    QVERIFY(c.dialog()->windowTitle().startsWith(QStringLiteral("Language English")));
    // For a one-line text the Misspelling box holds the whole text around the finding.
    QCOMPARE(c.dialog()->Misspelling->toPlainText(), c.edit->toPlainText());
    QVERIFY(c.dialog()->Variants->count() > 0);
    // The first variant is preselected, so Change without a choice would take row 0.
    QCOMPARE(c.dialog()->Variants->currentRow(), 0);
    QCOMPARE(c.finishMessages(), 0);

    // The spies start only now, so they count just what the Change click causes.
    QSignalSpy changes(&c.checker, &TSpellChecker::changeText);
    QSignalSpy finished(&c.checker, &TSpellChecker::finished);
    c.choose(QStringLiteral("misspelled"));
    c.dialog()->ChangeButton->click();
    QCOMPARE(c.edit->toPlainText(), QStringLiteral("This house is a misspelled word."));
    QCOMPARE(changes.size(), 1);
    // changeText carries position then length: "mispeled" starts after "This house is a ", 16
    // characters, and has 8 letters.
    QCOMPARE(changes.first().at(0).toInt(), 16);
    QCOMPARE(changes.first().at(1).toInt(), 8);
    // With no further finding the dialog hides, finished fires once and the completion box appears
    // once.
    QVERIFY(!c.showing());
    QCOMPARE(finished.size(), 1);
    QCOMPARE(c.finishMessages(), 1);
}

void TestSpellChecker::buttonsCarryTheCheckOn_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("variant");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("nextFinding"); // -1: the check has finished

    // The second "recieve" starts at 12: seven letters, a space, "and" and a space.
    QTest::newRow("skip stops at the next one") << "SkipButton"
                                                << ""
                                                << "recieve and recieve" << 12;
    // Rows with -1 end with the dialog hidden and one completion box shown.
    QTest::newRow("skip all passes the word everywhere") << "SkipAllButton"
                                                         << ""
                                                         << "recieve and recieve" << -1;
    QTest::newRow("change changes this one") << "ChangeButton"
                                             << "receive"
                                             << "receive and recieve" << 12;
    QTest::newRow("change all changes every one") << "ChangeAllButton"
                                                  << "receive"
                                                  << "receive and receive" << -1;
}

void TestSpellChecker::buttonsCarryTheCheckOn()
{
    QFETCH(QString, button);
    QFETCH(QString, variant);
    QFETCH(QString, text);
    QFETCH(int, nextFinding);
    Checking c(QStringLiteral("recieve and recieve"));
    c.checker.CheckControl(c.edit);
    QVERIFY(c.showing());
    if (!variant.isEmpty())
        c.choose(variant);
    // Buttons are looked up by object name, so the data column must hold the dialog's object
    // names.
    c.dialog()->findChild<QPushButton *>(button)->click();
    QCOMPARE(c.edit->toPlainText(), text);
    // Rows with a position still show the dialog, stopped on the second word.
    QCOMPARE(c.showing(), nextFinding >= 0);
    QCOMPARE(c.finishMessages(), nextFinding >= 0 ? 0 : 1);
    if (nextFinding >= 0)
        QCOMPARE(c.edit->textCursor().selectionStart(), nextFinding);
}

void TestSpellChecker::addedWordsStayInTheUserDictionary()
{
    {
        Checking c(QStringLiteral("Quorvex met Quorvex."));
        c.checker.CheckControl(c.edit);
        QVERIFY(c.showing());
        QVERIFY(c.dialog()->AddButton->isEnabled());
        // Add writes the word to the user dictionary and moves on; the second Quorvex is then
        // known, so the check ends at once.
        c.dialog()->AddButton->click();
        QVERIFY(!c.showing()); // the second one is known now
        QCOMPARE(c.finishMessages(), 1);
        // The added word lands in CUSTOM.DIC inside the program folder.
        QFile dictionary(c.folder.path(QStringLiteral("CUSTOM.DIC")));
        QVERIFY(dictionary.open(QIODevice::ReadOnly));
        QVERIFY(dictionary.readAll().contains("Quorvex"));

        // A new checker (new spellers) knows the word from the dictionary file.
        TSpellChecker fresh(&c.window);
        // A fresh checker with its own spellers finds nothing, so its dialog stays hidden, which
        // shows the word was read back from the file.
        fresh.setLanguage(kEnglishUS);
        fresh.CheckControl(c.edit);
        QVERIFY(!fresh.dialog()->isVisible());
    }
}

void TestSpellChecker::deleteRemovesARepeatedWord()
{
    Checking c(QStringLiteral("Look at the the cat."));
    // Repeated words are looked for only when spoFindRepeatWord is added to the default options.
    c.checker.setOptions(defaultSpellOptions() | SpellOption::spoFindRepeatWord);
    c.checker.CheckControl(c.edit);
    QVERIFY(c.showing());
    QCOMPARE(c.checker.lastCode(), SpellReturnCode::srRepeatWord);
    QCOMPARE(c.dialog()->InfoMsg->text(), QStringLiteral("Repeated word"));
    // For a repeated word Delete takes the place of Change.
    QVERIFY(c.dialog()->DelButton->isVisible());
    QVERIFY(!c.dialog()->ChangeButton->isVisible());
    QSignalSpy changes(&c.checker, &TSpellChecker::changeText);
    c.dialog()->DelButton->click();
    QCOMPARE(c.edit->toPlainText(), QStringLiteral("Look at the cat."));
    QCOMPARE(changes.size(), 1);
    // The third argument is the new text, empty for a delete, which removes one "the" and one
    // space.
    QCOMPARE(changes.first().at(2).toString(), QString());
    QVERIFY(!c.showing());
}

void TestSpellChecker::htmlTagsAreNeverFlagged_data()
{
    QTest::addColumn<bool>("html");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("caret");
    // findings lists the words the dialog stops on, in order.
    QTest::addColumn<QStringList>("findings");

    const QString bold = QStringLiteral("Good <strng>wrnog</strng> text");
    QTest::newRow("word between tags alone") << true << bold << 0 << QStringList{"wrnog"};
    // Without recognition the tag names are checked as words, once in the opening and once in the
    // closing tag.
    QTest::newRow("tags are words without recognition") << false << bold << 0 << QStringList{"strng", "wrnog", "strng"};
    // The comment runs to its closing marker even past a less-than sign, so wrnog inside it is
    // skipped.
    QTest::newRow("comment with a less-than skipped whole")
        << true << QStringLiteral("<!-- a < b wrnog --> fine <i>bda</i>") << 0 << QStringList{"bda"};
    // Position 9 lies inside the opening tag, so the check starts after its closing bracket and
    // the attribute value wrnog is never flagged.
    QTest::newRow("caret inside a tag starts after it")
        << true << QStringLiteral("<span clss=wrnog>fine</span> bda") << 9 << QStringList{"bda"};
    // A tag without a closing bracket swallows the rest of the text, so only the word before it is
    // found.
    QTest::newRow("unclosed tag runs to the end") << true << QStringLiteral("bda <p wrnog") << 0 << QStringList{"bda"};
}

void TestSpellChecker::htmlTagsAreNeverFlagged()
{
    QFETCH(bool, html);
    QFETCH(QString, text);
    QFETCH(int, caret);
    QFETCH(QStringList, findings);
    Checking c(text);
    c.checker.setHtmlSupport(html);
    QTextCursor at = c.edit->textCursor();
    // The caret is set before the check because the check begins there.
    at.setPosition(caret);
    c.edit->setTextCursor(at);
    c.checker.CheckControl(c.edit);
    QStringList seen;
    // Skips through every finding; the cap of 10 ends the loop if the dialog kept showing.
    while (c.showing() && seen.size() < 10) {
        seen << c.selected();
        c.dialog()->SkipButton->click();
    }
    QCOMPARE(seen, findings);
}

void TestSpellChecker::aMemoIsCheckedFromItsBeginningAndASelectionAlone()
{
    Checking c(QStringLiteral("bda one wrnog two"));
    // A plain text edit is checked from its beginning whatever its selection, unlike the rich edit
    // below.
    auto *memo = new QPlainTextEdit(&c.window);
    memo->setObjectName(QStringLiteral("Memo"));
    memo->setPlainText(c.edit->toPlainText());
    memo->moveCursor(QTextCursor::End);
    memo->moveCursor(QTextCursor::WordLeft, QTextCursor::KeepAnchor); // "two"
    c.checker.CheckControl(memo);
    QVERIFY(c.showing());
    QCOMPARE(memo->textCursor().selectedText(), QStringLiteral("bda")); // from its beginning
    // Cancel ends this check so the next CheckControl starts a new one.
    c.checker.Cancel();

    // The rich edit: only the selection, started at its word.
    QTextCursor selection = c.edit->textCursor();
    // In "bda one wrnog two" position 6 is inside "one" and 15 inside "two", so "bda" lies outside
    // the selection and only wrnog is flagged.
    selection.setPosition(6); // inside "one"
    selection.setPosition(15, QTextCursor::KeepAnchor);
    c.edit->setTextCursor(selection);
    c.checker.CheckControl(c.edit);
    QCOMPARE(c.selected(), QStringLiteral("wrnog"));
    // Nothing else in the selection is flagged, so skipping wrnog ends the check.
    c.dialog()->SkipButton->click();
    QVERIFY(!c.showing());
}

void TestSpellChecker::editingTheFlaggedWordChangesOnlyIt()
{
    Checking c(QStringLiteral("One wrnog here"));
    c.checker.CheckControl(c.edit);
    // The Misspelling box is editable, so the flagged word can be typed over in it.
    auto *box = c.dialog()->Misspelling;
    QTextCursor inWord(box->document());
    // Positions 4 to 9 in "One wrnog here" cover exactly wrnog.
    inWord.setPosition(4);
    inWord.setPosition(9, QTextCursor::KeepAnchor);
    inWord.insertText(QStringLiteral("wrong"));
    // While the word is edited, Change All and Add are disabled and CancelEdit appears.
    QVERIFY(c.dialog()->isEdited());
    QVERIFY(c.dialog()->CancelEdit->isVisible());
    QVERIFY(!c.dialog()->ChangeAllButton->isEnabled());
    QVERIFY(!c.dialog()->AddButton->isEnabled());

    // Text outside the word is refused.
    QTextCursor outside(box->document());
    outside.setPosition(0);
    // An insert at 0 lies outside the word and is undone, leaving the text as edited.
    outside.insertText(QStringLiteral("X"));
    QCOMPARE(box->toPlainText(), QStringLiteral("One wrong here"));

    // CancelEdit brings back the original word and turns Add on again.
    c.dialog()->CancelEdit->click();
    QCOMPARE(box->toPlainText(), QStringLiteral("One wrnog here"));
    QVERIFY(c.dialog()->AddButton->isEnabled());
    QVERIFY(!c.dialog()->CancelEdit->isVisible());

    inWord = QTextCursor(box->document());
    inWord.setPosition(4);
    inWord.setPosition(9, QTextCursor::KeepAnchor);
    inWord.insertText(QStringLiteral("right"));
    // Change with an edited word writes the typed text rather than a variant.
    c.dialog()->ChangeButton->click();
    QCOMPARE(c.edit->toPlainText(), QStringLiteral("One right here"));
}

void TestSpellChecker::cancelFinishesAndTellsSo()
{
    Checking c(QStringLiteral("wrnog bda"));
    QSignalSpy finished(&c.checker, &TSpellChecker::finished);
    QSignalSpy cancelled(&c.checker, &TSpellChecker::cancelled);
    c.checker.CheckControl(c.edit);
    // Cancel emits both cancelled and finished and still shows the completion box.
    c.dialog()->CancelButton->click();
    QVERIFY(!c.showing());
    QCOMPARE(cancelled.size(), 1);
    QCOMPARE(finished.size(), 1);
    QCOMPARE(c.finishMessages(), 1);

    // With the finish message turned off, the second cancel shows no box, so the count stays at 1.
    c.checker.setShowFinishMessage(false);
    c.checker.CheckControl(c.edit);
    c.dialog()->CancelButton->click();
    QCOMPARE(c.finishMessages(), 1);
}

void TestSpellChecker::leavingTheDialogAndStartingAgain()
{
    Checking c(QStringLiteral("wrnog and bda"));
    c.checker.CheckControl(c.edit);
    // The dialog must be active first; it turns inactive only by losing activation.
    QVERIFY(QTest::qWaitForWindowActive(c.dialog()));
    // The user goes back to the document and edits it.
    QApplication::setActiveWindow(&c.window);
    // QTRY_VERIFY waits, because activation changes arrive through events.
    QTRY_VERIFY(c.dialog()->isInactive());
    // Inactive, the dialog offers Start, keeps only Cancel usable and clears its variants, since
    // the text may have changed meanwhile.
    QVERIFY(c.dialog()->StartButton->isVisible());
    QVERIFY(!c.dialog()->SkipButton->isEnabled());
    QVERIFY(!c.dialog()->ChangeButton->isVisible());
    QVERIFY(c.dialog()->CancelButton->isEnabled());
    QCOMPARE(c.dialog()->Variants->count(), 0);
    // The text changes while the dialog is inactive; wrnog is gone, so the new check has to stop
    // on bda.
    c.edit->setPlainText(QStringLiteral("fine and bda"));
    c.edit->moveCursor(QTextCursor::Start);

    c.dialog()->StartButton->click(); // a fresh check from the caret
    QVERIFY(!c.dialog()->StartButton->isVisible());
    QCOMPARE(c.selected(), QStringLiteral("bda"));
    QVERIFY(c.dialog()->SkipButton->isEnabled());
}

void TestSpellChecker::dialogTextsFollowTheInterfaceLanguage()
{
    Checking c(QStringLiteral("wrnog"));
    c.checker.CheckControl(c.edit);
    // Switching the interface language while the dialog is up retranslates its buttons and message
    // at once.
    base::InterfaceTexts::applyGerman();
    QCOMPARE(c.dialog()->ChangeButton->text(), QStringLiteral("&Ersetzen"));
    QCOMPARE(c.dialog()->InfoMsg->text(), QStringLiteral("Unbekanntes Wort"));
    QVERIFY(c.dialog()->windowTitle().startsWith(QStringLiteral("Language "))); // set with the finding
    c.dialog()->SkipButton->click();
    // The completion text comes from InterfaceTexts and is German here; English is put back at the
    // end for the tests that follow.
    QCOMPARE(c.prompter.boxes.size(), 1);
    QCOMPARE(c.prompter.boxes.first().text, base::InterfaceTexts::text(base::Text::SpellCheckCompleted));
    base::InterfaceTexts::applyEnglish();
}

void TestSpellChecker::languageWithoutEngineFindsNothingAndSaysNothing()
{
    Checking c(QStringLiteral("wrnog bda"), 1049); // Russian: no dictionary installed
    QSignalSpy finished(&c.checker, &TSpellChecker::finished);
    c.checker.CheckControl(c.edit);
    // With no engine the check ends at once: finished fires, but there is no dialog and no box.
    QVERIFY(!c.showing());
    QCOMPARE(finished.size(), 1);
    QVERIFY(c.prompter.boxes.isEmpty());
}

void TestSpellChecker::languageListWithoutLanguagesDisablesTheChecker()
{
    Checking c(QStringLiteral("wrnog"));
    SpellEngineSettings none;
    // Every folder points at nothing/, so no engine can offer a language.
    none.hunspellFolders = {c.folder.path(QStringLiteral("nothing/"))};
    none.userDictionary = c.folder.path(QStringLiteral("CUSTOM.DIC"));
    none.ispellFolder = c.folder.path(QStringLiteral("ispell/"));
    none.ispellLibraryFolders = {c.folder.path(QStringLiteral("nothing/"))};
    c.checker.setEngineSettings(none);
    QVERIFY(c.checker.factory().languages().isEmpty());
    TSpellLanguageComboBox box(&c.window);
    // Attaching a combo box that has no entries disables the checker.
    box.setSpellChecker(&c.checker);
    QCOMPARE(box.count(), 0);
    QVERIFY(!c.checker.isEnabled());
    QSignalSpy finished(&c.checker, &TSpellChecker::finished);
    // A disabled checker makes no dialog and does not emit finished.
    c.checker.CheckControl(c.edit);
    QVERIFY(!c.dialog());
    QCOMPARE(finished.size(), 0);
}

void TestSpellChecker::languageListSetsTheChecker()
{
    // Starting on code 1049, which has no engine, shows that attaching the combo box gives the
    // checker its first entry instead.
    Checking c(QStringLiteral("Das ist ein Haus. wrnog"), 1049);
    TSpellLanguageComboBox box(&c.window);
    box.setSpellChecker(&c.checker);
    QVERIFY(box.count() >= 2);
    QVERIFY(c.checker.isEnabled());
    QCOMPARE(c.checker.languageName(), box.itemText(0));
    int german = -1;
    // Setting each entry in turn changes the checker too; the loop stops at the German entry of
    // the sptMSOffice engine.
    for (int i = 0; i < box.count() && german < 0; ++i) {
        box.setCurrentIndex(i);
        if (box.currentEntry().language == 1031 && box.currentEntry().engine == SpellerType::sptMSOffice)
            german = i;
    }
    // German must not be entry 0, so selecting it after going back to 0 is a real change.
    QVERIFY(german > 0);
    box.setCurrentIndex(0);
    // selectLanguage matches both the shown name and the engine name; a wrong engine name returns
    // false and leaves German in force.
    QVERIFY(box.selectLanguage(box.itemText(german), QStringLiteral("sptMSOffice")));
    QVERIFY(!box.selectLanguage(box.itemText(german), QStringLiteral("sptOther")));
    QCOMPARE(c.checker.Language(), quint16(1031));
    c.checker.CheckControl(c.edit);
    QVERIFY(c.showing());
    QCOMPARE(c.selected(), QStringLiteral("wrnog")); // the German words pass
    QVERIFY(c.dialog()->windowTitle().contains(QStringLiteral("German")));
}

void TestSpellChecker::modalDialogRunsTheWholeCheckInOneLoop()
{
    Checking c(QStringLiteral("wrnog and bda"));
    // A modal dialog runs through the prompter, so the queued handler acts as the user.
    c.checker.setModalDialog(true);
    QStringList seen;
    // The handler clicks Skip twice inside one dialog run and returns 1 as the dialog's result.
    c.prompter.dialogs.enqueue([&](QObject *dialog) {
        auto *d = qobject_cast<TSpellerDialog2 *>(dialog);
        seen << c.selected();
        d->SkipButton->click(); // the second finding comes in the same dialog
        seen << c.selected();
        d->SkipButton->click();
        return 1;
    });
    int moreDialogs = 0;
    // Any further dialog would be counted here; the check must need none.
    c.prompter.anyDialog = [&](QObject *) {
        ++moreDialogs;
        return std::optional<int>(0);
    };
    c.checker.CheckControl(c.edit);
    QCOMPARE(seen, (QStringList{"wrnog", "bda"}));
    QCOMPARE(moreDialogs, 0);
    // Once the handler returns, the check is no longer running and one completion box was shown.
    QVERIFY(!c.checker.isRunning());
    QCOMPARE(c.finishMessages(), 1);
}

void TestSpellChecker::buttonsFollowTheKindOfFinding_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("length");
    QTest::addColumn<QStringList>("variants");
    QTest::addColumn<QString>("info");
    // Change, Change All, Skip All, Add, Delete shown
    QTest::addColumn<QString>("buttons");

    // In buttons a letter means the button is usable and - that it is not; Change also has to be
    // visible.
    const QStringList some{"word", "ward"};
    QTest::newRow("unknown word") << 1 << 5 << some << "Unknown word"
                                  << "CCSA-";
    // A word of 64 letters still allows Skip All and Add; at 65 both are off while the two Change
    // buttons stay.
    QTest::newRow("unknown word of 64") << 1 << 64 << some << "Unknown word"
                                        << "CCSA-";
    QTest::newRow("unknown word of 65") << 1 << 65 << some << "Unknown word"
                                        << "CC---";
    // Without variants both Change buttons are off and the variant list is disabled.
    QTest::newRow("unknown word without variants") << 1 << 5 << QStringList() << "Unknown word"
                                                   << "--SA-";
    QTest::newRow("change once") << 3 << 5 << some << "Unknown word"
                                 << "CC---";
    QTest::newRow("capitalization") << 5 << 5 << QStringList{"Word"} << "Capitalization error"
                                    << "C----";
    QTest::newRow("abbreviation") << 6 << 5 << QStringList() << "Possible abbreviation"
                                  << "-----";
    QTest::newRow("hyphenation changes spelling") << 7 << 5 << some << "Unknown word"
                                                  << "CCSA-";
    QTest::newRow("more than the buffer holds") << 9 << 5 << some << "Unknown word"
                                                << "CCSA-";
    QTest::newRow("repeated word") << 11 << 3 << QStringList() << "Repeated word"
                                   << "----D";
    QTest::newRow("missing space") << 13 << 5 << QStringList() << "Missing space"
                                   << "-----";
}

void TestSpellChecker::buttonsFollowTheKindOfFinding()
{
    QFETCH(int, code);
    QFETCH(int, length);
    QFETCH(QStringList, variants);
    QFETCH(QString, info);
    QFETCH(QString, buttons);
    base::InterfaceTexts::applyEnglish();
    TSpellerDialog2 dialog;
    dialog.show();
    // A repeated word first: its Delete must never stay for the next finding.
    dialog.presentFinding(SpellReturnCode::srRepeatWord, QStringLiteral("the the"), 4, 3, {});
    // Two leading letters put the finding at offset 2; for length 5 the line is "aaxxxxx".
    const QString line = QString(2, u'a') + QString(length, u'x');
    dialog.presentFinding(SpellReturnCode(code), line, 2, length, variants);
    QCOMPARE(dialog.InfoMsg->text(), info);
    // Builds the five-letter state in the order of the data column.
    const QString state = QString(dialog.ChangeButton->isVisible() && dialog.ChangeButton->isEnabled() ? "C" : "-") +
                          (dialog.ChangeAllButton->isEnabled() ? "C" : "-") +
                          (dialog.SkipAllButton->isEnabled() ? "S" : "-") +
                          (dialog.AddButton->isEnabled() ? "A" : "-") + (dialog.DelButton->isVisible() ? "D" : "-");
    QCOMPARE(state, buttons);
    QVERIFY(dialog.SkipButton->isEnabled());
    QVERIFY(dialog.CancelButton->isEnabled());
    QVERIFY(!dialog.StartButton->isVisible());
    QVERIFY(!dialog.CancelEdit->isVisible());
    QCOMPARE(dialog.Variants->isEnabled(), !variants.isEmpty());
    // The first variant is preselected; with none, value(0) gives an empty string.
    QCOMPARE(dialog.selectedVariant(), variants.value(0));
}

void TestSpellChecker::unsupportedControlIsRefused()
{
    Checking c(QStringLiteral("text"));
    QLabel label(&c.window);
    label.setObjectName(QStringLiteral("Label1"));
    // CheckControl throws ESpellError for a widget it cannot check; reaching QFAIL means nothing
    // was thrown.
    try {
        c.checker.CheckControl(&label);
        QFAIL("a label was accepted");
    } catch (const ESpellError &error) {
        // The message names the control by its object name.
        QCOMPARE(QString::fromStdString(error.what()), QStringLiteral("You can't spell check Label1."));
    }
}

void TestSpellChecker::dialogShot()
{
    Checking c(QStringLiteral("A teacher wrote this sentense for the class."));
    c.checker.CheckControl(c.edit);
    QVERIFY(c.showing());
    // Saves a picture of the dialog stopped on "sentense".
    saveShot(c.dialog(), QStringLiteral("spell-dialog"));
    QCOMPARE(controlsWithoutName(c.dialog()), QStringList());
}

QTEST_MAIN(TestSpellChecker)
#include "test_spell_checker.moc"
