/*
 * Drives the questionnaire composer through its real main window, as a teacher would, and checks
 * the files it writes and the prompts it raises. Each test builds a ComposerFolder, a
 * ScriptedPrompter and a Composer in that order. The prompter's queues of file paths and button
 * answers are filled before the command that asks, and its records of boxes, beeps and file
 * requests are read afterwards. Questionnaires are written and read back through the 1252 line
 * helpers as four header lines (version, title, a name line, font) followed by ten lines per
 * question, so question k starts at index 4 + 10 * (k - 1). cleanup puts the English texts back
 * after each test, because several tests switch the interface language for the whole application.
 */
#include <functional>
#include <memory>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFontComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include "base/core/Folders.h"
#include "base/core/InterfaceTexts.h"
#include "base/core/ScriptedPrompter.h"
#include "base/core/TextFile.h"
#include "base/ui/DisplayFonts.h"
#include "common/MarkedTexts.h"
#include "common/ProgramFolder.h"
#include "common/WindowChecks.h"
#include "composer/ui/TQuizComposeForm.h"
#include "shell/ui/ChildWindowArea.h"
#include "shell/ui/TQuizForm.h"

using namespace examora;
using base::Button;
using composer::TQuizComposeForm;
using shell::TQuizForm;

namespace {

// The header line of a questionnaire file. The saves in typedWorkIsStoredOnNavigationAndSaved
// expect kV20 while a question has ticked boxes and kV10 again once none has, and a file whose
// first line says 3.0 is refused on opening.
const QString kV10 = QStringLiteral("** Questionnaire for Quiz Version 1.0 **");
const QString kV20 = QStringLiteral("** Questionnaire for Quiz Version 2.0 **");

/** A program folder whose local database folder exists, so the main window starts without asking for the server's. */
struct ComposerFolder : ProgramFolder
{
    // The folder is made in the constructor, so it exists before any Composer, and with it the
    // main window, is built. Declaring it first in each test gives that order, and since locals
    // are destroyed in reverse it stays alive until the windows are gone.
    ComposerFolder() { makeNetworkFolder(); }
};

/** A questionnaire of n typed questions "Qk" with answer "Ak", under the title given. */
QStringList sample(int n, const QString &title = QStringLiteral("Verbs"), const QString &marker = "4")
{
    // The four header lines. sample(0) is just these, and mid(0, 2) of it gives a file holding
    // nothing but the version and the title.
    QStringList lines{kV10, title, QStringLiteral("Ms Lee"), QStringLiteral("MS Sans Serif")};
    // Each question adds ten lines: the question, its first answer, three empty answer lines, the
    // marker and four empty lines. So sample(n) has 4 + 10 * n lines, for example 24 for n = 2.
    for (int k = 1; k <= n; ++k)
        lines << QStringLiteral("Q%1").arg(k) << QStringLiteral("A%1").arg(k) << QString() << QString() << QString()
              << marker << QString() << QString() << QString() << QString();
    return lines;
}

// Writes the lines into the program folder under name and returns the full path, so a test can
// both open the file and read it back later.
QString write(const ProgramFolder &folder, const QString &name, const QStringList &lines)
{
    const QString file = folder.path(name);
    base::writeLines1252(file, lines);
    return file;
}

/** The family a field in the Greek font is drawn in on this machine; line 3 still says "Symbol". */
QString greekShown()
{
    // The second argument asks for the family actually used to display the named font. Tests
    // compare fields against this and not against the literal "Symbol", because the family a field
    // shows can differ from the name the file stores.
    return base::displayFamily(QStringLiteral("Symbol"), true);
}

/** Keys as a person types them: each goes to whatever holds the focus at that moment. */
void typeIntoFocus(const QString &keys)
{
    // The focus widget is looked up again for every key, because a key can move the focus, as
    // Enter does from the number box to the question. QVERIFY here returns from this helper, not
    // from the test. toLatin1 limits it to Latin-1 keys; typeText covers other letters.
    for (QChar key : keys) {
        QWidget *focus = QApplication::focusWidget();
        QVERIFY(focus);
        QTest::keyClick(focus, key.toLatin1());
    }
}

/** Text typed into w, whatever its letters (a keyboard layout for them is assumed). */
void typeText(QWidget *w, const QString &text)
{
    for (QChar ch : text) {
        // Key_unknown with the character as the event text delivers any letter, such as Ł,
        // straight to the widget without a keyboard layout; no key release follows.
        QKeyEvent key(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(w, &key);
    }
}

QStringList readBack(const QString &file)
{
    // The result of readLines1252 is dropped. Tests that may find no file check QFile::exists
    // before calling this.
    QStringList lines;
    base::readLines1252(file, lines);
    return lines;
}

/** The main window with one composer in it, as "Create a Quiz" makes it. */
struct Composer
{
    TQuizForm main;
    // Not owned here: it points at the widget of a sub-window in main's child area, so tests that
    // close the composer watch it through a QPointer.
    TQuizComposeForm *form = nullptr;

    Composer()
    {
        // A fixed size and show come before the compose command, so the composer is laid out in a
        // visible window of known size before any layout check measures it.
        main.resize(1000, 760);
        main.show();
        main.Quizerstellen()->trigger();
        // The new composer is the last sub-window. qobject_cast leaves form null if that widget is
        // of another type, which the first test checks.
        form = qobject_cast<TQuizComposeForm *>(main.childArea()->subWindowList().last()->widget());
    }

    // Looks the action up by its object name among the composer's children. Names such as
    // ToolButton3 or SaveButton are used as they stand throughout the tests.
    QAction *action(const char *name) const { return form->findChild<QAction *>(QLatin1String(name)); }
    /** The window as a person uses it: shown and active, so keys go where the focus is. */
    bool activate()
    {
        // Keys sent through QApplication::focusWidget need an active window. This returns false
        // when the window does not become active in time, and callers wrap it in QVERIFY.
        QApplication::setActiveWindow(&main);
        return QTest::qWaitForWindowActive(&main);
    }
    // Triggers the action directly, with no mouse or key event, so it works without the window
    // being active.
    void press(const char *name) const { action(name)->trigger(); }
    // The caption carries a leading space, for example " Number of questions: 7".
    QString count() const { return form->StaticText1()->text(); }
    void open(base::ScriptedPrompter &prompter, const QString &file) const
    {
        // The path must be queued before Open is pressed, because the open command takes its file
        // from the prompter's queue when it asks.
        prompter.files.enqueue(file);
        press("OpenButton");
    }
};

} // namespace

class TestComposeForm : public QObject
{
    Q_OBJECT

private slots:
    // Several tests switch the texts to German or to a language file for the whole application.
    // Restoring English after each test keeps the English captions that the other tests compare.
    void cleanup() { base::InterfaceTexts::applyEnglish(); }

    // SaveButtonClick is called directly and returns true once the file is written. Because the
    // name is still the placeholder XXX, it first asks the prompter for a path, which is recorded
    // as a single entry in fileRequests.
    void newComposerSavesTheFourteenLineQuestionnaire()
    {
        ComposerFolder folder;
        base::ScriptedPrompter prompter;
        Composer c;
        QVERIFY(c.form);
        QCOMPARE(c.form->windowTitle(), QStringLiteral("XXX - Questionnaire compose"));
        QCOMPARE(c.count(), QStringLiteral(" Number of questions: 1"));
        QVERIFY(c.form->RadioButton5()->isChecked());
        QVERIFY(c.form->fontButton(0)->isChecked());
        // Save starts disabled because nothing has been changed yet.
        QVERIFY(!c.form->SaveButton()->isEnabled());
        QCOMPARE(c.form->FileName(), QStringLiteral("XXX"));

        // Untitled: Save is a Save As, starting in the quiz folder with the language's filter.
        const QString file = folder.path("New.qze");
        // This path answers the Save As dialog that the untitled save opens.
        prompter.files.enqueue(file);
        QVERIFY(c.form->SaveButtonClick());
        QCOMPARE(prompter.fileRequests.size(), 1);
        QCOMPARE(prompter.fileRequests[0].folder, base::Folders::programFolder() + "Quiz Files");
        QCOMPARE(prompter.fileRequests[0].filterIndex, 2);
        QVERIFY(prompter.fileRequests[0].fileName.isEmpty());
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // Fourteen CRLF-ended lines: the version, empty title and name, the font, then one
        // question made of five empty lines, the marker 4 and four empty lines, which gives 4 + 10
        // = 14.
        QCOMPARE(f.readAll(),
                 (kV10 + "\r\n\r\n\r\nMS Sans Serif\r\n\r\n\r\n\r\n\r\n\r\n4\r\n\r\n\r\n\r\n\r\n").toLatin1());
        // After the save, the window title carries the file name without its folder.
        QCOMPARE(c.form->windowTitle(), QStringLiteral("New.qze - Questionnaire compose"));
        QVERIFY(prompter.unexpected.isEmpty());
    }

