/*
 * Drives the composer window through importing and exporting question banks in GIFT, Aiken, Moodle
 * XML and spreadsheet form, and checks the resulting questionnaire, saved files, prompts and
 * report window. Each test builds a ComposerFolder, a ScriptedPrompter and a Composer, in that
 * order. Replies to prompts (files, filters, button answers) are queued on the prompter before the
 * action is triggered, because the action takes them in order. Afterwards the test reads the
 * prompter's boxes, fileRequests, beeps and unexpected to see what was asked. lookAtReport
 * inspects the report window the way a person would, and leaves it open.
 */
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include "base/core/InterfaceTexts.h"
#include "base/core/ScriptedPrompter.h"
#include "base/core/TextFile.h"
#include "common/ProgramFolder.h"
#include "common/WindowChecks.h"
#include "composer/ui/TQuizComposeForm.h"
#include "shell/ui/ChildWindowArea.h"
#include "shell/ui/TQuizForm.h"

using namespace examora;
using base::Button;
using composer::TQuizComposeForm;

namespace {

// Declared first in every test, so it is built before the prompter and composer and destroyed
// after them.
struct ComposerFolder : ProgramFolder
{
    // Calls makeNetworkFolder on construction, so every test starts with that step already done.
    ComposerFolder() { makeNetworkFolder(); }
};

struct Composer
{
    // The main quiz window; the compose form exists only after its Quizerstellen action has run.
    shell::TQuizForm main;
    TQuizComposeForm *form = nullptr;

    // After construction, form is the compose form, or null if the newest subwindow holds some
    // other widget.
    Composer()
    {
        // Shown at a fixed size so that later visibility and ink checks have a visible, laid-out
        // window to inspect.
        main.resize(1000, 760);
        main.show();
        main.Quizerstellen()->trigger();
        // The compose form is taken as the last subwindow in the child area, so nothing may add a
        // subwindow between the trigger and this line.
        form = qobject_cast<TQuizComposeForm *>(main.childArea()->subWindowList().last()->widget());
    }
};

// QFile opened WriteOnly truncates, so this also overwrites an existing file with exactly these
// bytes.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    // If opening fails, QVERIFY records the failure and leaves this helper before anything is
    // written.
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Returns an empty array when the file cannot be opened, so a missing file compares equal to an
// empty one; tests use QFile::exists when that difference matters.
QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

/** What the report window showed, and whether its text was really drawn. */
struct ShownReport
{
    QString caption;
    QString text;
    // True only when every check in lookAtReport passes, so a report that exists but is hidden,
    // modal, editable or blank still counts as not drawn.
    bool drawn = false;
};

/** Looks at the report window beside the composer as a person would; it stays open. */
ShownReport lookAtReport(TQuizComposeForm *form)
{
    // Starts empty with drawn false; the early returns hand back this default.
    ShownReport shown;
    QDialog *window = form->reportWindow();
    if (!window)
        return shown;
    auto *text = window->findChild<QPlainTextEdit *>("ReportText");
    auto *copy = window->findChild<QPushButton *>("CopyButton");
    auto *close = window->findChild<QPushButton *>("CloseButton");
    // Without all three named children the window is not treated as a report at all.
    if (!text || !copy || !close)
        return shown;
    shown.caption = window->windowTitle();
    shown.text = text->toPlainText();
    // Non-modal is required so the composer stays usable beside the report; inkPixels proves text
    // was actually painted, not merely set.
    shown.drawn = window->isVisible() && !window->isModal() && text->isVisible() && text->isReadOnly() &&
                  inkPixels(text->viewport()) > 0 && copy->isVisible() && close->isVisible() &&
                  layoutProblems(window).isEmpty();
    return shown;
}

// Questionnaire file contents: four header lines, then ten lines per question beginning with the
// question text and its answers. This gives two questions: "Capital?" at index 4 and "Spell
// colour" at index 14, 24 lines in all.
const QStringList kQuizLines = {"** Questionnaire for Quiz Version 1.0 **",
                                "T",
                                "",
                                "MS Sans Serif",
                                "Capital?",
                                "Lyon",
                                "Paris",
                                "",
                                "",
                                "1",
                                "",
                                "",
                                "",
                                "",
                                "Spell colour",
                                "colour",
                                "color",
                                "",
                                "",
                                "4",
                                "",
                                "",
                                "",
                                ""};

/** Imports a Moodle question with a picture, which waits as a document for the first save; the picture's bytes. */
QByteArray importPicturedQuestion(const ComposerFolder &folder, base::ScriptedPrompter &prompter, Composer &c)
{
    // A short byte string that is checked later as the picture's exact contents, both in the
    // export and in the saved file.
    const QByteArray png = "\x89PNG\r\n\x1a\nred";
    // A single multichoice question whose HTML text refers to rot.png through @@PLUGINFILE@@ and
    // carries the picture base64-encoded in a file element.
    writeFile(
        folder.path("physik.xml"),
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<quiz>\n<question type=\"multichoice\">\n"
        "<questiontext format=\"html\"><text><![CDATA[<p>Welche Farbe?</p><p><img src=\"@@PLUGINFILE@@/rot.png\">"
        "</p>]]></text><file name=\"rot.png\" path=\"/\" encoding=\"base64\">" +
            png.toBase64() +
            "</file></questiontext>\n<single>true</single>\n"
            "<answer fraction=\"100\"><text>Rot</text></answer>\n<answer fraction=\"0\"><text>Blau</text></answer>\n"
            "</question>\n</quiz>\n");
    // No button answer is queued, so the import must raise no box; the caller must pass a composer
    // with no unsaved work.
    prompter.files.enqueue(folder.path("physik.xml"));
    c.form->Import1()->trigger();
    return png;
}

} // namespace

