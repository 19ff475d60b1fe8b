/*
 * Drives the composer's spell check from end to end through a scripted prompter. Each test builds
 * a Composer fixture, which writes a questionnaire file, opens it in a new composer window and
 * leaves the language box on a chosen entry. The test then queues a dialog script with onDialog
 * and presses a check command. The prompter hands each spell dialog to the queued script, which
 * reads the checker's current error text and clicks a button until the checker stops. Dialogs that
 * no script claims are counted, and message boxes are collected so their texts can be compared
 * with kCompleted.
 */
#include <QAction>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTextCursor>
#include <QTextEdit>

#include "base/core/InterfaceTexts.h"
#include "base/core/ScriptedPrompter.h"
#include "base/core/TextFile.h"
#include "common/ProgramFolder.h"
#include "composer/ui/TQuizComposeForm.h"
#include "shell/ui/ChildWindowArea.h"
#include "shell/ui/TQuizForm.h"
#include "spelling/ui/TSpellChecker.h"
#include "spelling/ui/TSpellLanguageComboBox.h"
#include "spelling/ui/TSpellerDialog2.h"

using namespace examora;
using composer::TQuizComposeForm;
using spelling::TSpellerDialog2;

namespace {

// Folder fixture whose constructor calls makeNetworkFolder. As the first member of Composer it is
// built before the prompter and the main window.
struct ComposerFolder : ProgramFolder
{
    ComposerFolder() { makeNetworkFolder(); }
};

/** A questionnaire whose questions are given as "question|A|B|C|D|answer text|hint|explanation". */
QString writeQuestions(const ProgramFolder &folder, const QStringList &questions)
{
    // Four header lines come first, then ten lines per question. For
    // "qqzx|aazx|bbzx|cczx|ddzx|ttzx|hhzx|eezx" these are qqzx to ddzx, a literal 4, an empty
    // line, then ttzx, hhzx and eezx.
    QStringList lines{QStringLiteral("** Questionnaire for Quiz Version 1.0 **"), QStringLiteral("Flowers"),
                      QStringLiteral("Ms Lee"), QStringLiteral("MS Sans Serif")};
    for (const QString &question : questions) {
        QStringList q = question.split(u'|');
        // Pads to eight parts so that mid(5, 3) always yields three lines. "Second" becomes Second
        // followed by seven empty fields.
        while (q.size() < 8)
            q << QString();
        lines << q.mid(0, 5) << QStringLiteral("4") << QString() << q.mid(5, 3);
    }
    // The returned path is what the constructor queues as the answer to the composer's file
    // dialog.
    const QString file = folder.path(QStringLiteral("Spell.qze"));
    base::writeLines1252(file, lines);
    return file;
}

/** A main window with one composer holding the questions, checking in American English. */
struct Composer
{
    // Members are built in this order and destroyed in reverse, so the main window goes before the
    // prompter and the folder it was using.
    ComposerFolder folder;
    base::ScriptedPrompter prompter;
    shell::TQuizForm main;
    TQuizComposeForm *form = nullptr;
    // Raised only by the anyDialog handler set in the constructor. Every test expects it to stay
    // 0.
    int unscriptedDialogs = 0;

    explicit Composer(const QStringList &questions)
    {
        // The prompter is installed before the main window can ask anything. English texts make
        // the completion message match kCompleted.
        base::Prompter::setInstance(&prompter);
        base::InterfaceTexts::applyEnglish();
        // Any dialog that reaches this fallback is counted and answered with 0.
        prompter.anyDialog = [this](QObject *) {
            ++unscriptedDialogs;
            return std::optional<int>(0);
        };
        main.resize(1100, 800);
        main.show();
        // Opens a new composer. The newest sub-window of the child area is taken to be it.
        main.Quizerstellen()->trigger();
        form = qobject_cast<TQuizComposeForm *>(main.childArea()->subWindowList().last()->widget());
        // FileOpen's file request is answered by the queued path of the questionnaire just
        // written.
        prompter.files.enqueue(writeQuestions(folder, questions));
        form->FileOpen();
    }
    // The prompter is unset in the destructor body, which runs before any member is destroyed.
    ~Composer() { base::Prompter::setInstance(nullptr); }