    // Opens seven questions and moves through them with the number box's keys, the text fields'
    // arrows and the end buttons, then grows the questionnaire by addressing numbers past its end.
    void navigationKeysAndPadding()
    {
        ComposerFolder folder;
        base::ScriptedPrompter prompter;
        Composer c;
        c.open(prompter, write(folder, "Seven.qze", sample(7)));
        QCOMPARE(c.count(), QStringLiteral(" Number of questions: 7"));
        QSpinBox *box = c.form->SpinEdit1();

        QTest::keyClick(box, Qt::Key_End);
        QCOMPARE(c.form->CurrentQuestion(), 7);
        QCOMPARE(c.form->FrageEdit()->text(), QStringLiteral("Q7"));
        QTest::keyClick(box, Qt::Key_Home);
        QCOMPARE(c.form->CurrentQuestion(), 1);
        QTest::keyClick(box, Qt::Key_PageDown);
        // PageDown on question 1 stays at 1, because the box does not go below the first question;
        // PageUp then goes from 1 to 2.
        QCOMPARE(c.form->CurrentQuestion(), 1);
        QTest::keyClick(box, Qt::Key_PageUp);
        QCOMPARE(c.form->CurrentQuestion(), 2);
        // In the text fields the arrows move through the questions; Page keys go to the number box.
        QTest::keyClick(c.form->FrageEdit(), Qt::Key_Up);
        // Up in the question field goes forward from 2 to 3, and Down in the hint field goes back
        // to 2.
        QCOMPARE(c.form->FrageEdit()->text(), QStringLiteral("Q3"));
        QTest::keyClick(c.form->TipEdit(), Qt::Key_Down);
        QCOMPARE(c.form->FrageEdit()->text(), QStringLiteral("Q2"));
        QTest::keyClick(c.form->AntwortEdit(2), Qt::Key_PageUp);
        QCOMPARE(c.form->focusWidget(), box);
        QTest::keyClick(c.form->CheckBox(0), Qt::Key_End);
        QCOMPARE(c.form->CurrentQuestion(), 7);

        // A number beyond the end makes the questions up to it; the buttons jump to the ends.
        box->setValue(12);
        // Setting 12 on a seven-question file adds five empty questions at once, so the caption
        // counts 12 and question 12 is blank.
        QCOMPARE(c.count(), QStringLiteral(" Number of questions: 12"));
        QVERIFY(c.form->FrageEdit()->text().isEmpty());
        c.form->SpeedButton2Click();
        QCOMPARE(c.form->CurrentQuestion(), 1);
        c.form->SpeedButton1Click();
        QCOMPARE(c.form->CurrentQuestion(), 12);

        // Typing a number visits each prefix; a zero typed first never addresses question 0.
        QVERIFY(c.activate());
        box->setFocus();
        // selectAll makes the first digit replace the shown 12 instead of being appended to it;
        // the typed 0 leaves the composer at 12.
        box->selectAll();
        typeIntoFocus("0");
        QCOMPARE(c.form->CurrentQuestion(), 12);
        box->selectAll();
        // The 2 visits question 2 on the way, and reaching 25 pads the questionnaire from 12 to 25
        // questions.
        typeIntoFocus("25");
        QCOMPARE(c.form->CurrentQuestion(), 25);
        QCOMPARE(c.count(), QStringLiteral(" Number of questions: 25"));
    }

    // Typed work stays in the fields until navigation stores it into the questionnaire; the save
    // then writes both questions.
    void typedWorkIsStoredOnNavigationAndSaved()
    {
        ComposerFolder folder;
        base::ScriptedPrompter prompter;
        Composer c;
        QTest::keyClicks(c.form->TitelEdit(), "Capitals");
        // Typing the title alone makes the questionnaire count as changed and enables Save.
        QVERIFY(c.form->SaveButton()->isEnabled());
        QTest::keyClicks(c.form->FrageEdit(), "Capital of France?");
        QTest::keyClicks(c.form->AntwortEdit(0), "Paris");
        // The test expects this click on question 1 to show up as C at that question's index 10 in
        // the saved file.
        QTest::mouseClick(c.form->Reihenfolge(), Qt::LeftButton);
        // Going to question 2 stores question 1 and shows the empty new question.
        c.form->SpinEdit1()->setValue(2);
        QVERIFY(c.form->FrageEdit()->text().isEmpty());
        // Multiple choice with B and D: the boxes switch the "not" button off.
        QTest::keyClicks(c.form->FrageEdit(), "Which are rivers?");
        for (int i = 0; i < 4; ++i)
            QTest::keyClicks(c.form->AntwortEdit(i), QString("Answer %1").arg(i));
        QTest::mouseClick(c.form->CheckBox(3), Qt::LeftButton);
        QTest::mouseClick(c.form->CheckBox(1), Qt::LeftButton);
        QVERIFY(!c.form->RadioButton5()->isChecked());
        QCOMPARE(c.form->focusWidget(), c.form->FrageEdit());

        const QString file = folder.path("Capitals.qze");
        prompter.files.enqueue(file);
        QVERIFY(c.form->SaveButtonClick());
        const QStringList lines = readBack(file);
        // Two questions give 4 + 2 * 10 = 24 lines.
        QCOMPARE(lines.size(), 24);
        QCOMPARE(lines[0], kV20);
        QCOMPARE(lines[1], QStringLiteral("Capitals"));
        // Question 1 occupies indexes 4 to 13. Question 2 starts at 14, and its marker at 14 + 5 =
        // 19 must read 13 once boxes B and D are ticked.
        QCOMPARE(lines.mid(4, 10), (QStringList{"Capital of France?", "Paris", "", "", "", "4", "C", "", "", ""}));
        QCOMPARE(lines[14], QStringLiteral("Which are rivers?"));
        QCOMPARE(lines[19], QStringLiteral("13"));
        QVERIFY(c.form->SaveButton()->isEnabled()); // a Save As leaves it on

        // Back on question 2 the marker shows as it was written; the "not" button clears the boxes.
        c.form->SpinEdit1()->setValue(1);
        c.form->SpinEdit1()->setValue(2);
        QVERIFY(c.form->CheckBox(1)->isChecked() && c.form->CheckBox(3)->isChecked());
        QTest::mouseClick(c.form->RadioButton5(), Qt::LeftButton);
        QVERIFY(c.form->RadioButton5()->isChecked());
        for (int i = 0; i < 4; ++i)
            QVERIFY(!c.form->CheckBox(i)->isChecked());
        // This Save has a name to write to, so it asks nothing and turns Save off. With no box
        // ticked, the header drops back to kV10 and the marker to 4.
        QVERIFY(c.form->SaveButtonClick());
        QVERIFY(!c.form->SaveButton()->isEnabled());
        QCOMPARE(readBack(file)[0], kV10);
        QCOMPARE(readBack(file)[19], QStringLiteral("4"));
        QVERIFY(prompter.unexpected.isEmpty());
    }

    // Rows pair a kind of change with the answer to the save prompt that New raises. Cancel is
    // expected to keep the old questionnaire, No to drop the change and Yes to write it.
    void savePrompt_data()
    {
        QTest::addColumn<QString>("work"); // how the questionnaire was changed
        QTest::addColumn<int>("answer");   // the answer to the prompt
        QTest::addColumn<bool>("goesOn");  // the new questionnaire replaced the old one
        QTest::addColumn<bool>("written"); // the file holds the change

        QTest::newRow("typing only, No") << "type" << int(Button::No) << true << false;
        QTest::newRow("typing only, Yes") << "type" << int(Button::Yes) << true << true;
        QTest::newRow("typing only, Cancel") << "type" << int(Button::Cancel) << false << false;
        QTest::newRow("title, Cancel") << "title" << int(Button::Cancel) << false << false;
        QTest::newRow("delete, No") << "delete" << int(Button::No) << true << false;
        QTest::newRow("delete, Yes") << "delete" << int(Button::Yes) << true << true;
        // Merely moving to question 2, with nothing typed, still counts as a change that New asks
        // about.
        QTest::newRow("navigation stores, Cancel") << "navigate" << int(Button::Cancel) << false << false;
    }

    void savePrompt()
    {
        QFETCH(QString, work);
        QFETCH(int, answer);
        QFETCH(bool, goesOn);
        QFETCH(bool, written);
        ComposerFolder folder;
        base::ScriptedPrompter prompter;
        Composer c;
        const QString file = write(folder, "Verbs.qze", sample(3));
        const QStringList before = readBack(file);
        c.open(prompter, file);

        if (work == "type")
            QTest::keyClicks(c.form->FrageEdit(), "!");
        else if (work == "title")
            QTest::keyClicks(c.form->TitelEdit(), "!");
        else if (work == "delete")
            c.press("deleteButton");
        else if (work == "navigate")
            c.form->SpinEdit1()->setValue(2);

        // The answer is queued before ToolButton3, which must ask exactly once in every row.
        prompter.answers.enqueue(Button(answer));
        c.press("ToolButton3");
        QCOMPARE(prompter.boxes.size(), 1);
        // The prompt names the full path of the opened file and sounds the question beep.
        QCOMPARE(prompter.boxes[0].text, "The file " + file + " has been changed. Do you want to save it?");
        QCOMPARE(prompter.beeps.value(0), base::Beep::Question);
        // After New the name goes back to the placeholder XXX, so comparing it tells whether the
        // old questionnaire was replaced.
        QCOMPARE(c.form->FileName() == "XXX", goesOn);
        QCOMPARE(readBack(file) != before, written);
        if (!goesOn)
            QCOMPARE(c.count(), work == "delete" ? " Number of questions: 2" : " Number of questions: 3");
        QVERIFY(prompter.unexpected.isEmpty());
    }