// Each slot builds its own folder, prompter and composer, so no state is carried between tests
// except the interface language.
class TestComposeInterchange : public QObject
{
    Q_OBJECT

private slots:
    // Runs after every test function; menuFollowsTheLanguage switches to German, and the other
    // tests compare English texts.
    void cleanup() { base::InterfaceTexts::applyEnglish(); }

    void importMakesANewUntitledQuestionnaire();
    void importAsksFirstAboutUnsavedWork();
    void unreadableImportLeavesTheQuestionnaire();
    void exportWritesAndReportsWhatIsLeftOut();
    void menuFollowsTheLanguage();
    void exportAsksBeforeReplacingAFile_data();
    void exportAsksBeforeReplacingAFile();
    void exportNeverReplacesTheQuestionnaire();
    void exportLeavesTheQuestionnaireUnchanged();
    void exportBeforeTheFirstSaveTakesThePictures();
    void firstSaveWithoutRoomForThePicturesSavesNothing();
    void importFollowsTheChosenFilter_data();
    void importFollowsTheChosenFilter();
    void reportStaysOpenBesideTheComposer();
    void caseNoticeFollowsTheQuizOption_data();
    void caseNoticeFollowsTheQuizOption();
};

void TestComposeInterchange::importMakesANewUntitledQuestionnaire()
{
    ComposerFolder folder;
    base::ScriptedPrompter prompter;
    Composer c;
    const QString gift = folder.path("birds.gift");
    writeFile(gift, "::Q1::Which bird cannot fly?{~Eagle =Penguin#Right. ~Sparrow}\n\n"
                    "Spell colour{=colour =color}\n\nHow old?{#5}\n");
    prompter.files.enqueue(gift);
    QMenuBar *menu = c.form->MainMenu1();
    QVERIFY(menu->isVisible());
    QVERIFY(c.form->File1()->actions().contains(c.form->Import1()));
    c.form->Import1()->trigger();
    const ShownReport report = lookAtReport(c.form);

    // unexpected is empty and files is used up, so exactly the queued file dialog was shown and no
    // other prompt appeared.
    QVERIFY(prompter.unexpected.isEmpty());
    QVERIFY(prompter.files.isEmpty());
    QVERIFY(prompter.fileRequests.first().filter.contains("GIFT|*.gift"));
    // A new questionnaire, never a file: the first save asks for the name.
    QCOMPARE(c.form->FileName(), QStringLiteral("XXX"));
    // The title comes from the imported file's base name, "birds".
    QCOMPARE(c.form->TitelEdit()->text(), QStringLiteral("birds"));
    QCOMPARE(c.form->FrageEdit()->text(), QStringLiteral("Which bird cannot fly?"));
    QCOMPARE(c.form->AntwortEdit(1)->text(), QStringLiteral("Penguin"));
    QVERIFY(c.form->CheckBox(1)->isChecked());
    QCOMPARE(c.form->RichtigtxtEdit()->text(), QStringLiteral("Right."));
    QCOMPARE(c.form->StaticText1()->text(), QStringLiteral(" Number of questions: 2"));
    QVERIFY(c.form->Modified());
    QVERIFY(c.form->SaveButton()->isEnabled());
    QVERIFY(report.drawn);
    QCOMPARE(report.caption, QStringLiteral("Import questions"));
    QVERIFY(report.text.startsWith("2 of 3 questions taken"));
    QVERIFY(report.text.contains("titles"));
    QVERIFY(report.text.contains("Line 5"));

    const QString saved = folder.path("Quiz Files/birds.qze");
    // The save writes into this subfolder, which has to exist before the file name is handed over.
    QDir().mkpath(folder.path("Quiz Files"));
    prompter.files.enqueue(saved);
    QVERIFY(c.form->SaveButtonClick());
    // The first save proposes the bank's own name, as a questionnaire of the interface language.
    QCOMPARE(prompter.fileRequests.last().fileName, QStringLiteral("birds.qze"));
    QStringList lines;
    QVERIFY(base::readLines1252(saved, lines));
    // mid(4) skips the header, leaving ten lines per question; the first question keeps all three
    // answers and its "Right." feedback.
    QCOMPARE(lines.mid(4),
             (QStringList{"Which bird cannot fly?", "Eagle",  "Penguin", "Sparrow", "", "1", "", "Right.", "", "",
                          "Spell colour",           "colour", "color",   "",        "", "4", "", "",       "", ""}));
    // Once saved, the import has nothing left waiting to be written.
    QCOMPARE(c.form->pendingImportFiles(), 0);
}

