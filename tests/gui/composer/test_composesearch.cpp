/*
 * GUI tests for the quiz composer's find dialog, for copying and pasting one whole question
 * through the clipboard, and for its spell-check commands. Each test makes a folder, writes a
 * sample questionnaire into it, opens that file in a new composer inside a shown main window, and
 * then drives the composer's actions and buttons. A ScriptedPrompter supplies the file name and
 * the message box answers, and it records the boxes, beeps and unexpected prompts. Tests read the
 * stored questions through composition() to tell what was only shown apart from what was kept.
 */
#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QTextEdit>
#include <QToolBar>

#include "base/core/InterfaceTexts.h"
#include "base/core/ScriptedPrompter.h"
#include "base/core/TextFile.h"
#include "common/ProgramFolder.h"
#include "common/WindowChecks.h"
#include "composer/ui/QuestionFindDialog.h"
#include "composer/ui/TQuizComposeForm.h"
#include "shell/ui/ChildWindowArea.h"
#include "shell/ui/TQuizForm.h"
#include "spelling/ui/TSpellChecker.h"

using namespace examora;
using composer::TQuizComposeForm;

namespace {

struct ComposerFolder : ProgramFolder
{
    // The constructor calls makeNetworkFolder before any sample file is written into the folder.
    ComposerFolder() { makeNetworkFolder(); }
};

/**
 * A questionnaire of n questions "Qk" with answer A "Ak" in the given font; changes maps a question
 * number to "question|A|B|C|D|answer text|hint|explanation" for the questions that differ.
 */
QString writeSample(const ProgramFolder &folder, const QString &name, int n, const QMap<int, QString> &changes = {},
                    const QString &font = QStringLiteral("MS Sans Serif"))
{
    // Four header lines come before the questions, and the fourth holds the font.
    QStringList lines{QStringLiteral("** Questionnaire for Quiz Version 1.0 **"), QStringLiteral("Flowers"),
                      QStringLiteral("Ms Lee"), font};
    for (int k = 1; k <= n; ++k) {
        // A question without a change uses "Qk|Ak". For k = 3 this splits to ["Q3","A3"], and the
        // loop below pads it with empty strings to eight fields.
        QStringList q = changes.value(k, QStringLiteral("Q%1|A%1").arg(k)).split(u'|');
        while (q.size() < 8)
            q << QString();
        lines << q.mid(0, 5) << QStringLiteral("4") << QString() << q.mid(5, 3);
    }
    const QString file = folder.path(name);
    base::writeLines1252(file, lines);
    return file;
}

/** The main window; each composer() is a new composer in it, as "Create a Quiz" makes one. */
struct MainWindow
{
    shell::TQuizForm main;

    MainWindow()
    {
        main.resize(1100, 800);
        main.show();
    }
    TQuizComposeForm *composer(base::ScriptedPrompter *prompter = nullptr, const QString &file = {})
    {
        // Triggering Quizerstellen adds a subwindow, and the new composer is taken as the last one
        // in the list.
        main.Quizerstellen()->trigger();
        // qobject_cast gives null if that widget is not a composer, and each test checks for this
        // before using it.
        auto *form = qobject_cast<TQuizComposeForm *>(main.childArea()->subWindowList().last()->widget());
        // A file is opened only when both a prompter and a name are given. FileOpen takes the
        // enqueued name from the prompter's files queue instead of a real dialog; otherwise the
        // composer stays blank.
        if (form && prompter && !file.isEmpty()) {
            prompter->files.enqueue(file);
            form->FileOpen();
        }
        return form;
    }
};

QAction *action(TQuizComposeForm *form, const char *name)
{
    // Looks the action up by object name among the form's children, which gives null if there is
    // no such action.
    return form->findChild<QAction *>(QLatin1String(name));
}

void findNext(TQuizComposeForm *form)
{
    // Clicks the dialog's button as a user would, so the dialog's own handler runs the search.
    QTest::mouseClick(form->FindDialog1()->FindButton, Qt::LeftButton);
}

} // namespace