    // Closing through ToolButton19 must keep the window whenever the save prompt is cancelled or
    // the save it starts does not take place.
    void closingAsksAndCancelKeepsTheWindow()
    {
        ComposerFolder folder;
        base::ScriptedPrompter prompter;
        Composer c;
        // A QPointer becomes null when the form is deleted, which is how the test sees the window
        // really close.
        QPointer<TQuizComposeForm> form = c.form;
        c.open(prompter, write(folder, "Verbs.qze", sample(2)));

        // Unchanged: closing asks nothing.
        QVERIFY(c.form->queryClose());
        QVERIFY(prompter.boxes.isEmpty());

        QTest::keyClicks(c.form->AntwortEdit(0), "x");
        prompter.answers.enqueue(Button::Cancel);
        c.press("ToolButton19");
        // Events are processed so that a close posted to the event loop would already have taken
        // effect before the form is checked.
        QCoreApplication::processEvents();
        QVERIFY(form);
        QCOMPARE(prompter.boxes.size(), 1);

        // Yes with the save dialog cancelled must not let the work go either.
        c.form->ToolButton1Click(); // interchange makes the name a proposal that needs the dialog
        prompter.answers.enqueue(Button::Yes);
        prompter.files.enqueue(std::nullopt);
        c.press("ToolButton19");
        QCoreApplication::processEvents();
        QVERIFY(form);

        prompter.answers.enqueue(Button::No);
        c.press("ToolButton19");
        // No drops the work and the form goes. QTRY_VERIFY waits for the deletion to happen
        // through the event loop.
        QTRY_VERIFY(!form);
        QVERIFY(prompter.unexpected.isEmpty());
    }

    // Opening a file with an unknown version line must leave the current questionnaire, its name
    // and its count as they were.
    void refusedOpenKeepsTheQuestionnaireAndItsName()
    {
        ComposerFolder folder;
        base::ScriptedPrompter prompter;
        Composer c;
        const QString good = write(folder, "Verbs.qze", sample(3));
        c.open(prompter, good);
        QStringList bad = sample(2);
        // Only the version line differs from a valid file, so the refusal rests on that line
        // alone.
        bad[0] = QStringLiteral("** Questionnaire for Quiz Version 3.0 **");
        const QString refused = write(folder, "Bad.qze", bad);
        c.open(prompter, refused);
        QCOMPARE(prompter.boxes.size(), 1);
        QCOMPARE(prompter.boxes[0].text, QStringLiteral("This is no valid questionnaire!"));
        QCOMPARE(prompter.beeps.value(0), base::Beep::Error);
        QCOMPARE(c.form->FileName(), good);
        QCOMPARE(c.count(), QStringLiteral(" Number of questions: 3"));

        // Saving now writes the questionnaire it shows into its own file, never into the refused one.
        QTest::keyClicks(c.form->FrageEdit(), "!");
        QVERIFY(c.form->SaveButtonClick());
        // The refused file keeps its own lines. The typed mark lands in the good file, where the
        // question reads !Q1 because the key went in before the loaded text.
        QCOMPARE(readBack(refused), bad);
        QCOMPARE(readBack(good)[4], QStringLiteral("!Q1"));
    }

    // Insert puts an empty question before the current one and shifts the rest up. Delete removes
    // the current question and shows the one that takes its number or, at the end, the one before
    // it.
    void insertAndDelete()
    {
        ComposerFolder folder;
        base::ScriptedPrompter prompter;
        Composer c;
        c.open(prompter, write(folder, "Five.qze", sample(5)));
        c.form->SpinEdit1()->setValue(3);
        c.press("insertButton");
        QCOMPARE(c.count(), QStringLiteral(" Number of questions: 6"));
        QVERIFY(c.form->FrageEdit()->text().isEmpty());
        QVERIFY(c.form->RadioButton5()->isChecked());
        // After inserting at 3, the old third question sits at 4.
        c.form->SpinEdit1()->setValue(4);
        QCOMPARE(c.form->FrageEdit()->text(), QStringLiteral("Q3"));

        c.form->SpinEdit1()->setValue(6);
        c.press("deleteButton");
        // Deleting the sixth and last question (the old Q5) leaves five, with the box on 5 showing
        // Q4.
        QCOMPARE(c.form->SpinEdit1()->value(), 5);
        QCOMPARE(c.form->FrageEdit()->text(), QStringLiteral("Q4"));
        c.form->SpinEdit1()->setValue(1);
        c.press("deleteButton");
        QCOMPARE(c.form->FrageEdit()->text(), QStringLiteral("Q2"));
        QCOMPARE(c.count(), QStringLiteral(" Number of questions: 4"));

        // No to New's prompt gives a fresh questionnaire of one question. Deleting that question
        // still leaves a count of 1.
        prompter.answers.enqueue(Button::No);
        c.press("ToolButton3");
        c.press("deleteButton");
        QCOMPARE(c.count(), QStringLiteral(" Number of questions: 1"));
    }

    // Merging a second file appends its questions and keeps the opened title. It also proposes a
    // combined name, and the first save under that name must not overwrite an existing file
    // without asking.
    void mergeProposesItsNameAndAsksBeforeOverwriting()
    {
        ComposerFolder folder;
        base::ScriptedPrompter prompter;
        Composer c;
        const QString verbs = write(folder, "Verbs.qze", sample(2));
        QStringList nounLines = sample(3, "Nouns");
        for (int k = 1; k <= 3; ++k)
            nounLines[4 + 10 * (k - 1)] = QStringLiteral("N%1").arg(k);
        const QString nouns = write(folder, "Nouns.qzd", nounLines);
        c.open(prompter, verbs);
        prompter.files.enqueue(nouns);
        c.press("MergeButton");
        QCOMPARE(c.count(), QStringLiteral(" Number of questions: 5"));
        // The proposal joins the merged file's base name and then the opened one's, in the opened
        // file's folder and with its .qze extension, although Nouns was a .qzd.
        QCOMPARE(c.form->FileName(), folder.path("Nouns_Verbs.qze"));
        QCOMPARE(c.form->windowTitle(), QStringLiteral("Nouns_Verbs.qze - Questionnaire compose"));
        QCOMPARE(c.form->TitelEdit()->text(), QStringLiteral("Verbs"));
        // The merged questionnaire exists only in memory, so it counts as changed.
        QVERIFY(c.form->SaveButton()->isEnabled());

        // A file of that name exists already: the first save asks, and No leaves it alone.
        const QString existing = write(folder, "Nouns_Verbs.qze", sample(1, "Other"));
        prompter.files.enqueue(existing);
        prompter.answers.enqueue(Button::No);
        // Refusing the overwrite makes the save return false and leaves the existing file's title,
        // Other, in place.
        QVERIFY(!c.form->SaveButtonClick());
        QCOMPARE(prompter.fileRequests.last().fileName, QStringLiteral("Nouns_Verbs.qze"));
        QCOMPARE(prompter.boxes.last().text, "The file " + existing + " exists already. Overwrite?");
        QCOMPARE(readBack(existing)[1], QStringLiteral("Other"));

        prompter.files.enqueue(existing);
        prompter.answers.enqueue(Button::Yes);
        QVERIFY(c.form->SaveButtonClick());
        const QStringList merged = readBack(existing);
        // Five questions give 4 + 5 * 10 = 54 lines. The two Verbs questions come first, so N1 is
        // question 3 at index 4 + 20 and N3 is question 5 at 4 + 40.
        QCOMPARE(merged.size(), 54);
        QCOMPARE(merged[1], QStringLiteral("Verbs"));
        QCOMPARE(merged[4 + 20], QStringLiteral("N1"));
        QCOMPARE(merged[4 + 40], QStringLiteral("N3"));
        // The merge writes nothing into the file that was opened.
        QCOMPARE(readBack(verbs), sample(2));
        QVERIFY(prompter.unexpected.isEmpty());
    }