void TestComposeInterchange::importAsksFirstAboutUnsavedWork()
{
    ComposerFolder folder;
    base::ScriptedPrompter prompter;
    Composer c;
    writeFile(folder.path("q.gift"), "Q{=a ~b}");
    c.form->TitelEdit()->setText("My work");
    c.form->FrageEdit()->setText("Mine");
    // QLineEdit::setText does not emit textEdited, so the signal is emitted by hand for the form
    // to see a user edit and count the work as unsaved.
    c.form->FrageEdit()->textEdited("Mine");
    prompter.answers.enqueue(Button::Cancel);
    prompter.files.enqueue(folder.path("q.gift"));
    c.form->Import1()->trigger();
    QCOMPARE(prompter.boxes.size(), 1);
    QVERIFY(prompter.boxes.first().text.contains("not been saved"));
    // The queued file is still there, which shows that Cancel ended the import before the file
    // dialog.
    QCOMPARE(prompter.files.size(), 1); // no file was asked for
    QCOMPARE(c.form->FrageEdit()->text(), QStringLiteral("Mine"));

    // No: the work goes, the import comes.
    prompter.answers.enqueue(Button::No);
    // The file queued for the cancelled attempt is reused here, after the No answer.
    c.form->Import1()->trigger();
    const ShownReport report = lookAtReport(c.form);
    QCOMPARE(c.form->FrageEdit()->text(), QStringLiteral("Q"));
    QVERIFY(report.text.contains("nothing was left out"));
    QVERIFY(prompter.unexpected.isEmpty());
}