    // Moves the box through its entries and stops on the first with language 1033 and the MS
    // Office engine. If none matches it returns false and leaves the box on its last entry, or
    // unchanged if the box is empty.
    bool chooseEnglish()
    {
        spelling::TSpellLanguageComboBox *box = form->SpellLanguageComboBox1();
        for (int i = 0; i < box->count(); ++i) {
            box->setCurrentIndex(i);
            if (box->currentEntry().language == 1033 &&
                box->currentEntry().engine == spelling::SpellerType::sptMSOffice)
                return true;
        }
        return false;
    }
    /** The next spell dialog: every finding in it goes to answer, which clicks a button of the dialog. */
    void onDialog(std::function<void(TSpellerDialog2 *, const QString &word)> answer)
    {
        // The script loops while the checker still runs, handing the current error text to answer,
        // whose click moves the checker on. The cap of 20 findings ends a script that never
        // advances, and a dialog of another type is skipped. The script always returns 1.
        prompter.dialogs.enqueue([this, answer](QObject *dialog) {
            auto *d = qobject_cast<TSpellerDialog2 *>(dialog);
            for (int findings = 0; d && form->spellChecker()->isRunning() && findings < 20; ++findings)
                answer(d, form->spellChecker()->errorText());
            return 1;
        });
    }
    /** F7 in the question field. */
    void checkShownQuestion()
    {
        // The window must be active before the key is sent, or F7 would not reach the focused
        // question field.
        main.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&main));
        form->FrageEdit()->setFocus();
        QTest::keyClick(form->FrageEdit(), Qt::Key_F7);
    }
    // Looks the action up by object name, such as All1, Questions1 or Hint1, and triggers it.
    void trigger(const char *name) { form->findChild<QAction *>(QLatin1String(name))->trigger(); }
    QString question(int q)
    {
        // Moving the spin box shows question q and stores the question being left. The return
        // value is the question field's text.
        form->SpinEdit1()->setValue(q);
        return form->FrageEdit()->text();
    }
    QStringList messages() const
    {
        QStringList texts;
        for (const auto &box : prompter.boxes)
            texts << box.text;
        return texts;
    }
};

// Selects the exact suggestion in Variants and presses Change. A missing suggestion fails the
// test, with the suggestion as the message.
void changeTo(TSpellerDialog2 *d, const QString &variant)
{
    const auto items = d->Variants->findItems(variant, Qt::MatchExactly);
    QVERIFY2(!items.isEmpty(), qPrintable(variant));
    d->Variants->setCurrentItem(items.first());
    d->ChangeButton->click();
}

// The English completion text that the tests count among the prompter's boxes.
const QString kCompleted = QStringLiteral("Spell check is completed!");

} // namespace

class TestComposeSpell : public QObject
{
    Q_OBJECT

private slots:
    // Puts the English texts back after each test.
    void cleanup() { base::InterfaceTexts::applyEnglish(); }