class TestComposeSearch : public QObject
{
    Q_OBJECT

private slots:
    // Runs after every test and restores English, because findDialogLooksRight switches the texts
    // to German.
    void cleanup() { base::InterfaceTexts::applyEnglish(); }

    void findWalksFromTheLastQuestionToTheFirst()
    {
        ComposerFolder folder;
        base::ScriptedPrompter prompter;
        MainWindow w;
        // Only questions 4 and 2 hold "rose" in searched fields. Question 4 has it in answer C,
        // and question 2 has it as "Rose", which matches when case is ignored.
        TQuizComposeForm *form =
            w.composer(&prompter, writeSample(folder, "Nine.qze", 9,
                                              {{4, "Q4|A4|B4|a red rose|D4"},
                                               {3, "Q3|A3||||||rose.rtf"}, // the explanation is not searched
                                               {2, "Rose?|A2"}}));
        QVERIFY(form);

        // Opening the find dialog starts the search at question 9, the last one, and the search
        // then moves toward question 1.
        form->ToolButton32()->trigger();
        QVERIFY(form->FindDialog1()->isVisible());
        QCOMPARE(form->CurrentQuestion(), 9);
        form->FindDialog1()->FindEdit->setText(QStringLiteral("rose"));

        findNext(form);
        QCOMPARE(form->CurrentQuestion(), 4);
        QCOMPARE(form->focusWidget(), form->AntwortEdit(2));
        QCOMPARE(form->AntwortEdit(2)->selectedText(), QStringLiteral("rose"));
        // "a red " is six characters long, so the match in answer C ("a red rose") starts at 6.
        QCOMPARE(form->AntwortEdit(2)->selectionStart(), 6);

        findNext(form);
        QCOMPARE(form->CurrentQuestion(), 2);
        QCOMPARE(form->focusWidget(), form->FrageEdit());
        QCOMPARE(form->FrageEdit()->selectedText(), QStringLiteral("Rose"));
        QVERIFY(prompter.boxes.isEmpty());

        // The Ok is queued before the search that finds nothing, so the information box it raises
        // has an answer.
        prompter.answers.enqueue(base::Button::Ok);
        findNext(form);
        QVERIFY(!form->FindDialog1()->isVisible());
        QCOMPARE(prompter.beeps, QList<base::Beep>{base::Beep::Default});
        QCOMPARE(prompter.boxes.size(), 1);
        QCOMPARE(prompter.boxes[0].kind, base::BoxKind::Information);
        QCOMPARE(prompter.boxes[0].text, QStringLiteral("Text \"rose\" not found."));
        // The search does not load the explanation file "rose.rtf" into RxRichEdit1.
        QVERIFY(form->findChild<QTextEdit *>("RxRichEdit1")->toPlainText().isEmpty());

        // The next search starts at the last question again, with the text and options kept; what was
        // typed into the question shown is searched, as the search stores the question it leaves.
        QCOMPARE(form->CurrentQuestion(), 1);
        form->TipEdit()->setText(QStringLiteral("not a rose"));
        form->ToolButton32()->trigger();
        QCOMPARE(form->FindDialog1()->FindEdit->text(), QStringLiteral("rose"));
        QCOMPARE(form->CurrentQuestion(), 9);
        // With case matched, question 4's "rose" still matches, question 2's "Rose" is skipped,
        // and the hint typed into question 1 is found next.
        form->FindDialog1()->MatchCase->setChecked(true);
        findNext(form);
        QCOMPARE(form->CurrentQuestion(), 4);
        findNext(form); // "Rose" of question 2 differs in case
        QCOMPARE(form->CurrentQuestion(), 1);
        QCOMPARE(form->focusWidget(), form->TipEdit());
        QCOMPARE(form->TipEdit()->selectedText(), QStringLiteral("rose"));
        // The typed hint has been stored into the composition, not only shown in the field.
        QCOMPARE(form->composition().fields(1).hint, QStringLiteral("not a rose"));
        prompter.answers.enqueue(base::Button::Ok);
        findNext(form);
        QCOMPARE(prompter.boxes.size(), 2);
        QVERIFY2(prompter.unexpected.isEmpty(), qPrintable(prompter.unexpected.join(u'|')));
    }