    // Interchange swaps questions with answers and toggles a leading dash on the title and the
    // file name. The dash's place in the title also decides which side the special fonts apply to.
    void interchangeAndTheSpecialFonts()
    {
        ComposerFolder folder;
        base::ScriptedPrompter prompter;
        Composer c;
        const QString verbs = write(folder, "Verbs.qzd", sample(2));
        c.open(prompter, verbs);
        auto family = [&](QLineEdit *e) { return e->font().family(); };

        // With no dash in the title, the Greek font goes to the question field and the answers
        // keep the normal font.
        c.press("ToolButton11");
        QCOMPARE(family(c.form->FrageEdit()), greekShown());
        QCOMPARE(family(c.form->AntwortEdit(0)), QStringLiteral("MS Sans Serif"));
        // The Greek font shows the letters it draws for the line, as the quiz window does.
        QCOMPARE(c.form->FrageEdit()->text(), QStringLiteral("\u03981"));

        c.press("ToolButton1");
        // Interchanging puts a dash before the title and the file name and swaps Q1 and A1 between
        // the fields; the Greek font follows to the answer side.
        QCOMPARE(c.form->TitelEdit()->text(), QStringLiteral("-Verbs"));
        QCOMPARE(c.form->FileName(), folder.path("-Verbs.qzd"));
        QCOMPARE(c.form->FrageEdit()->text(), QStringLiteral("A1"));
        QCOMPARE(c.form->AntwortEdit(0)->text(), QStringLiteral("\u03981")); // "Q1" drawn in Greek
        QCOMPARE(family(c.form->FrageEdit()), QStringLiteral("MS Sans Serif"));
        for (int i = 0; i < 4; ++i)
            QCOMPARE(family(c.form->AntwortEdit(i)), greekShown());

        // A dash second puts the script on both sides.
        c.form->TitelEdit()->setText(QStringLiteral("A-Verbs"));
        QCOMPARE(family(c.form->FrageEdit()), greekShown());
        QCOMPARE(family(c.form->AntwortEdit(3)), greekShown());
        c.form->TitelEdit()->setText(QStringLiteral("-Verbs"));

        // A second interchange removes the dash and brings back the original file name and fields.
        c.press("ToolButton1");
        QCOMPARE(c.form->TitelEdit()->text(), QStringLiteral("Verbs"));
        QCOMPARE(c.form->FileName(), verbs);
        QCOMPARE(c.form->FrageEdit()->text(), QStringLiteral("\u03981"));

        // Hebrew reads right to left where it goes; the normal font puts every field back.
        c.press("ToolButton12");
        QCOMPARE(c.form->FrageEdit()->layoutDirection(), Qt::RightToLeft);
        // AlignAbsolute fixes the alignment to the physical left edge, so it is not mirrored along
        // with the right-to-left direction.
        QCOMPARE(c.form->FrageEdit()->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft | Qt::AlignAbsolute);
        c.press("ToolButton10");
        for (QLineEdit *e : {c.form->FrageEdit(), c.form->AntwortEdit(0), c.form->AntwortEdit(3)}) {
            QCOMPARE(e->layoutDirection(), Qt::LeftToRight);
            QCOMPARE(family(e), QStringLiteral("MS Sans Serif"));
        }

        // A multiple-choice question stops it, and nothing changes.
        c.form->SpinEdit1()->setValue(2);
        QTest::mouseClick(c.form->CheckBox(0), Qt::LeftButton);
        c.press("ToolButton1");
        QCOMPARE(prompter.boxes.last().text,
                 QStringLiteral("It is not possible to interchange questions and answers. The questionnaire contains "
                                "multiple choice questions."));
        QCOMPARE(prompter.beeps.last(), base::Beep::Error);
        QCOMPARE(c.form->TitelEdit()->text(), QStringLiteral("Verbs"));
        QCOMPARE(c.form->FrageEdit()->text(), QStringLiteral("Q2"));
    }

    // A file in the Symbol font stores plain bytes such as abg W. The field shows the letters the
    // font draws, and typing and saving map back to the same bytes.
    void greekFontShowsItsLettersAndKeepsTheBytes()
    {
        ComposerFolder folder;
        base::ScriptedPrompter prompter;
        Composer c;
        QStringList lines = sample(1);
        lines[3] = QStringLiteral("Symbol");
        lines[4] = QStringLiteral("abg W");
        const QString file = write(folder, "Greek.qze", lines);
        c.open(prompter, file);
        // The font line Symbol selects the second font button, index 1.
        QVERIFY(c.form->fontButton(1)->isChecked());
        QCOMPARE(c.form->FrageEdit()->text(), QStringLiteral("αβγ Ω"));

        // Typed Latin letters turn into what the font draws; Greek typed directly keeps its byte too.
        c.form->FrageEdit()->end(false);
        // end(false) puts the cursor after the text without selecting, so p and the directly sent
        // ω are appended. The cursor ends at 7, the length of the shown text.
        QTest::keyClicks(c.form->FrageEdit(), "p");
        QKeyEvent omega(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QStringLiteral("ω"));
        QApplication::sendEvent(c.form->FrageEdit(), &omega);
        QCOMPARE(c.form->FrageEdit()->text(), QStringLiteral("αβγ Ωπω"));
        QCOMPARE(c.form->FrageEdit()->cursorPosition(), 7);
        QVERIFY(c.form->SaveButtonClick());
        // Both typed letters are stored as bytes, so the saved line reads abg Wpw.
        QCOMPARE(readBack(file)[4], QStringLiteral("abg Wpw"));

        // Back in the normal font the field shows the line itself. The font is a change; the field is not.
        c.press("ToolButton10");
        QCOMPARE(c.form->FrageEdit()->text(), QStringLiteral("abg Wpw"));
        QVERIFY(c.form->SaveButtonClick());
        // The font change alone is saved: index 3 becomes MS Sans Serif while index 4 keeps the
        // same bytes. Afterwards closing has nothing to ask.
        QCOMPARE(readBack(file).mid(3, 2), (QStringList{"MS Sans Serif", "abg Wpw"}));
        QVERIFY(c.form->queryClose());
        QVERIFY(prompter.boxes.isEmpty());
    }

    void switchingToTheGreekFontAndBackKeepsEveryLetter()
    {
        // Letters the file has no byte for are not turned into "?" by a look at the Greek font: they
        // come back, and saving still names them.
        ComposerFolder folder;
        base::ScriptedPrompter prompter;
        Composer c;
        // The field is cleared first so that it holds only the typed letters.
        c.form->FrageEdit()->clear();
        // typeText is needed because Ł and ź cannot go through QTest's Latin-1 key clicks.
        typeText(c.form->FrageEdit(), QStringLiteral("Kraków or Łódź"));
        c.press("ToolButton11");
        QCOMPARE(c.form->FrageEdit()->font().family(), greekShown());
        const QString greek = c.form->FrageEdit()->text();
        QVERIFY2(greek.contains(u'Ł') && greek.contains(u'ź') && !greek.contains(u'?'), qPrintable(greek));
        c.press("ToolButton10");
        QCOMPARE(c.form->FrageEdit()->text(), QStringLiteral("Kraków or Łódź"));

        prompter.answers.enqueue(Button::Cancel);
        // Save As first warns about the letters the file cannot hold. Cancel stops the save, so
        // the field must still show the letters as typed.
        c.press("ToolButton6");
        QCOMPARE(prompter.boxes.size(), 1);
        QVERIFY2(prompter.boxes[0].text.contains(QStringLiteral("Question 1, question: Ł ź")),
                 qPrintable(prompter.boxes[0].text));
        QCOMPARE(c.form->FrageEdit()->text(), QStringLiteral("Kraków or Łódź"));
    }

    // A font line that names no special font becomes the own font. Closing the composer hands that
    // font to the settings and to the next composer.
    void fontLineOfAnOpenedFileAndTheOwnFontCarriedToTheNextComposer()
    {
        ComposerFolder folder;
        base::ScriptedPrompter prompter;
        Composer c;
        QStringList lines = sample(1, "-Wörter");
        lines[3] = QStringLiteral("DejaVu Serif");
        c.open(prompter, write(folder, "Own.qzd", lines));
        // An unrecognised family at index 3 selects the own font button, index 3, and the dash in
        // the title limits that font to the answers.
        QVERIFY(c.form->fontButton(3)->isChecked());
        QCOMPARE(c.form->OwnFontName(), QStringLiteral("DejaVu Serif"));
        QCOMPARE(c.form->AntwortEdit(0)->font().family(), QStringLiteral("DejaVu Serif"));
        QCOMPARE(c.form->FrageEdit()->font().family(), QStringLiteral("MS Sans Serif"));
        QCOMPARE(c.form->TitelEdit()->text(), QStringLiteral("-Wörter"));

        c.press("ToolButton19");
        // QTRY_VERIFY waits until the closed sub-window has left the child area.
        QTRY_VERIFY(c.main.childArea()->subWindowList().isEmpty());
        // Closing stores the own font as the first settings line, which a newly created composer
        // reads back into both its font name and its font box.
        QCOMPARE(c.main.SettingsList().line(0), QStringLiteral("DejaVu Serif"));
        c.main.Quizerstellen()->trigger();
        auto *next = qobject_cast<TQuizComposeForm *>(c.main.childArea()->subWindowList().last()->widget());
        QVERIFY(next);
        QCOMPARE(next->OwnFontName(), QStringLiteral("DejaVu Serif"));
        QCOMPARE(next->FontComboBox()->currentText(), QStringLiteral("DejaVu Serif"));
        QVERIFY(prompter.unexpected.isEmpty());
    }