    // Only "wrnog" is reported. The change lands in the question field, the answer stays, the
    // completion message is the only box, SpellMemo stays empty and Save becomes enabled.
    void misspelledQuestionIsCorrectedInItsField()
    {
        Composer c({QStringLiteral("A wrnog word|Tulip|Rose"), QStringLiteral("Second")});
        QVERIFY(c.chooseEnglish());
        QVERIFY(c.form->ToolButton20()->isEnabled());
        QVERIFY(c.form->SpellLanguageComboBox1()->isEnabled());
        QStringList seen;
        c.onDialog([&](TSpellerDialog2 *d, const QString &word) {
            seen << word;
            changeTo(d, QStringLiteral("wrong"));
        });
        c.checkShownQuestion();

        QCOMPARE(seen, QStringList{QStringLiteral("wrnog")});
        QCOMPARE(c.form->FrageEdit()->text(), QStringLiteral("A wrong word"));
        QCOMPARE(c.form->AntwortEdit(0)->text(), QStringLiteral("Tulip"));
        QCOMPARE(c.messages(), QStringList{kCompleted});
        QVERIFY(c.form->findChild<QPlainTextEdit *>(QStringLiteral("SpellMemo"))->toPlainText().isEmpty());
        QVERIFY(c.form->SaveButton()->isEnabled());
        // The field's text is what the questionnaire keeps when the question is left.
        QCOMPARE(c.question(2), QStringLiteral("Second"));
        // Reading question 2 stored question 1, so the composition now holds the corrected text.
        QCOMPARE(c.form->composition().fields(1).question, QStringLiteral("A wrong word"));
        QCOMPARE(c.unscriptedDialogs, 0);
    }

    // Each part of the one question gets its own word: qqzx is the question, aazx to ddzx are the
    // answers, ttzx and hhzx are the hint parts and eezx is the explanation. part names the option
    // action, hintEtc says whether the hint option stays on, and found is the reporting order.
    void optionsChooseThePartsChecked_data()
    {
        QTest::addColumn<QString>("part");
        QTest::addColumn<bool>("hintEtc");
        QTest::addColumn<QStringList>("found");

        QTest::newRow("all with hint etc.")
            << "All1" << true << QStringList{"qqzx", "aazx", "bbzx", "cczx", "ddzx", "ttzx", "hhzx"};
        QTest::newRow("all without hint etc.")
            << "All1" << false << QStringList{"qqzx", "aazx", "bbzx", "cczx", "ddzx"};
        QTest::newRow("questions only") << "Questions1" << false << QStringList{"qqzx"};
        QTest::newRow("questions with hint etc.") << "Questions1" << true << QStringList{"qqzx", "ttzx", "hhzx"};
        QTest::newRow("answers only") << "Answers1" << false << QStringList{"aazx", "bbzx", "cczx", "ddzx"};
    }

    void optionsChooseThePartsChecked()
    {
        QFETCH(QString, part);
        QFETCH(bool, hintEtc);
        QFETCH(QStringList, found);
        // The explanation names a file: it is never checked.
        Composer c({QStringLiteral("qqzx|aazx|bbzx|cczx|ddzx|ttzx|hhzx|eezx")});
        QVERIFY(c.chooseEnglish());
        c.trigger(part.toLatin1().constData());
        // Triggering Hint1 toggles the hint option. The rows with hintEtc true expect the hint
        // words, so the option starts on.
        if (!hintEtc)
            c.trigger("Hint1");
        QStringList seen;
        c.onDialog([&](TSpellerDialog2 *d, const QString &word) {
            seen << word;
            // Each finding is skipped, so only the order of reporting is tested.
            d->SkipButton->click();
        });
        // ToolButton20 checks the current question in the parts the options select.
        c.form->ToolButton20()->trigger();
        QCOMPARE(seen, found);
        QCOMPARE(c.messages(), QStringList{kCompleted});
        QCOMPARE(c.unscriptedDialogs, 0);
    }