    // A field left by the search keeps no selection: the teacher must see which match is the current one.
    void onlyTheCurrentMatchIsSelected()
    {
        ComposerFolder folder;
        base::ScriptedPrompter prompter;
        MainWindow w;
        TQuizComposeForm *form =
            w.composer(&prompter, writeSample(folder, "Sea.qze", 2, {{2, "Pacific Ocean|Atlantic Ocean|Ocean|Ice"}}));
        QVERIFY(form);
        form->ToolButton32()->trigger();
        form->FindDialog1()->FindEdit->setText(QStringLiteral("Ocean"));
        // Question 2 holds "Ocean" in the question, in answer A and in answer B. The three
        // searches visit these fields in that order, and each search must clear the selection in
        // the other two.
        for (QLineEdit *current : {form->FrageEdit(), form->AntwortEdit(0), form->AntwortEdit(1)}) {
            findNext(form);
            QCOMPARE(form->CurrentQuestion(), 2);
            QCOMPARE(current->selectedText(), QStringLiteral("Ocean"));
            for (QLineEdit *other : {form->FrageEdit(), form->AntwortEdit(0), form->AntwortEdit(1)}) {
                if (other != current)
                    QVERIFY2(!other->hasSelectedText(), qPrintable(other->objectName()));
            }
        }
        QVERIFY(prompter.unexpected.isEmpty());
    }

    void findDialogLooksRight()
    {
        ComposerFolder folder;
        base::ScriptedPrompter prompter;
        MainWindow w;
        TQuizComposeForm *form = w.composer();
        form->ToolButton32()->trigger();
        composer::QuestionFindDialog *dialog = form->FindDialog1();
        QVERIFY(dialog);
        // The find button stays disabled until the find text is not empty.
        QVERIFY(!dialog->FindButton->isEnabled()); // nothing to find yet
        dialog->FindEdit->setText(QStringLiteral("Verb"));
        QVERIFY(dialog->FindButton->isEnabled());
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Find"));
        QVERIFY(controlsWithoutName(dialog).isEmpty());
        saveShot(dialog, QStringLiteral("composer-find"));
        // Switching to German changes the texts of the dialog that is already open.
        base::InterfaceTexts::applyGerman();
        QCOMPARE(dialog->WholeWord->text(), QStringLiteral("Nur &ganzes Wort"));
        saveShot(dialog, QStringLiteral("composer-find-de"));
    }

    void copiedQuestionPastesIntoAnotherComposer()
    {
        ComposerFolder folder;
        base::ScriptedPrompter prompter;
        MainWindow w;
        TQuizComposeForm *from = w.composer(&prompter, writeSample(folder, "One.qze", 2));
        from->FrageEdit()->setText(QStringLiteral("Which are red?"));
        from->CheckBox(0)->click();
        from->CheckBox(2)->click();
        from->Reihenfolge()->setChecked(true);
        from->ErklaerungEdit()->setText(QStringLiteral("red.rtf"));
        // ToolButton5 copies what the fields show as ten lines, each ending in CRLF, in the same
        // order the file uses.
        action(from, "ToolButton5")->trigger();
        QCOMPARE(QGuiApplication::clipboard()->text(),
                 QStringLiteral("Which are red?\r\nA1\r\n\r\n\r\n\r\n02\r\nC\r\n\r\n\r\nred.rtf\r\n"));
        // Copying stores nothing: question 1 still holds "Q1" and the form is not marked modified.
        QCOMPARE(from->composition().fields(1).question, QStringLiteral("Q1")); // nothing stored
        QVERIFY(!from->Modified());

        TQuizComposeForm *to = w.composer(&prompter, writeSample(folder, "Two.qze", 3));
        // Moves the second composer to question 3, so the paste lands there.
        to->SpinEdit1()->setValue(3);
        action(to, "ToolButton18")->trigger();
        QCOMPARE(to->FrageEdit()->text(), QStringLiteral("Which are red?"));
        QVERIFY(to->CheckBox(0)->isChecked() && to->CheckBox(2)->isChecked());
        QVERIFY(!to->CheckBox(1)->isChecked() && !to->RadioButton5()->isChecked());
        QVERIFY(to->Reihenfolge()->isChecked());
        QCOMPARE(to->ErklaerungEdit()->text(), QStringLiteral("red.rtf"));
        QCOMPARE(to->focusWidget(), to->FrageEdit());
        QVERIFY(to->SaveButton()->isEnabled());
        // The pasted question replaces question 3 when it is stored.
        QCOMPARE(to->composition().fields(3).question, QStringLiteral("Q3"));
        to->SpinEdit1()->setValue(1);
        QCOMPARE(to->composition().lines().mid(24, 10),
                 (QStringList{"Which are red?", "A1", "", "", "", "02", "C", "", "", "red.rtf"}));
        QVERIFY2(prompter.unexpected.isEmpty(), qPrintable(prompter.unexpected.join(u'|')));
    }