    // The HTML switch, ToolButton26, serves the question and answer fields and is off in the
    // author and hint fields. It shows whether the focused field starts with the marker, and
    // triggering it adds or removes the marker.
    void htmlSwitchFollowsTheFieldBeingEdited()
    {
        ComposerFolder folder;
        base::ScriptedPrompter prompter;
        Composer c;
        QApplication::setActiveWindow(&c.main);
        QVERIFY(QTest::qWaitForWindowActive(&c.main));
        QAction *html = c.form->ToolButton26();
        QLineEdit *answer = c.form->AntwortEdit(1);
        answer->setText(QStringLiteral("Paris"));
        c.form->AutorEdit()->setFocus();
        QVERIFY(!html->isEnabled());

        answer->setFocus();
        // Focus alone enables the switch; an answer without the marker leaves it unchecked.
        QVERIFY(html->isEnabled() && !html->isChecked());
        html->trigger();
        QCOMPARE(answer->text(), QStringLiteral("<!--html-->Paris"));
        // The marker <!--html--> is 11 characters long, so the cursor lands just after it, at 11.
        QCOMPARE(answer->cursorPosition(), 11);
        // Adding the marker is a change, so it enables Save.
        QVERIFY(c.form->SaveButton()->isEnabled());
        html->trigger();
        QCOMPARE(answer->text(), QStringLiteral("Paris"));

        // A marker in capitals counts; the switch follows typing and leaving.
        c.form->FrageEdit()->setFocus();
        QTest::keyClicks(c.form->FrageEdit(), "<!--HTML--><b>Lisbon</b>");
        // Typing the upper-case marker turns the switch on as the text changes, and the tooltip
        // follows the new state.
        QVERIFY(html->isChecked());
        QCOMPARE(html->toolTip(), QStringLiteral("HTML formatting"));
        html->trigger();
        // Triggering the switch now also removes the upper-case marker.
        QCOMPARE(c.form->FrageEdit()->text(), QStringLiteral("<b>Lisbon</b>"));
        c.form->TipEdit()->setFocus();
        QVERIFY(!html->isEnabled() && !html->isChecked());
        QCOMPARE(html->toolTip(), QStringLiteral("Insert unformatted text!"));
        QVERIFY(prompter.unexpected.isEmpty());
    }

    // Closing the main window must first ask the composer. The settings, which hold the own font,
    // are written after the composer has closed.
    void closingTheProgramAsksTheComposerFirst()
    {
        ComposerFolder folder;
        base::ScriptedPrompter prompter;
        auto c = std::make_unique<Composer>();
        QPointer<TQuizComposeForm> form = c->form;
        QTest::keyClicks(c->form->FrageEdit(), "Unsaved question");
        // Choosing a family in the font box sets the own font name, which is read back as chosen.
        c->form->FontComboBox()->setCurrentFont(QFont(QStringLiteral("DejaVu Sans Mono")));
        const QString chosen = c->form->OwnFontName();

        prompter.answers.enqueue(Button::Cancel);
        // Cancel on the save prompt makes close return false and keeps the composer open.
        QVERIFY(!c->main.close());
        QVERIFY(form);
        QCOMPARE(prompter.boxes.size(), 1);
        QStringList ini;
        base::readLines1252(folder.ini(), ini);
        QVERIFY(ini.value(0) != chosen); // nothing written while the program stays open

        prompter.answers.enqueue(Button::No);
        QVERIFY(c->main.close());
        QCOMPARE(prompter.boxes.size(), 2);
        // The settings are written after the composer closed, so they hold its font.
        QVERIFY(base::readLines1252(folder.ini(), ini));
        QCOMPARE(ini.value(0), chosen);
        QVERIFY(prompter.unexpected.isEmpty());
    }

    // Each digit moves the composer to the number typed so far. The rows cover a plain two-digit
    // number, a number the box cuts off at its maximum, and a leading zero.
    void numberBoxKeepsTheFocusWhileANumberIsTyped_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("reached");
        QTest::addColumn<QList<int>>("visited"); // questions passed on the way, left as they were
        QTest::newRow("25") << "25" << 25 << QList<int>{2};
        // The box takes no number beyond 10000: the last zero stays out.
        QTest::newRow("20000") << "20000" << 2000 << QList<int>{2, 20, 200};
        // The leading 0 addresses nothing, so no question is passed on the way to 7.
        QTest::newRow("a zero first") << "07" << 7 << QList<int>{};
    }
    void numberBoxKeepsTheFocusWhileANumberIsTyped()
    {
        QFETCH(QString, typed);
        QFETCH(int, reached);
        QFETCH(QList<int>, visited);
        ComposerFolder folder;
        base::ScriptedPrompter prompter;
        Composer c;
        // With 250 questions, the passed questions 2, 20 and 200 and the targets 25 and 7 lie
        // inside the file, while 2000 grows it.
        const QString file = write(folder, "Many.qze", sample(250));
        c.open(prompter, file);
        QVERIFY(c.activate());
        QSpinBox *box = c.form->SpinEdit1();
        box->setFocus();
        box->selectAll();
        // The number must be typed into the box itself, with its old value selected so that the
        // first digit replaces it.
        QCOMPARE(QApplication::focusWidget(), box);

        typeIntoFocus(typed);
        QCOMPARE(c.form->CurrentQuestion(), reached);
        // The focus stays in the box while digits are typed, so the next digit lands there too.
        QCOMPARE(QApplication::focusWidget(), box);
        // Enter ends the number: the question takes the focus.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), c.form->FrageEdit());
        QCOMPARE(c.form->CurrentQuestion(), reached);

        QVERIFY(c.form->SaveButtonClick());
        const QStringList lines = readBack(file);
        // Passing through a question must not change it: after the save, each visited question
        // still reads Qk.
        for (int q : visited)
            QCOMPARE(lines.value(4 + 10 * (q - 1)), q <= 250 ? QStringLiteral("Q%1").arg(q) : QString());
        // The file grows only when the number passes 250: 4 + 10 * 2000 = 20004 lines for 2000,
        // and 2504 lines for 25 or 7.
        QCOMPARE(lines.size(), 4 + 10 * std::max(250, reached));
        QVERIFY(prompter.unexpected.isEmpty());
    }

    // Moving with a Page key, an arrow or the last-question button hands the focus to the question
    // field, so typing carries on there.
    void buttonsAndKeysTakeTheFocusToTheQuestion()
    {
        ComposerFolder folder;
        base::ScriptedPrompter prompter;
        Composer c;
        c.open(prompter, write(folder, "Seven.qze", sample(7)));
        QVERIFY(c.activate());
        QSpinBox *box = c.form->SpinEdit1();
        box->setFocus();
        QTest::keyClick(box, Qt::Key_PageUp);
        QCOMPARE(c.form->CurrentQuestion(), 2);
        QCOMPARE(QApplication::focusWidget(), c.form->FrageEdit());
        box->setFocus();
        QTest::keyClick(box, Qt::Key_Up);
        QCOMPARE(c.form->CurrentQuestion(), 3);
        QCOMPARE(QApplication::focusWidget(), c.form->FrageEdit());
        c.form->TipEdit()->setFocus();
        QTest::mouseClick(c.form->findChild<QToolButton *>("SpeedButton1"), Qt::LeftButton);
        QCOMPARE(c.form->CurrentQuestion(), 7);
        QCOMPARE(QApplication::focusWidget(), c.form->FrageEdit());
        // Typing into the question goes on where it should.
        typeIntoFocus("!");
        // The typed mark goes in before the text, which gives !Q7.
        QCOMPARE(c.form->FrageEdit()->text(), QStringLiteral("!Q7"));
    }

    // Rows cover plain text, where OK saves with question marks, and text starting with the HTML
    // marker, where Yes writes character references and No writes question marks. Cancel writes
    // nothing in either case.
    void saveNamesWhatTheFileCannotHold_data()
    {
        QTest::addColumn<QString>("typed");   // into the question
        QTest::addColumn<bool>("saveAs");     // Save As on a new questionnaire, else Save of an opened file
        QTest::addColumn<int>("buttons");     // the answers offered
        QTest::addColumn<int>("answer");      // the teacher's choice
        QTest::addColumn<QString>("written"); // the question in the file; empty: nothing written
        const int okCancel = int(Button::Ok | Button::Cancel);
        const int yesNoCancel = int(Button::Yes | Button::No | Button::Cancel);
        QTest::newRow("plain, save anyway") << "Łódź" << true << okCancel << int(Button::Ok) << "?ód?";
        QTest::newRow("plain, cancel") << "Łódź" << true << okCancel << int(Button::Cancel) << "";
        QTest::newRow("plain, Save, cancel") << "Łódź" << false << okCancel << int(Button::Cancel) << "";
        QTest::newRow("HTML, references")
            << "<!--html-->Łódź" << true << yesNoCancel << int(Button::Yes) << "<!--html-->&#321;ód&#378;";
        QTest::newRow("HTML, Save, references")
            << "<!--html-->Łódź" << false << yesNoCancel << int(Button::Yes) << "<!--html-->&#321;ód&#378;";
        QTest::newRow("HTML, question marks")
            << "<!--html-->Łódź" << true << yesNoCancel << int(Button::No) << "<!--html-->?ód?";
        QTest::newRow("HTML, cancel") << "<!--html-->Łódź" << true << yesNoCancel << int(Button::Cancel) << "";
    }
    void saveNamesWhatTheFileCannotHold()
    {
        QFETCH(QString, typed);
        QFETCH(bool, saveAs);
        QFETCH(int, buttons);
        QFETCH(int, answer);
        QFETCH(QString, written);
        ComposerFolder folder;
        base::ScriptedPrompter prompter;
        Composer c;
        // For Save As the file does not exist beforehand; for Save it is written and opened first.
        QString file = folder.path("Cities.qze");
        if (!saveAs) {
            write(folder, "Cities.qze", sample(1));
            c.open(prompter, file);
        }
        // The file's content beforehand, or an empty list when there is no file, used to show that
        // a cancelled save changes nothing.
        const QStringList before = QFile::exists(file) ? readBack(file) : QStringList();
        c.form->FrageEdit()->clear();
        typeText(c.form->FrageEdit(), typed);

        prompter.answers.enqueue(Button(answer));
        // A path is queued only where a dialog is expected, that is, a Save As that goes ahead. A
        // cancelled warning must open no dialog, which the request count taken next lets the test
        // check.
        if (!written.isEmpty() && saveAs)
            prompter.files.enqueue(file);
        const int dialogs = prompter.fileRequests.size();
        c.press(saveAs ? "ToolButton6" : "SaveButton");

        QCOMPARE(prompter.boxes.size(), 1);
        const base::ScriptedPrompter::Box box = prompter.boxes[0];
        // The warning lists each character that cannot be stored, by question and field.
        QVERIFY2(box.text.contains(QStringLiteral("Question 1, question: Ł ź")), qPrintable(box.text));
        QCOMPARE(int(box.buttons), buttons);
        QCOMPARE(box.kind, base::BoxKind::Warning);
        QCOMPARE(prompter.beeps.value(0), base::Beep::Warning);
        if (written.isEmpty()) {
            // Nothing is lost: no dialog, no file, the work still unsaved and shown as typed.
            QCOMPARE(prompter.fileRequests.size(), dialogs);
            QCOMPARE(QFile::exists(file) ? readBack(file) : QStringList(), before);
            QVERIFY(c.form->Modified());
            QVERIFY(c.form->SaveButton()->isEnabled());
            QCOMPARE(c.form->FrageEdit()->text(), typed);
        } else {
            QCOMPARE(readBack(file).value(4), written);
            QCOMPARE(c.form->FileName(), file);
            // References are what the field shows from now on; the teacher's own choice needs no second prompt.
            if (answer == int(Button::Yes))
                QCOMPARE(c.form->FrageEdit()->text(), written);
            // Whichever answer saved, the questionnaire now counts as saved, so queryClose raises
            // no second box.
            QVERIFY(c.form->queryClose());
            QCOMPARE(prompter.boxes.size(), 1);
        }
        QVERIFY(prompter.unexpected.isEmpty());
    }