void TestComposeInterchange::unreadableImportLeavesTheQuestionnaire()
{
    ComposerFolder folder;
    base::ScriptedPrompter prompter;
    Composer c;
    writeFile(folder.path("empty.gift"), "// nothing here\n");
    writeFile(folder.path("essay.gift"), "Write.{}\n");
    c.form->FrageEdit()->setText("Kept");
    c.form->FrageEdit()->textEdited("Kept");
    // Each pass queues No for the unsaved-work question, the file, and Ok for the error box; the
    // failed first import leaves "Kept" unsaved, so the second import asks again.
    for (const char *name : {"empty.gift", "essay.gift"}) {
        prompter.answers.enqueue(Button::No);
        prompter.files.enqueue(folder.path(name));
        prompter.answers.enqueue(Button::Ok);
        c.form->Import1()->trigger();
    }
    // Boxes alternate as unsaved question and error, so indexes 1 and 3 are the two errors.
    QCOMPARE(prompter.boxes.size(), 4);
    QCOMPARE(prompter.boxes.at(1).kind, base::BoxKind::Error);
    QVERIFY(prompter.boxes.at(1).text.contains("no GIFT questions"));
    QVERIFY(prompter.boxes.at(3).text.contains("essay"));
    QCOMPARE(c.form->FrageEdit()->text(), QStringLiteral("Kept"));
    QVERIFY(prompter.beeps.contains(base::Beep::Error));
}

void TestComposeInterchange::exportWritesAndReportsWhatIsLeftOut()
{
    ComposerFolder folder;
    base::ScriptedPrompter prompter;
    Composer c;
    const QString quiz = folder.path("quiz.qze");
    base::writeLines1252(quiz, kQuizLines);
    prompter.files.enqueue(quiz);
    // The open action takes the queued quiz.qze, so the composer holds the two questions of
    // kQuizLines without unsaved changes.
    c.form->findChild<QAction *>("OpenButton")->trigger();
    // What the fields show goes out, even before a save.
    c.form->FrageEdit()->setText("Capital of France?");

    prompter.files.enqueue(folder.path("out.gift"));
    QVERIFY(c.form->Export1Click());
    // The GIFT export holds both questions, with the edited text of question 1 and both accepted
    // spellings of question 2.
    QCOMPARE(readFile(folder.path("out.gift")),
             QByteArray("Capital of France? {\n\t~Lyon\n\t=Paris\n}\n\nSpell colour {\n\t=colour\n\t=color\n}\n\n"));
    QCOMPARE(prompter.fileRequests.last().filter, QStringLiteral("GIFT|*.gift|Aiken|*.txt|Moodle XML|*.xml"));
    // The proposed export name is the questionnaire's base name with no extension; the extension
    // picks the format.
    QCOMPARE(prompter.fileRequests.last().fileName, QStringLiteral("quiz"));

    prompter.files.enqueue(folder.path("out.txt"));
    QVERIFY(c.form->Export1Click());
    // The Aiken output holds only question 1, so the report names question 2 as not written.
    QCOMPARE(readFile(folder.path("out.txt")), QByteArray("Capital of France?\nA. Lyon\nB. Paris\nANSWER: B\n\n"));
    const ShownReport report = lookAtReport(c.form);
    QVERIFY(report.drawn);
    QCOMPARE(report.caption, QStringLiteral("Export questions"));
    QVERIFY2(report.text.contains("Question 2 was not written"), qPrintable(report.text));

    // A name without an export format's extension is refused, and nothing is written.
    prompter.files.enqueue(folder.path("out.doc"));
    // Answers the error box raised for the refused .doc name.
    prompter.answers.enqueue(Button::Ok);
    QVERIFY(!c.form->Export1Click());
    QVERIFY(!QFile::exists(folder.path("out.doc")));
    QVERIFY(prompter.unexpected.isEmpty());
}

