#include <QAction>
#include <QApplication>
#include <QCheckBox>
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

struct ComposerFolder : ProgramFolder
{
    ComposerFolder() { makeNetworkFolder(); }
};

struct Composer
{
    shell::TQuizForm main;
    TQuizComposeForm *form = nullptr;

    Composer()
    {
        main.resize(1000, 760);
        main.show();
        main.Quizerstellen()->trigger();
        form = qobject_cast<TQuizComposeForm *>(main.childArea()->subWindowList().last()->widget());
    }
};

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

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
    bool drawn = false;
};

/** Answers the report window with OK after looking at it as a person would. */
std::function<int(QObject *)> readReport(ShownReport &shown)
{
    return [&shown](QObject *object) {
        auto *dialog = qobject_cast<QDialog *>(object);
        if (!dialog)
            return 0;
        dialog->show();
        auto *text = dialog->findChild<QPlainTextEdit *>("ReportText");
        QPushButton *ok = dialog->findChild<QPushButton *>("OkButton");
        if (!text || !ok)
            return 0;
        shown.caption = dialog->windowTitle();
        shown.text = text->toPlainText();
        shown.drawn = text->isVisible() && text->isReadOnly() && inkPixels(text->viewport()) > 0 && ok->isVisible() &&
                      layoutProblems(dialog).isEmpty();
        ok->click();
        return dialog->result();
    };
}

} // namespace

class TestComposeInterchange : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { base::InterfaceTexts::applyEnglish(); }

    void importMakesANewUntitledQuestionnaire();
    void importAsksFirstAboutUnsavedWork();
    void unreadableImportLeavesTheQuestionnaire();
    void exportWritesAndReportsWhatIsLeftOut();
    void menuFollowsTheLanguage();
};

void TestComposeInterchange::importMakesANewUntitledQuestionnaire()
{
    ComposerFolder folder;
    base::ScriptedPrompter prompter;
    Composer c;
    const QString gift = folder.path("birds.gift");
    writeFile(gift, "::Q1::Which bird cannot fly?{~Eagle =Penguin#Right. ~Sparrow}\n\n"
                    "Spell colour{=colour =color}\n\nHow old?{#5}\n");
    ShownReport report;
    prompter.files.enqueue(gift);
    prompter.dialogs.enqueue(readReport(report));
    QMenuBar *menu = c.form->MainMenu1();
    QVERIFY(menu->isVisible());
    QVERIFY(c.form->File1()->actions().contains(c.form->Import1()));
    c.form->Import1()->trigger();

    QVERIFY(prompter.unexpected.isEmpty());
    QVERIFY(prompter.files.isEmpty());
    QVERIFY(prompter.fileRequests.first().filter.contains("GIFT|*.gift"));
    // A new questionnaire, never a file: the first save asks for the name.
    QCOMPARE(c.form->FileName(), QStringLiteral("XXX"));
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
    QVERIFY(report.text.contains("line 5"));

    const QString saved = folder.path("Quiz Files/birds.qze");
    QDir().mkpath(folder.path("Quiz Files"));
    prompter.files.enqueue(saved);
    QVERIFY(c.form->SaveButtonClick());
    QStringList lines;
    QVERIFY(base::readLines1252(saved, lines));
    QCOMPARE(lines.mid(4),
             (QStringList{"Which bird cannot fly?", "Eagle",  "Penguin", "Sparrow", "", "1", "", "Right.", "", "",
                          "Spell colour",           "colour", "color",   "",        "", "4", "", "",       "", ""}));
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
    c.form->FrageEdit()->textEdited("Mine");
    prompter.answers.enqueue(Button::Cancel);
    prompter.files.enqueue(folder.path("q.gift"));
    c.form->Import1()->trigger();
    QCOMPARE(prompter.boxes.size(), 1);
    QVERIFY(prompter.boxes.first().text.contains("not been saved"));
    QCOMPARE(prompter.files.size(), 1); // no file was asked for
    QCOMPARE(c.form->FrageEdit()->text(), QStringLiteral("Mine"));

    // No: the work goes, the import comes.
    ShownReport report;
    prompter.answers.enqueue(Button::No);
    prompter.dialogs.enqueue(readReport(report));
    c.form->Import1()->trigger();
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
    for (const char *name : {"empty.gift", "essay.gift"}) {
        prompter.answers.enqueue(Button::No);
        prompter.files.enqueue(folder.path(name));
        prompter.answers.enqueue(Button::Ok);
        c.form->Import1()->trigger();
    }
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
    base::writeLines1252(quiz, {"** Questionnaire for Quiz Version 1.0 **",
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
                                ""});
    prompter.files.enqueue(quiz);
    c.form->findChild<QAction *>("OpenButton")->trigger();
    // What the fields show goes out, even before a save.
    c.form->FrageEdit()->setText("Capital of France?");

    prompter.files.enqueue(folder.path("out.gift"));
    QVERIFY(c.form->Export1Click());
    QCOMPARE(readFile(folder.path("out.gift")),
             QByteArray("Capital of France? {\n\t~Lyon\n\t=Paris\n}\n\nSpell colour {\n\t=colour\n\t=color\n}\n\n"));
    QCOMPARE(prompter.fileRequests.last().filter, QStringLiteral("GIFT|*.gift|Aiken|*.txt|Moodle XML|*.xml"));
    QCOMPARE(prompter.fileRequests.last().fileName, QStringLiteral("quiz"));

    ShownReport report;
    prompter.files.enqueue(folder.path("out.txt"));
    prompter.dialogs.enqueue(readReport(report));
    QVERIFY(c.form->Export1Click());
    QCOMPARE(readFile(folder.path("out.txt")), QByteArray("Capital of France?\nA. Lyon\nB. Paris\nANSWER: B\n\n"));
    QVERIFY(report.drawn);
    QCOMPARE(report.caption, QStringLiteral("Export questions"));
    QVERIFY(report.text.contains("question 2"));

    // A name without an export format's extension is refused, and nothing is written.
    prompter.files.enqueue(folder.path("out.doc"));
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
    QVERIFY(inkPixels(c.form->MainMenu1()) > 0);

    // The report speaks the interface language as well.
    writeFile(folder.path("q.gift"), "::T::Q{=a ~b}");
    ShownReport report;
    prompter.files.enqueue(folder.path("q.gift"));
    prompter.dialogs.enqueue(readReport(report));
    c.form->Import1()->trigger();
    QCOMPARE(report.caption, QStringLiteral("Fragen importieren"));
    QVERIFY(report.text.contains("Titel"));
}

QTEST_MAIN(TestComposeInterchange)
#include "test_composeinterchange.moc"