    // Rows give the opened file's font line, the command that changes the font, and the font line
    // expected after saving. An empty expectation means the command must not count as a change.
    void fontChangeIsUnsavedWork_data()
    {
        QTest::addColumn<QString>("fontLine"); // of the file opened
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("saved"); // line 3 after the save prompt's Yes; empty: no prompt
        QTest::newRow("Greek") << "MS Sans Serif"
                               << "ToolButton11"
                               << "Symbol";
        QTest::newRow("Hebrew") << "MS Sans Serif"
                                << "ToolButton12"
                                << "HebrewTH";
        QTest::newRow("own") << "MS Sans Serif"
                             << "ToolButton14"
                             << "DejaVu Sans Mono";
        QTest::newRow("normal") << "Symbol"
                                << "ToolButton10"
                                << "MS Sans Serif";
        // The own font button is down because DejaVu Serif is not a special font, so choosing a
        // new family in the box is a change.
        QTest::newRow("font box with the own font down") << "DejaVu Serif"
                                                         << "FontComboBox"
                                                         << "DejaVu Sans Mono";
        // Pressing Greek while Greek is already in force changes nothing.
        QTest::newRow("the button already down") << "Symbol"
                                                 << "ToolButton11"
                                                 << "";
        QTest::newRow("font box with another font down") << "Symbol"
                                                         << "FontComboBox"
                                                         << "";
    }
    void fontChangeIsUnsavedWork()
    {
        QFETCH(QString, fontLine);
        QFETCH(QString, command);
        QFETCH(QString, saved);
        ComposerFolder folder;
        base::ScriptedPrompter prompter;
        Composer c;
        QStringList lines = sample(1);
        lines[3] = fontLine;
        const QString file = write(folder, "Fonts.qze", lines);
        c.open(prompter, file);
        // Choosing a font in the box while its button is up changes nothing yet.
        if (command != "FontComboBox")
            c.form->FontComboBox()->setCurrentFont(QFont("DejaVu Sans Mono"));
        QVERIFY(!c.form->SaveButton()->isEnabled());

        if (command == "FontComboBox")
            c.form->FontComboBox()->setCurrentFont(QFont("DejaVu Sans Mono"));
        else
            c.press(command.toLatin1().constData());
        QCOMPARE(c.form->SaveButton()->isEnabled(), !saved.isEmpty());
        QCOMPARE(c.form->Modified(), !saved.isEmpty());

        prompter.answers.enqueue(Button::Yes);
        // New asks only if the font command made a change. Yes then writes the new font line
        // before the composer returns to the untitled XXX.
        c.press("ToolButton3");
        QCOMPARE(prompter.boxes.size(), saved.isEmpty() ? 0 : 1);
        QCOMPARE(readBack(file).value(3), saved.isEmpty() ? fontLine : saved);
        QCOMPARE(c.form->FileName(), QStringLiteral("XXX"));
    }