void TestComposeInterchange::menuFollowsTheLanguage()
{
    ComposerFolder folder;
    base::ScriptedPrompter prompter;
    Composer c;
    QCOMPARE(c.form->File1()->title(), QStringLiteral("&File"));
    QCOMPARE(c.form->Import1()->text(), QStringLiteral("&Import..."));
    base::InterfaceTexts::applyGerman();
    QCOMPARE(c.form->File1()->title(), QStringLiteral("&Datei"));
    QCOMPARE(c.form->Import1()->text(), QStringLiteral("&Importieren..."));
    QCOMPARE(c.form->Export1()->text(), QStringLiteral("&Exportieren..."));
    QCOMPARE(c.form->Export1()->toolTip(), QStringLiteral("Fragen exportieren"));
    // The retitled menu bar must still paint text after the switch.
    QVERIFY(inkPixels(c.form->MainMenu1()) > 0);

    // The report speaks the interface language as well.
    writeFile(folder.path("q.gift"), "::T::Q{=a ~b}");
    prompter.files.enqueue(folder.path("q.gift"));
    c.form->Import1()->trigger();
    ShownReport report = lookAtReport(c.form);
    QCOMPARE(report.caption, QStringLiteral("Fragen importieren"));
    QVERIFY(report.text.contains("Titel"));
    QCOMPARE(c.form->LastReport1()->text(), QStringLiteral("&Letzter Importbericht"));
    QCOMPARE(c.form->reportWindow()->findChild<QPushButton *>("CloseButton")->text(), QStringLiteral("Schließen"));
    // The open window follows a switch of the language at once.
    base::InterfaceTexts::applyEnglish();
    report = lookAtReport(c.form);
    QCOMPARE(report.caption, QStringLiteral("Import questions"));
    QCOMPARE(c.form->reportWindow()->findChild<QPushButton *>("CopyButton")->text(), QStringLiteral("&Copy"));
    QVERIFY(report.drawn);
}

void TestComposeInterchange::exportAsksBeforeReplacingAFile_data()
{
    // The answer is kept as an int and cast back with Button(answer) in the test.
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("replaced");
    QTest::newRow("No keeps the teacher's bank") << int(Button::No) << false;
    QTest::newRow("Yes replaces it") << int(Button::Yes) << true;
}

void TestComposeInterchange::exportAsksBeforeReplacingAFile()
{
    QFETCH(int, answer);
    QFETCH(bool, replaced);
    ComposerFolder folder;
    base::ScriptedPrompter prompter;
    Composer c;
    base::writeLines1252(folder.path("quiz.qze"), kQuizLines);
    prompter.files.enqueue(folder.path("quiz.qze"));
    c.form->findChild<QAction *>("OpenButton")->trigger();
    // A file already on disk under the export name; its bytes show whether the export replaced it.
    const QByteArray bank = "::Q1:: The source bank {=a ~b}\n";
    writeFile(folder.path("bank.gift"), bank);

    prompter.files.enqueue(folder.path("bank.gift"));
    prompter.answers.enqueue(Button(answer));
    QCOMPARE(c.form->Export1Click(), replaced);
    QCOMPARE(prompter.boxes.size(), 1);
    QCOMPARE(prompter.boxes.first().kind, base::BoxKind::Confirmation);
    QCOMPARE(prompter.boxes.first().buttons, Button::Yes | Button::No);
    QVERIFY2(prompter.boxes.first().text.contains("bank.gift") && prompter.boxes.first().text.contains("exists"),
             qPrintable(prompter.boxes.first().text));
    // The file keeps its old bytes exactly when the answer was No.
    QCOMPARE(readFile(folder.path("bank.gift")) == bank, !replaced);
    if (replaced)
        QVERIFY(readFile(folder.path("bank.gift")).startsWith("Capital? {"));
    QVERIFY(prompter.unexpected.isEmpty());
}