    // cancelAt names the question whose dialog cancels, with 0 for none. dialogsAt is the order of
    // the questions that get dialogs, after holds each question's stored text at the end, and
    // completed counts completion messages.
    void wholeQuestionnaireWalksFromTheLastQuestion_data()
    {
        QTest::addColumn<QStringList>("questions");
        QTest::addColumn<int>("cancelAt");
        QTest::addColumn<QList<int>>("dialogsAt");
        QTest::addColumn<QStringList>("after");
        QTest::addColumn<int>("completed");

        const QString wrong = QStringLiteral("The wrnog one");
        const QString right = QStringLiteral("The wrong one");
        // Every question holds "wrnog", so the walk gets four dialogs, from question 4 down to 1,
        // and ends with one completion message.
        QTest::newRow("every question") << QStringList{wrong, wrong, wrong, wrong} << 0 << QList<int>{4, 3, 2, 1}
                                        << QStringList{right, right, right, right} << 1;
        // Nothing to check in question 1: no dialog there, and so no completion message.
        QTest::newRow("question 1 without text") << QStringList{"|||||||notes.rtf", wrong, wrong, wrong} << 0
                                                 << QList<int>{4, 3, 2} << QStringList{"", right, right, right} << 0;
        // Question 2 is already right, so it gets no dialog and the order is 4, 3, 1.
        QTest::newRow("question 2 already right") << QStringList{wrong, right, wrong, wrong} << 0 << QList<int>{4, 3, 1}
                                                  << QStringList{right, right, right, right} << 1;
        // Cancelling at question 3 leaves 3, 2 and 1 unchanged and shows no completion message.
        // Only question 4 was corrected before the cancel.
        QTest::newRow("cancelled at question 3") << QStringList{wrong, wrong, wrong, wrong} << 3 << QList<int>{4, 3}
                                                 << QStringList{wrong, wrong, wrong, right} << 0;
    }

    void wholeQuestionnaireWalksFromTheLastQuestion()
    {
        QFETCH(QStringList, questions);
        QFETCH(int, cancelAt);
        QFETCH(QList<int>, dialogsAt);
        QFETCH(QStringList, after);
        QFETCH(int, completed);
        Composer c(questions);
        QVERIFY(c.chooseEnglish());
        QList<int> seen;
        // Four scripts are queued, one for each possible dialog. Each records the question shown,
        // then cancels there or changes "wrnog" to "wrong".
        for (int i = 0; i < 4; ++i)
            c.onDialog([&](TSpellerDialog2 *d, const QString &) {
                seen << c.form->CurrentQuestion();
                if (c.form->CurrentQuestion() == cancelAt)
                    d->CancelButton->click();
                else
                    changeTo(d, QStringLiteral("wrong"));
            });
        // ToolButton29 checks the whole questionnaire.
        c.form->ToolButton29()->trigger();

        QCOMPARE(seen, dialogsAt);
        // A cancel leaves the composer on that question; a full walk ends on question 1.
        QCOMPARE(c.form->CurrentQuestion(), cancelAt ? cancelAt : 1);
        QCOMPARE(c.messages().count(kCompleted), completed);
        QCOMPARE(c.messages().size(), completed);
        // Scripts left over when fewer dialogs came are dropped, so they cannot answer the dialog
        // queued below.
        c.prompter.dialogs.clear();
        QCOMPARE(c.unscriptedDialogs, 0);
        QStringList stored;
        for (int q = 1; q <= 4; ++q)
            stored << c.question(q);
        QCOMPARE(stored, after);
        // Once over, a check of the shown question shows its completion message again.
        c.onDialog([](TSpellerDialog2 *d, const QString &) { d->SkipButton->click(); });
        // Question 3 is given back its misspelling and checked alone with F7. Skipping the finding
        // still ends in one more completion message.
        c.form->SpinEdit1()->setValue(3);
        c.form->FrageEdit()->setText(QStringLiteral("The wrnog one"));
        c.checkShownQuestion();
        QCOMPARE(c.messages().count(kCompleted), completed + 1);
    }