    void pasteTakesOnlyAWholeQuestion_data()
    {
        QTest::addColumn<QString>("clip");
        QTest::addColumn<QString>("question");
        QTest::addColumn<bool>("typed");
        // Ten lines with the sixth line left open through %1. Only ten lines are taken as a
        // question, and a trailing CRLF after the tenth line is still accepted, as the second row
        // shows.
        const QString ten = QStringLiteral("Pasted\r\na\r\nb\r\nc\r\nd\r\n%1\r\n\r\nt\r\nh\r\ne");
        QTest::newRow("ten lines from another program") << ten.arg("13") << "Pasted" << false;
        QTest::newRow("an empty marker line shows not") << ten.arg("") + "\r\n"
                                                        << "Pasted" << true;
        // Removing "\r\ne" drops the last line and leaves nine.
        QTest::newRow("nine lines") << QString(ten.arg("4")).remove("\r\ne") << "Q1" << true;
        QTest::newRow("eleven lines") << ten.arg("4") + "\r\nmore"
                                      << "Q1" << true;
        QTest::newRow("one line") << "just a word"
                                  << "Q1" << true;
    }
    void pasteTakesOnlyAWholeQuestion()
    {
        QFETCH(QString, clip);
        QFETCH(QString, question);
        QFETCH(bool, typed);
        ComposerFolder folder;
        base::ScriptedPrompter prompter;
        MainWindow w;
        TQuizComposeForm *form = w.composer(&prompter, writeSample(folder, "One.qze", 1));
        QGuiApplication::clipboard()->setText(clip);
        action(form, "ToolButton18")->trigger();
        QCOMPARE(form->FrageEdit()->text(), question);
        // typed tells whether RadioButton5 ends up checked: "13" on the sixth line leaves it
        // unchecked, and an empty sixth line checks it.
        QCOMPARE(form->RadioButton5()->isChecked(), typed);
        // A rejected paste leaves "Q1" in place and the save button disabled.
        if (question == u"Pasted")
            QCOMPARE(form->CheckBox(1)->isChecked() && form->CheckBox(3)->isChecked(), !typed);
        else
            QVERIFY(!form->SaveButton()->isEnabled()); // nothing changed
    }

    /** The clipboard holds the lines as the file does: a question in the Greek font keeps the letters typed. */
    void clipboardCarriesLinesNotTheGreekLetters()
    {
        ComposerFolder folder;
        base::ScriptedPrompter prompter;
        MainWindow w;
        TQuizComposeForm *greek =
            w.composer(&prompter, writeSample(folder, "Greek.qze", 1, {{1, "abg|d"}}, QStringLiteral("Symbol")));
        QVERIFY(greek->fontButton(1)->isChecked());
        QVERIFY(greek->FrageEdit()->text() != u"abg"); // shown as Greek letters
        action(greek, "ToolButton5")->trigger();
        // The clipboard carries the stored letters "abg", not the Greek letters that are shown.
        QVERIFY(QGuiApplication::clipboard()->text().startsWith(QStringLiteral("abg\r\nd\r\n")));

        TQuizComposeForm *normal = w.composer(&prompter, writeSample(folder, "Latin.qze", 1));
        action(normal, "ToolButton18")->trigger();
        // The Latin composer shows the same letters exactly as they were typed.
        QCOMPARE(normal->FrageEdit()->text(), QStringLiteral("abg"));

        // Back into the Greek composer: shown in its font again, stored as the letters typed.
        action(normal, "ToolButton5")->trigger();
        greek->FrageEdit()->clear();
        action(greek, "ToolButton18")->trigger();
        QVERIFY(greek->FrageEdit()->text() != u"abg");
        // Leaving question 1 stores it, and the store keeps "abg" even though Greek is shown.
        greek->SpinEdit1()->setValue(2);
        QCOMPARE(greek->composition().fields(1).question, QStringLiteral("abg"));
    }