void TestComposeInterchange::exportNeverReplacesTheQuestionnaire()
{
    // A questionnaire may carry any name; its own file is never the target of an export.
    ComposerFolder folder;
    base::ScriptedPrompter prompter;
    Composer c;
    // Named .txt, an export extension, so the own-file check is what refuses the export, not the
    // extension check.
    const QString quiz = folder.path("capitals.txt");
    base::writeLines1252(quiz, kQuizLines);
    const QByteArray before = readFile(quiz);
    prompter.files.enqueue(quiz);
    c.form->findChild<QAction *>("OpenButton")->trigger();
    QCOMPARE(c.form->FrageEdit()->text(), QStringLiteral("Capital?"));

    prompter.files.enqueue(quiz);
    prompter.answers.enqueue(Button::Yes); // should a question come, it would be answered Yes
    QVERIFY(!c.form->Export1Click());
    QCOMPARE(readFile(quiz), before);
    // The single box is the error; no replace question came, so the queued Yes was never used.
    QCOMPARE(prompter.boxes.size(), 1);
    QCOMPARE(prompter.boxes.first().kind, base::BoxKind::Error);
    QVERIFY2(prompter.boxes.first().text.contains("own file"), qPrintable(prompter.boxes.first().text));
}

void TestComposeInterchange::exportLeavesTheQuestionnaireUnchanged()
{
    ComposerFolder folder;
    base::ScriptedPrompter prompter;
    Composer c;
    base::writeLines1252(folder.path("quiz.qze"), kQuizLines);
    prompter.files.enqueue(folder.path("quiz.qze"));
    c.form->findChild<QAction *>("OpenButton")->trigger();
    // A questionnaire just opened has no unsaved changes, which is the baseline for the export
    // below.
    QVERIFY(!c.form->Modified());

    prompter.files.enqueue(folder.path("out.gift"));
    QVERIFY(c.form->Export1Click());
    QVERIFY(QFile::exists(folder.path("out.gift")));
    QVERIFY(!c.form->Modified());
    QVERIFY(!c.form->SaveButton()->isEnabled());
    // Closing or starting anew asks nothing: there is nothing to save.
    QVERIFY(c.form->AskToSaveChanges());
    QVERIFY(prompter.boxes.isEmpty());

    // An edit made before the export stays an edit.
    c.form->FrageEdit()->setText("Spell colour, please");
    c.form->FrageEdit()->textEdited("Spell colour, please");
    prompter.files.enqueue(folder.path("out2.gift"));
    // This export must keep the earlier edit marked as unsaved rather than clear it.
    QVERIFY(c.form->Export1Click());
    QVERIFY(c.form->Modified());
    QVERIFY(c.form->SaveButton()->isEnabled());
    QVERIFY(prompter.unexpected.isEmpty());
}

void TestComposeInterchange::exportBeforeTheFirstSaveTakesThePictures()
{
    ComposerFolder folder;
    base::ScriptedPrompter prompter;
    Composer c;
    const QByteArray png = importPicturedQuestion(folder, prompter, c);
    // The pictured question is kept as a document, so the question field shows its file name.
    QCOMPARE(c.form->FrageEdit()->text(), QStringLiteral("question1.htm"));
    // Two files wait for the first save: the document and its picture.
    QCOMPARE(c.form->pendingImportFiles(), 2);
    // Kept as a document is no loss, but the teacher learns where it will go.
    const ShownReport report = lookAtReport(c.form);
    QVERIFY2(report.text.contains("nothing was left out"), qPrintable(report.text));
    QVERIFY2(report.text.contains("\"question1.htm\"") && report.text.contains("\"rtfQuestions\""),
             qPrintable(report.text));

    prompter.files.enqueue(folder.path("out.xml"));
    // The export reads the waiting document, so the text and the picture bytes go into the XML,
    // not the document's name.
    QVERIFY(c.form->Export1Click());
    const QByteArray xml = readFile(folder.path("out.xml"));
    QVERIFY2(xml.contains("Welche Farbe?"), xml.constData());
    QVERIFY(xml.contains(png.toBase64()));
    QVERIFY(!xml.contains("question1.htm"));
    // Exporting writes none of the waiting files into the questionnaire folder; only the first
    // save does.
    QVERIFY(!QFile::exists(folder.path("Quiz Files/rtfQuestions/question1.htm")));
    QVERIFY(prompter.unexpected.isEmpty());
}