    // A replacement that holds a line break changes no field. The check ends, the question keeps
    // its misspelling and the other fields keep their texts.
    void correctionWithALineBreakChangesNoField()
    {
        Composer c({QStringLiteral("A wrnog word|bda|||||Some hint")});
        QVERIFY(c.chooseEnglish());
        bool edited = false;
        c.onDialog([&](TSpellerDialog2 *d, const QString &word) {
            // Only the first "wrnog" is edited. Every other finding, and any later one, is
            // skipped.
            if (edited || word != QStringLiteral("wrnog")) {
                d->SkipButton->click();
                return;
            }
            // The teacher types a line break into the word and changes it.
            QTextCursor caret = d->Misspelling->textCursor();
            // Caret goes after the third letter of "wrnog", so the replacement becomes "wrn", a
            // line break, then "og".
            caret.setPosition(int(d->Misspelling->toPlainText().indexOf(u"wrnog")) + 3);
            caret.insertText(QStringLiteral("\n"));
            d->Misspelling->setTextCursor(caret);
            edited = true;
            QVERIFY(d->ChangeButton->isEnabled());
            d->ChangeButton->click();
        });
        c.checkShownQuestion();
        QVERIFY(edited);
        QVERIFY(!c.form->spellChecker()->isRunning());
        QCOMPARE(c.form->FrageEdit()->text(), QStringLiteral("A wrnog word"));
        QCOMPARE(c.form->AntwortEdit(0)->text(), QStringLiteral("bda"));
        QCOMPARE(c.form->AntwortEdit(1)->text(), QString());
        QCOMPARE(c.form->RichtigtxtEdit()->text(), QString());
        QCOMPARE(c.form->TipEdit()->text(), QStringLiteral("Some hint"));
    }

    // Finds the entry with language 1031 and the MS Office engine. Passing it to the main window
    // must make a composer opened afterwards start with that entry and that checker language.
    void startsWithTheEditorsLanguage()
    {
        Composer c({QStringLiteral("Frage")});
        spelling::TSpellLanguageComboBox *first = c.form->SpellLanguageComboBox1();
        int german = -1;
        for (int i = 0; i < first->count() && german < 0; ++i) {
            first->setCurrentIndex(i);
            if (first->currentEntry().language == 1031 &&
                first->currentEntry().engine == spelling::SpellerType::sptMSOffice)
                german = i;
        }
        // An index above 0 proves the second composer did not merely keep its first entry.
        QVERIFY(german > 0); // not the language a box starts with
        c.main.setSpellLanguage({first->itemText(german), QStringLiteral("sptMSOffice")});

        c.main.Quizerstellen()->trigger();
        auto *second = qobject_cast<TQuizComposeForm *>(c.main.childArea()->subWindowList().last()->widget());
        QVERIFY(second && second != c.form);
        QCOMPARE(second->SpellLanguageComboBox1()->currentText(), first->itemText(german));
        QCOMPARE(second->spellChecker()->Language(), quint16(1031));
    }

    // Engine settings that point at empty folders leave the language box with no entries. F7 and
    // the whole-questionnaire check then show no dialog or box, and change neither the question
    // nor its text.
    void withoutLanguagesNothingHappens()
    {
        Composer c({QStringLiteral("A wrnog word|bda"), QStringLiteral("Another wrnog")});
        spelling::SpellEngineSettings none;
        none.hunspellFolders = {c.folder.path(QStringLiteral("nothing/"))};
        none.userDictionary = c.folder.path(QStringLiteral("CUSTOM.DIC"));
        none.ispellFolder = c.folder.path(QStringLiteral("ispell/"));
        none.ispellLibraryFolders = {c.folder.path(QStringLiteral("nothing/"))};
        c.form->spellChecker()->setEngineSettings(none);
        c.form->SpellLanguageComboBox1()->fill();
        QCOMPARE(c.form->SpellLanguageComboBox1()->count(), 0);

        c.checkShownQuestion();
        c.form->ToolButton29()->trigger();
        QCOMPARE(c.unscriptedDialogs, 0);
        QVERIFY(c.prompter.boxes.isEmpty());
        QVERIFY(c.prompter.unexpected.isEmpty());
        QCOMPARE(c.form->CurrentQuestion(), 1);
        QCOMPARE(c.form->FrageEdit()->text(), QStringLiteral("A wrnog word"));
    }
};

QTEST_MAIN(TestComposeSpell)
#include "test_composespell.moc"