    // A new questionnaire's placeholder name must never reach the teacher. The title gets only the
    // dash, the close prompt speaks of a new questionnaire, and the merge proposes no name.
    void untitledIsNeverCalledXXX_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("expected"); // what the teacher sees
        QTest::newRow("interchange: the title") << "interchange"
                                                << "-";
        QTest::newRow("closing: the save prompt")
            << "close"
            << "The new questionnaire has not been saved yet. Do you want to save it?";
        QTest::newRow("merge: the name proposed") << "merge"
                                                  << "";
    }
    void untitledIsNeverCalledXXX()
    {
        QFETCH(QString, command);
        QFETCH(QString, expected);
        ComposerFolder folder;
        base::ScriptedPrompter prompter;
        Composer c;
        QString shown;
        if (command == "interchange") {
            c.press("ToolButton1");
            shown = c.form->TitelEdit()->text();
        } else if (command == "close") {
            QTest::keyClicks(c.form->FrageEdit(), "Unsaved");
            prompter.answers.enqueue(Button::Cancel);
            QVERIFY(!c.form->queryClose());
            shown = prompter.boxes.value(0).text;
        } else {
            prompter.files.enqueue(write(folder, "Nouns.qzd", sample(2, "Nouns")));
            c.press("MergeButton");
            // Merging into the new composer's single question gives 1 + 2 = 3.
            QCOMPARE(c.count(), QStringLiteral(" Number of questions: 3"));
            prompter.files.enqueue(std::nullopt);
            QVERIFY(!c.form->SaveButtonClick());
            // The dialog is cancelled, so the save returns false, and the proposed name is read
            // from the request it made.
            shown = prompter.fileRequests.last().fileName;
            QCOMPARE(prompter.fileRequests.last().folder, base::Folders::programFolder() + "Quiz Files");
        }
        QCOMPARE(shown, expected);
        QVERIFY(!shown.contains(QStringLiteral("XXX")));
        QVERIFY(prompter.unexpected.isEmpty());
    }

    // A file holding only the version and title lines has no font line. Opening it selects the
    // first font button without touching the own font, and closing writes the own font unchanged
    // and leaves the file as it was.
    void shortQuestionnaireLeavesTheOwnFontAlone()
    {
        ComposerFolder folder;
        base::ScriptedPrompter prompter;
        Composer c;
        const QString own = c.form->OwnFontName();
        QVERIFY(!own.isEmpty());
        const QString file = write(folder, "Short.qze", sample(0).mid(0, 2));
        c.open(prompter, file);
        QVERIFY(c.form->fontButton(0)->isChecked());
        QCOMPARE(c.form->OwnFontName(), own);
        QVERIFY(!c.form->SaveButton()->isEnabled());

        c.press("ToolButton19");
        QTRY_VERIFY(c.main.childArea()->subWindowList().isEmpty());
        QVERIFY(prompter.boxes.isEmpty());
        QCOMPARE(c.main.SettingsList().line(0), own);
        QCOMPARE(readBack(file), sample(0).mid(0, 2));
    }

    void shortcutsForTheFileCommands_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("hint");
        // Each hint is the action's text followed by its shortcut in parentheses.
        QTest::newRow("New") << "ToolButton3" << int(Qt::Key_N) << int(Qt::ControlModifier) << "New file (Ctrl+N)";
        QTest::newRow("Open") << "OpenButton" << int(Qt::Key_O) << int(Qt::ControlModifier) << "Open file (Ctrl+O)";
        QTest::newRow("Save") << "SaveButton" << int(Qt::Key_S) << int(Qt::ControlModifier) << "Save (Ctrl+S)";
        QTest::newRow("Save As") << "ToolButton6" << int(Qt::Key_S) << int(Qt::ControlModifier | Qt::ShiftModifier)
                                 << "Save as (Ctrl+Shift+S)";
    }
    void shortcutsForTheFileCommands()
    {
        QFETCH(QString, command);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, hint);
        ComposerFolder folder;
        base::ScriptedPrompter prompter;
        Composer c;
        const QString file = write(folder, "Verbs.qze", sample(2));
        c.open(prompter, file);
        QVERIFY(c.activate());
        QAction *action = c.action(command.toLatin1().constData());
        QCOMPARE(action->toolTip(), hint);
        // For New file (Ctrl+N), indexOf(" (") is 8, so the status tip must end with " (Ctrl+N)"
        // and the text must be New file.
        QVERIFY(action->statusTip().endsWith(hint.mid(hint.indexOf(" ("))));
        QCOMPARE(action->text(), hint.left(hint.indexOf(" (")));

        // Typed work, so that every command has something to do.
        c.form->FrageEdit()->setFocus();
        typeIntoFocus("!");
        QSignalSpy triggered(action, &QAction::triggered);
        prompter.answers.enqueue(Button::No); // New and Open ask about the typed work
        prompter.files.enqueue(std::nullopt); // and the dialogs are cancelled
        // The key goes to the focused question field, so the shortcuts must work from inside a
        // text field.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        // There must be exactly one trigger: the shortcut is neither lost nor delivered twice.
        QCOMPARE(triggered.size(), 1);
        if (command == "SaveButton")
            QCOMPARE(readBack(file).value(4), QStringLiteral("!Q1"));
    }

    void tabRunsThroughTheAnswersThenTheBoxes()
    {
        ComposerFolder folder;
        base::ScriptedPrompter prompter;
        Composer c;
        QVERIFY(c.activate());
        c.form->FrageEdit()->setFocus();
        QStringList order;
        // Presses Tab nine times from the question field and records the name of the focused
        // object after each press.
        for (int i = 0; i < 9; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            order << QApplication::focusWidget()->objectName();
        }
        QCOMPARE(order, (QStringList{"AntwortAEdit", "AntwortBEdit", "AntwortCEdit", "AntwortDEdit", "CheckBox1",
                                     "CheckBox2", "CheckBox3", "CheckBox4", "RadioButton5"}));
    }

    // A field in the Greek font must show the mapped letters and actually draw them, while the
    // composition keeps the file's bytes.
    void greekFieldsDrawTheirLetters()
    {
        ComposerFolder folder;
        base::ScriptedPrompter prompter;
        Composer c;
        QStringList lines = sample(1, "-Vokabeln");
        lines[3] = QStringLiteral("Symbol");
        lines[5] = QStringLiteral("udwr");
        c.open(prompter, write(folder, "Vokabeln.qzd", lines));
        // The short wait lets the fields be laid out and painted before their pixels are counted.
        QTest::qWait(20);
        QLineEdit *answer = c.form->AntwortEdit(0);
        QCOMPARE(answer->text(), QStringLiteral("υδωρ"));
        QVERIFY2(base::familyDrawsGreek(answer->font().family()), qPrintable(answer->font().family()));

        // The same field drawn empty and with the word: the letters must leave ink.
        QLineEdit *empty = c.form->AntwortEdit(1);
        QCOMPARE(empty->font().family(), answer->font().family());
        const int blank = inkPixels(empty);
        const int drawn = inkPixels(answer);
        // The word must add more than 40 ink pixels over the empty field in the same font, so that
        // its letters are really drawn.
        QVERIFY2(drawn > blank + 40, qPrintable(QStringLiteral("%1 against %2").arg(drawn).arg(blank)));
        // The line still holds the font's bytes and its name.
        QCOMPARE(c.form->composition().fontLine(), QStringLiteral("Symbol"));
        QCOMPARE(c.form->composition().fields(1).answers[0], QStringLiteral("udwr"));
    }

    void textsComeFromTheLanguageInForce()
    {
        // Every caption and hint from its own line of a language file; a switch to English while the
        // composer is open changes them at once and leaves the teacher's work and the switch's state.
        using base::InterfaceTexts;
        ComposerFolder folder;
        base::ScriptedPrompter prompter;
        InterfaceTexts::applyLanguageLines(markedtexts::markerLines());
        Composer c;
        QVERIFY(c.activate());
        // Each entry names a control, the kind of text taken from it and the language-file line
        // that text must come from.
        struct Shown
        {
            const char *name;
            const char *what; // text, tip, title (a group box), action (an action's name and tooltip)
            int line;
        };
        // Entries are offsets from FirstEntryLine. The base::Line value for ToolButton31 is used
        // as it stands, without the offset.
        const int e = markedtexts::FirstEntryLine;
        const QList<Shown> table{
            {"TitelLabel", "text", e + base::Text::Title},
            {"AutorLabel", "text", e + base::Text::Author},
            {"Frage", "text", e + base::Text::Question},
            {"FrageEdit", "tip", e + base::Text::QuestionHint},
            {"AntwortenLabel", "text", e + base::Text::AnswerSpaced},
            {"AntwortText", "text", e + base::Text::AnswerText},
            {"RichtigtxtEdit", "tip", e + base::Text::AnswerTextHint},
            {"TipLabel", "text", e + base::Text::HintCaption},
            {"TipEdit", "tip", e + base::Text::HintHint},
            {"ErklaerungLabel", "text", e + base::Text::Explanation},
            {"ErklaerungEdit", "tip", e + base::Text::ExplanationHint},
            {"AntwortLabel", "text", e + base::Text::Answer},
            {"FrageNo", "text", e + base::Text::QuestionNo},
            {"SpinEdit1", "tip", e + base::Text::ShortcutKeysHint},
            {"Reihenfolge", "text", e + base::Text::MaintainOrder},
            {"Reihenfolge", "tip", e + base::Text::OrderHint},
            {"GroupBox1", "title", e + base::Text::CorrectLabel},
            {"RadioButton5", "text", e + base::Text::NotButton},
            {"RadioButton5", "tip", e + base::Text::NotMultipleChoiceHint},
            {"FontComboBox", "tip", e + base::Text::SelectOwnFont},
            {"SpeedButton1", "tip", e + base::Text::LastQuestion},
            {"SpeedButton2", "tip", e + base::Text::FirstQuestion},
            {"ToolButton3", "action", e + base::Text::NewFile},
            {"OpenButton", "action", e + base::Text::OpenFile},
            {"MergeButton", "action", e + base::Text::MergeHint},
            {"ToolButton1", "action", e + base::Text::InterchangeHint},
            {"ToolButton6", "action", e + base::Text::SaveAs},
            {"SaveButton", "action", e + base::Text::Save},
            {"ToolButton31", "action", base::Line::SaveAndLockHint},
            {"ToolButton10", "action", e + base::Text::NormalFontHint},
            {"ToolButton11", "action", e + base::Text::GreekFontHint},
            {"ToolButton12", "action", e + base::Text::HebrewFontHint},
            {"ToolButton14", "action", e + base::Text::OwnFontHint},
            {"ToolButton19", "action", e + base::Text::Exit},
            {"deleteButton", "action", e + base::Text::DeleteQuestionHint},
            {"insertButton", "action", e + base::Text::InsertQuestionHint},
        };
        // Builds name.what=text for each entry, the actual texts from the widgets and the expected
        // ones from textOf, and compares the two lists in one step so that a mismatch carries the
        // control's key.
        const auto compare = [&](const std::function<QString(int)> &textOf) {
            QStringList actual;
            QStringList expected;
            for (const Shown &s : table) {
                const QString key = QLatin1String(s.name) + u'.' + QLatin1String(s.what) + u'=';
                const QString text = textOf(s.line);
                QString shown;
                // An action must show the short part as its text and at the start of its tooltip,
                // and the long part at the start of its status tip. Only prefixes are compared
                // because the file commands append their shortcut.
                if (qstrcmp(s.what, "action") == 0) {
                    QAction *a = c.action(s.name);
                    // The file commands' tooltips name their shortcut after the hint.
                    shown = a->text() + u'|' + a->toolTip().left(markedtexts::shortPart(text).size()) + u'|' +
                            a->statusTip().left(markedtexts::longPart(text).size());
                    expected << key + markedtexts::shortPart(text) + u'|' + markedtexts::shortPart(text) + u'|' +
                                    markedtexts::longPart(text);
                } else {
                    QWidget *w = c.form->findChild<QWidget *>(QLatin1String(s.name));
                    shown = qstrcmp(s.what, "tip") == 0     ? w->toolTip()
                            : qstrcmp(s.what, "title") == 0 ? qobject_cast<QGroupBox *>(w)->title()
                                                            : w->property("text").toString();
                    // The answers' heading runs down beside them, a letter a line.
                    if (qstrcmp(s.name, "AntwortenLabel") == 0)
                        shown.replace(u'\n', u' ');
                    // A widget's tooltip must carry the short part; a caption or a group title
                    // must carry the whole line.
                    expected << key + (qstrcmp(s.what, "tip") == 0 ? markedtexts::shortPart(text) : text);
                }
                actual << key + shown;
            }
            QCOMPARE(actual, expected);
        };
        // Compared first with the marker lines in force, and later with English after the switch.
        compare(markedtexts::marker);
        // The placeholder name XXX is joined directly to the caption text, and the count's caption
        // directly to the number 1.
        QCOMPARE(c.form->windowTitle(), "XXX" + markedtexts::entryMarker(base::Text::ComposeCaption));
        QCOMPARE(c.count(), markedtexts::entryMarker(base::Text::NumberOfQuestions) + "1");

        // The HTML switch's hint tells the state of the field being edited, in either language.
        c.form->TitelEdit()->setText(QStringLiteral("Capitals"));
        c.form->FrageEdit()->setFocus();
        QTest::keyClicks(c.form->FrageEdit(), "<!--html--><b>Lisbon</b>");
        QAction *html = c.form->ToolButton26();
        QVERIFY(html->isChecked());
        QCOMPARE(html->toolTip(), markedtexts::shortPart(markedtexts::marker(base::Line::HtmlFormattingOnHint)));
        QCOMPARE(html->statusTip(), markedtexts::longPart(markedtexts::marker(base::Line::HtmlFormattingOnHint)));
        saveShot(c.form, "composer-markers");

        // Switching to English while the composer stays open must re-text the controls without
        // touching the fields, Save or the HTML switch's state.
        InterfaceTexts::applyEnglish();
        compare(markedtexts::englishOf);
        QCOMPARE(c.form->windowTitle(), QStringLiteral("XXX - Questionnaire compose"));
        QCOMPARE(c.count(), QStringLiteral(" Number of questions: 1"));
        QVERIFY(html->isChecked());
        QCOMPARE(html->toolTip(), QStringLiteral("HTML formatting"));
        QCOMPARE(html->statusTip(), QStringLiteral("Text may include HTML formatting and tags!"));
        QCOMPARE(c.form->FrageEdit()->text(), QStringLiteral("<!--html--><b>Lisbon</b>"));
        QCOMPARE(c.form->TitelEdit()->text(), QStringLiteral("Capitals"));
        QVERIFY(c.form->SaveButton()->isEnabled());
        c.form->TipEdit()->setFocus();
        QCOMPARE(html->toolTip(), QStringLiteral("Insert unformatted text!"));
        saveShot(c.form, "composer-english");
        QVERIFY(prompter.unexpected.isEmpty());
    }

    void messagesSpeakTheLanguageInForce_data()
    {
        // Each row pairs a text set with the action whose box must speak it.
        QTest::addColumn<QString>("set");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("expected"); // the box's text; "{file}" stands for the file's path
        QTest::newRow("changed file, language file") << "file"
                                                     << "close"
                                                     << markedtexts::entryMarker(base::Text::TheFile) + "{file}" +
                                                            markedtexts::entryMarker(base::Text::HasBeenChanged);
        QTest::newRow("new questionnaire, German")
            << "German"
            << "close new"
            << "Das neue Questionnaire ist noch nicht gespeichert. Wollen Sie es speichern?";
        QTest::newRow("interchange refused, language file")
            << "file"
            << "interchange" << markedtexts::entryMarker(base::Text::CannotInterchange);
        QTest::newRow("characters the file cannot hold, German")
            << "German"
            << "save"
            << QString::fromUtf16(u"Einige Zeichen dieses Questionnaires kann eine Questionnaire-Datei nicht "
                                  u"aufnehmen. So gespeichert, wird jedes von ihnen zu einem Fragezeichen (?):\r\n\r\n"
                                  u"Frage 1, Frage: Ł ź\r\n\r\n"
                                  u"Wählen Sie OK, um trotzdem zu speichern, oder Abbrechen, um den Text zuerst zu "
                                  u"ändern.");
        QTest::newRow("characters the file cannot hold, language file")
            << "file"
            << "save"
            << QString::fromUtf16(u"Some characters in this questionnaire cannot be stored in a questionnaire file. "
                                  u"Saved as they are, each of them becomes a question mark (?):\r\n\r\n"
                                  u"Question 1, question: Ł ź\r\n\r\n"
                                  u"Choose OK to save anyway, or Cancel to change the text first.");
    }
    void messagesSpeakTheLanguageInForce()
    {
        QFETCH(QString, set);
        QFETCH(QString, action);
        QFETCH(QString, expected);
        ComposerFolder folder;
        base::ScriptedPrompter prompter;
        Composer c;
        // The interchange row writes marker 0 in place of 4, so that the interchange is refused
        // and its box appears.
        const QString file = write(folder, "Verbs.qze", sample(2, "Verbs", action == "interchange" ? "0" : "4"));
        // In the close new row the untitled composer is kept, so its close prompt speaks of a new
        // questionnaire.
        if (action != "close new")
            c.open(prompter, file);
        c.form->FrageEdit()->clear();
        typeText(c.form->FrageEdit(), QString::fromUtf16(u"Łódź"));
        // The language is switched after the typing and before the action, so the box must take
        // the texts in force when it is raised.
        if (set == "German")
            base::InterfaceTexts::applyGerman();
        else
            base::InterfaceTexts::applyLanguageLines(markedtexts::markerLines());
        prompter.answers.enqueue(Button::Cancel);
        if (action.startsWith("close"))
            QVERIFY(!c.form->queryClose());
        else if (action == "interchange")
            c.press("ToolButton1");
        else
            c.press("SaveButton");
        QCOMPARE(prompter.boxes.size(), 1);
        // The {file} placeholder is replaced by the opened file's path before the comparison.
        QCOMPARE(prompter.boxes[0].text, QString(expected).replace("{file}", file));
        base::InterfaceTexts::applyEnglish();
        prompter.answers.enqueue(Button::No);
    }

    void longTextsFitTheComposer_data()
    {
        // The composer is built with English, German or the long lines from markedtexts, and the
        // long lines are then switched in while it is open.
        QTest::addColumn<QString>("set");
        QTest::newRow("English") << "English";
        QTest::newRow("German") << "German";
        QTest::newRow("long") << "long";
    }
    void longTextsFitTheComposer()
    {
        QFETCH(QString, set);
        ComposerFolder folder;
        base::ScriptedPrompter prompter;
        if (set == "German")
            base::InterfaceTexts::applyGerman();
        else if (set == "long")
            base::InterfaceTexts::applyLanguageLines(markedtexts::longLines());
        Composer c;
        QTest::qWait(20);
        // Clipped or overlapping controls and controls outside the form are collected into one
        // list, so the failure message names all of them.
        const QStringList problems = layoutProblems(c.form) + markedtexts::controlsOutside(c.form);
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join("; ")));
        saveShot(c.form, "composer-" + set);
        // Switched while open, the captions take their new room as well.
        base::InterfaceTexts::applyLanguageLines(markedtexts::longLines());
        QTest::qWait(20);
        const QStringList switched = layoutProblems(c.form) + markedtexts::controlsOutside(c.form);
        QVERIFY2(switched.isEmpty(), qPrintable(switched.join("; ")));
        base::InterfaceTexts::applyEnglish();
    }

    void everyControlHasAName()
    {
        ComposerFolder folder;
        base::ScriptedPrompter prompter;
        Composer c;
        // controlsWithoutName lists the form's controls that have no object name; none is
        // expected.
        const QStringList unnamed = controlsWithoutName(c.form);
        QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(", ")));
    }

    void everyTextFitsAndNothingCoversAnother()
    {
        ComposerFolder folder;
        base::ScriptedPrompter prompter;
        Composer c;
        QTest::qWait(20);
        QStringList problems = layoutProblems(c.form);
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join("; ")));
        // Each box stands level with its answer field.
        for (int i = 0; i < 4; ++i) {
            const QRect answer = c.form->AntwortEdit(i)->geometry();
            const QRect box = c.form->CheckBox(i)->geometry();
            QVERIFY2(qAbs(answer.center().y() - box.center().y()) <= 2, qPrintable(QString::number(i)));
        }
    }

    void screenshot()
    {
        // Writes pictures of the main window and the composer, including a Greek questionnaire,
        // when EXAMORA_SCREENSHOT_DIR names a folder, and is skipped otherwise.
        const QString shots = qEnvironmentVariable("EXAMORA_SCREENSHOT_DIR");
        if (shots.isEmpty())
            QSKIP("EXAMORA_SCREENSHOT_DIR not set");
        ComposerFolder folder;
        base::ScriptedPrompter prompter;
        Composer c;
        QStringList lines = sample(3, "European capitals");
        // The first question's lines: the question at index 4, four answers at 5 to 8, the marker
        // at 9, and further fields at 11 to 13.
        lines[4] = QStringLiteral("Which city is the capital of Portugal?");
        lines[5] = QStringLiteral("Lisbon");
        lines[6] = QStringLiteral("Porto");
        lines[7] = QStringLiteral("Madrid");
        lines[8] = QStringLiteral("Rome");
        lines[9] = QStringLiteral("0");
        lines[11] = QStringLiteral("Right, Lisbon!");
        lines[12] = QStringLiteral("It lies on the Tagus.");
        lines[13] = QStringLiteral("Portugal.rtf");
        c.open(prompter, write(folder, "Capitals.qze", lines));
        // The wait lets the window lay out and paint before it is grabbed.
        QTest::qWait(50);
        c.main.grab().save(shots + QStringLiteral("/composer-main.png"));
        c.form->grab().save(shots + QStringLiteral("/composer.png"));

        QStringList greek = sample(2, QStringLiteral("-Vokabeln"));
        greek[3] = QStringLiteral("Symbol");
        // The Greek questionnaire's first question: question text at index 4, first and second
        // answers at 5 and 6 in the Symbol font's bytes, and the marker at 9.
        greek[4] = QStringLiteral("Wasser");
        greek[5] = QStringLiteral("udwr");
        greek[6] = QStringLiteral("ucoV");
        greek[9] = QStringLiteral("4");
        c.open(prompter, write(folder, "Vokabeln.qzd", greek));
        c.form->grab().save(shots + QStringLiteral("/composer-greek.png"));
    }
};

// QTEST_MAIN creates the application object the widgets need and runs the slots, with cleanup
// after each test. The moc include supplies the meta-object code for the Q_OBJECT class defined in
// this .cpp file.
QTEST_MAIN(TestComposeForm)
#include "test_composeform.moc"