void TestComposeInterchange::firstSaveWithoutRoomForThePicturesSavesNothing()
{
    // A questionnaire whose documents could not be written would name files that are not there: the
    // save fails as a whole, says why, and the next save (with room for them) writes everything.
    ComposerFolder folder;
    base::ScriptedPrompter prompter;
    Composer c;
    const QByteArray png = importPicturedQuestion(folder, prompter, c);
    QVERIFY(QDir().mkpath(folder.path("Quiz Files")));
    // A plain file at the path where the document folder must be created, so that folder cannot be
    // made.
    writeFile(folder.path("Quiz Files/rtfQuestions"), "a file where the folder belongs");
    const QString saved = folder.path("Quiz Files/physik.qze");
    prompter.files.enqueue(saved);
    QVERIFY(!c.form->SaveButtonClick());
    QCOMPARE(prompter.boxes.size(), 1);
    QCOMPARE(prompter.boxes.first().kind, base::BoxKind::Error);
    QVERIFY2(prompter.boxes.first().text.contains("rtfQuestions"), qPrintable(prompter.boxes.first().text));
    QVERIFY(!QFile::exists(saved));
    // The failed save keeps both waiting files and the unsaved state, so the next save can try
    // again.
    QCOMPARE(c.form->pendingImportFiles(), 2);
    QVERIFY(c.form->Modified());

    QVERIFY(QFile::remove(folder.path("Quiz Files/rtfQuestions")));
    prompter.files.enqueue(saved);
    // The obstacle is gone, so the same name now saves the questionnaire and writes both waiting
    // files.
    QVERIFY(c.form->SaveButtonClick());
    QCOMPARE(c.form->pendingImportFiles(), 0);
    QVERIFY(!c.form->Modified());
    QVERIFY(readFile(folder.path("Quiz Files/rtfQuestions/question1.htm")).contains("Welche Farbe?"));
    QCOMPARE(readFile(folder.path("Quiz Files/rtfQuestions/rot.png")), png);
    QStringList lines;
    QVERIFY(base::readLines1252(saved, lines));
    // Index 4, the first question's text, names the document written beside it.
    QCOMPARE(lines.value(4), QStringLiteral("question1.htm"));
    // Still one box: the successful save raised none.
    QCOMPARE(prompter.boxes.size(), 1);
}

void TestComposeInterchange::importFollowsTheChosenFilter_data()
{
    // The filter is numbered from 1; the spreadsheet name sits at index 10 of the '|'-split list,
    // the sixth name, which matches row number 6.
    QTest::addColumn<int>("filter");
    QTest::addColumn<QString>("question"); // empty: nothing could be read, the box says so
    const QString question = "Capital of Austria?";
    QTest::newRow("spreadsheet filter: a tab-separated .txt") << 6 << question;
    QTest::newRow("all files: the name decides, GIFT finds nothing") << 1 << QString();
    QTest::newRow("GIFT filter") << 2 << QString();
}

void TestComposeInterchange::importFollowsTheChosenFilter()
{
    QFETCH(int, filter);
    QFETCH(QString, question);
    ComposerFolder folder;
    base::ScriptedPrompter prompter;
    Composer c;
    // A tab-separated row whose second field is the first answer, "Vienna".
    writeFile(folder.path("sheet.txt"), "Capital of Austria?\tVienna\tGraz\t\t\tA\n");
    prompter.files.enqueue(folder.path("sheet.txt"));
    prompter.filters.enqueue(filter);
    // Only a failed read raises the error box, so Ok is queued just for those rows.
    if (question.isEmpty())
        prompter.answers.enqueue(Button::Ok);
    c.form->Import1()->trigger();
    QVERIFY(prompter.fileRequests.first().chosenFilter);
    QCOMPARE(prompter.fileRequests.first().filter.split('|').value(10), QStringLiteral("Spreadsheet (CSV)"));
    if (question.isEmpty()) {
        QCOMPARE(prompter.boxes.size(), 1);
        QCOMPARE(prompter.boxes.first().kind, base::BoxKind::Error);
        QCOMPARE(c.form->FrageEdit()->text(), QString());
    } else {
        QVERIFY(prompter.boxes.isEmpty());
        QCOMPARE(c.form->FrageEdit()->text(), question);
        QCOMPARE(c.form->AntwortEdit(0)->text(), QStringLiteral("Vienna"));
    }
    QVERIFY(prompter.unexpected.isEmpty());
}