    void spellCommandsStandReady()
    {
        ComposerFolder folder;
        base::ScriptedPrompter prompter;
        MainWindow w;
        TQuizComposeForm *form = w.composer();
        // The four spell commands must each be enabled, have a tooltip and sit on ToolBar2.
        for (const char *name : {"ToolButton29", "ToolButton20", "ToolButton30", "ToolButton25"}) {
            QAction *a = action(form, name);
            QVERIFY2(a && a->isEnabled(), name);
            QVERIFY2(!a->toolTip().isEmpty(), name);
            QVERIFY2(form->ToolBar2()->actions().contains(a), name);
        }
        QCOMPARE(action(form, "ToolButton20")->shortcut(), QKeySequence(Qt::Key_F7));
        QVERIFY(form->findChild<QComboBox *>("SpellLanguageComboBox1")->isEnabled());
        // The HTML recognition button sets the checker's recognition and tells its state in the hint.
        QVERIFY(!form->spellChecker()->htmlSupport());
        action(form, "ToolButton25")->trigger();
        QVERIFY(form->spellChecker()->htmlSupport());
        QCOMPARE(action(form, "ToolButton25")->toolTip(), QStringLiteral("Spell checker's HTML recognition enabled"));
        action(form, "ToolButton25")->trigger();
        QVERIFY(!form->spellChecker()->htmlSupport());
        QCOMPARE(action(form, "ToolButton25")->toolTip(), QStringLiteral("Spell checker's HTML recognition disabled"));
        // Neither SpellMemo nor RxRichEdit1 is shown when the composer opens.
        for (const char *name : {"SpellMemo", "RxRichEdit1"})
            QVERIFY2(!form->findChild<QWidget *>(name)->isVisible(), name);

        // The options: one of the three parts is always chosen; "Hint etc." goes on its own.
        auto parts = [form] {
            // Encodes the three flags as digits in the order questions, answers, hint etc., so
            // that "101" means questions and hints but no answers.
            const composer::SpellParts p = form->spellParts();
            return QStringLiteral("%1%2%3").arg(int(p.questions)).arg(int(p.answers)).arg(int(p.hintEtc));
        };
        QCOMPARE(parts(), QStringLiteral("111"));
        // Questions, Answers and All share one exclusive group, so choosing Questions drops
        // answers but leaves the hint flag as it was.
        action(form, "Questions1")->trigger();
        QCOMPARE(parts(), QStringLiteral("101"));
        QVERIFY(!action(form, "All1")->isChecked());
        action(form, "Questions1")->trigger(); // a second click leaves it chosen
        QCOMPARE(parts(), QStringLiteral("101"));
        // Hint1 toggles on its own, taking "101" to "100".
        action(form, "Hint1")->trigger();
        QCOMPARE(parts(), QStringLiteral("100"));
        action(form, "Answers1")->trigger();
        QCOMPARE(parts(), QStringLiteral("010"));
        // All turns on questions and answers but keeps hints off, which gives "110".
        action(form, "All1")->trigger();
        QCOMPARE(parts(), QStringLiteral("110"));
        QVERIFY(action(form, "All1")->isChecked());
        // The menu draws the three as radio items only when their group is exclusive.
        for (const char *name : {"All1", "Questions1", "Answers1"})
            QVERIFY2(action(form, name)->actionGroup() && action(form, name)->actionGroup()->isExclusive(), name);
    }
};

// QTEST_MAIN creates the application and runs each private slot. The .moc include is needed
// because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestComposeSearch)
#include "test_composesearch.moc"