void TestComposeInterchange::reportStaysOpenBesideTheComposer()
{
    ComposerFolder folder;
    base::ScriptedPrompter prompter;
    Composer c;
    QVERIFY(!c.form->LastReport1()->isEnabled());
    writeFile(folder.path("bank.gift"), "::T1::Capital?{~Lyon =Paris}\n\nEssay{}\n");
    prompter.files.enqueue(folder.path("bank.gift"));
    c.form->Import1()->trigger();
    QVERIFY(prompter.dialogs.isEmpty() && prompter.unexpected.isEmpty());
    QDialog *window = c.form->reportWindow();
    QVERIFY(window);
    ShownReport report = lookAtReport(c.form);
    QVERIFY(report.drawn);
    const QString text = report.text;
    QVERIFY(text.contains("Line 3"));

    // The teacher goes on working in the composer while it stays open, and makes it larger.
    c.form->FrageEdit()->setText("Capital of France?");
    QVERIFY(window->isVisible());
    window->resize(window->width() + 200, window->height() + 150);
    QVERIFY(lookAtReport(c.form).drawn);
    // A minimum width below the current width shows the enlarged window really grew, not merely
    // clamped.
    QVERIFY(window->minimumSize().width() < window->width());

    window->findChild<QPushButton *>("CopyButton")->click();
    QCOMPARE(QGuiApplication::clipboard()->text(), text);

    window->findChild<QPushButton *>("CloseButton")->click();
    QVERIFY(!window->isVisible());
    // The menu entry is enabled only after an import has produced a report.
    QVERIFY(c.form->LastReport1()->isEnabled());
    QVERIFY(c.form->File1()->actions().contains(c.form->LastReport1()));
    c.form->LastReport1()->trigger();
    report = lookAtReport(c.form);
    QVERIFY(report.drawn);
    // Reopening shows the very same text as before closing.
    QCOMPARE(report.text, text);
}

void TestComposeInterchange::caseNoticeFollowsTheQuizOption_data()
{
    QTest::addColumn<bool>("caseSensitive");
    QTest::addColumn<QByteArray>("gift");
    QTest::addColumn<bool>("noticed");
    // Only a typed answer with the quiz's case-sensitive option on draws the notice; a question
    // with a wrong choice is not typed.
    QTest::newRow("GIFT compares without case, the quiz with it") << true << QByteArray("Salt?{=NaCl}") << true;
    QTest::newRow("the quiz compares without case as well") << false << QByteArray("Salt?{=NaCl}") << false;
    QTest::newRow("no typed question") << true << QByteArray("Salt?{=NaCl ~KCl}") << false;
}

void TestComposeInterchange::caseNoticeFollowsTheQuizOption()
{
    QFETCH(bool, caseSensitive);
    QFETCH(QByteArray, gift);
    QFETCH(bool, noticed);
    ComposerFolder folder;
    base::ScriptedPrompter prompter;
    Composer c;
    // The option is set on the main window before import, since the report is written when
    // importing.
    c.main.Casesensitive1()->setChecked(caseSensitive);
    writeFile(folder.path("salt.gift"), gift);
    prompter.files.enqueue(folder.path("salt.gift"));
    c.form->Import1()->trigger();
    const QString text = lookAtReport(c.form).text;
    // In every row the question is taken in full, so only the notice differs.
    QVERIFY2(text.startsWith("1 of 1 questions taken into the questionnaire; nothing was left out."), qPrintable(text));
    // The notice appears exactly once when expected and not at all otherwise.
    QCOMPARE(text.count("\"Case sensitive\" is on"), noticed ? 1 : 0);
}

// QTEST_MAIN supplies main with a QApplication; the moc include is needed because the Q_OBJECT
// class is declared in this .cpp.
QTEST_MAIN(TestComposeInterchange)
#include "test_composeinterchange.moc"
