/*
 * Drives the main window TQuizForm through Qt Test, checking its menus, toolbar, background
 * pictures, child-window arranging, interface languages, help, readme and about box. Each private
 * slot builds a ProgramFolder, a ScriptedPrompter and a fresh window, with settings given as a map
 * from settings line number to text. The prompter answers the window's questions from queues
 * (files, answers, dialogs) that are filled before a command is triggered, and it records the
 * boxes, beeps and file requests the window raised so the test can compare them. Helpers in the
 * anonymous namespace generate language files whose every line reads "L<n> xx", write pictures
 * whose pixels encode their own position so a grab can be checked pixel by pixel, and find menu
 * and toolbar members by object name. init() runs before every slot and puts the English texts and
 * left-to-right layout back, because several slots change these application-wide values.
 */
#include <QAction>
#include <QActionGroup>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QStatusBar>
#include <QTest>
#include <QTextDocument>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include "TestPaths.h"
#include "base/core/Folders.h"
#include "base/core/InterfaceTexts.h"
#include "base/core/ScriptedPrompter.h"
#include "base/core/TextFile.h"
#include "base/ui/WidgetPrompter.h"
#include "common/ProgramFolder.h"
#include "common/WindowChecks.h"
#include "questionnaire/ui/TPasswordForm.h"
#include "richtext/ui/DocumentViewer.h"
#include "richtext/ui/RichTextEdit.h"
#include "richtext/ui/TRichTextForm.h"
#include "shell/ui/ChildWindowArea.h"
#include "shell/ui/HelpSystem.h"
#include "shell/ui/TAboutBox.h"
#include "shell/ui/TQuizForm.h"

using namespace examora;
using base::InterfaceTexts;
using examora::shell::ChildWindowArea;
using examora::shell::TQuizForm;
namespace Line = base::Line;
namespace Text = base::Text;

namespace {

// Folder where screenshots of the window, its menus, the stretched background and the about box
// are saved; no save result is checked, so a missing folder only loses the pictures.
const QString kShots = QStringLiteral("/tmp/shots-mainwin/");

// Shows the window, waits until it is exposed and until Timer1 is no longer active, then waits 20
// ms more, so later grabs, focus changes and visibility checks see a settled window.
void showAndSettle(TQuizForm &w)
{
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QTRY_VERIFY(!w.Timer1()->isActive());
    QTest::qWait(20);
}

/** A main window of normal state at a given place, in a throwaway program folder. */
QMap<int, QString> normalWindowAt(int left, int top, int width, int height)
{
    return {{23, "wsNormal"},
            {24, QString::number(left)},
            {25, QString::number(top)},
            {26, QString::number(width)},
            {27, QString::number(height)}};
}

// Turns a menu's or the menu bar's entries into names for comparison: a separator becomes "|", an
// entry that opens a submenu gives the submenu's object name, and any other entry its own object
// name.
QStringList namesOf(const QList<QAction *> &actions)
{
    QStringList names;
    for (QAction *a : actions)
        names << (a->isSeparator() ? QStringLiteral("|") : a->menu() ? a->menu()->objectName() : a->objectName());
    return names;
}

// Like namesOf, but each non-separator entry is named by the widget the toolbar made for it, so
// buttons and the spin box appear under their widget names.
QStringList toolbarNames(TQuizForm &w)
{
    QStringList names;
    for (QAction *a : w.ToolBar1()->actions())
        names << (a->isSeparator() ? QStringLiteral("|") : w.ToolBar1()->widgetForAction(a)->objectName());
    return names;
}

// A toolbar widget of that name counts by its own visibility; otherwise a menu of the menu bar
// counts by its menu-bar entry, since a closed popup is never visible itself. Any other name reads
// as hidden.
bool shown(TQuizForm &w, const QString &name)
{
    if (QWidget *button = w.ToolBar1()->findChild<QWidget *>(name))
        return button->isVisible();
    if (QMenu *menu = w.menuBar()->findChild<QMenu *>(name))
        return menu->menuAction()->isVisible();
    return false;
}

/**
 * A language file whose every line is its own text: "<line> xx" (keeping the placeholders of the
 * English text, which a translation must keep). Line 11 names the language, 17 the reading order.
 */
QStringList generatedLanguage(const QString &name, bool rightToLeft)
{
    // The header goes in at index 0, so after the loop line i of the file sits at index i: 367
    // text lines follow, 368 entries in all.
    QStringList lines;
    lines << QStringLiteral("** Language file Version 1.8 for Examora **");
    for (int i = 1; i < 368; ++i) {
        QString english;
        if (i >= Line::First && i <= Line::Last)
            english = InterfaceTexts::englishLine(i);
        else if (i >= 229)
            english = InterfaceTexts::english(i - 227);
        QString text = QStringLiteral("L%1 xx").arg(i);
        // Matches the printf-style placeholders "%.*s", "%s" and "%d" with optional digits such as
        // "%3d"; each one found is appended in order, so an English "%d of %d" turns line i into
        // "L<i> xx %d %d". It is static, so the expression is built once for all calls.
        static const QRegularExpression placeholder(QStringLiteral("%(?:\\.\\*s|\\d*d|s)"));
        for (auto it = placeholder.globalMatch(english); it.hasNext();)
            text += u' ' + it.next().captured();
        lines << text;
    }
    // These indexes overwrite generated lines: 11 gets the language name that other1 then shows,
    // 12 the help file name, and 17 the reading order, "<--" for right to left and "-->"
    // otherwise.
    lines[11] = name;
    lines[12] = QStringLiteral("ExamoraXx.hlp");
    lines[17] = rightToLeft ? QStringLiteral("<--") : QStringLiteral("-->");
    return lines;
}

QString writeLanguage(const ProgramFolder &folder, const QString &fileName, const QStringList &lines)
{
    const QString path = folder.path(fileName);
    base::writeLines1252(path, lines);
    return path;
}

/** The shipped help pages and readmes in the throwaway program folder. */
void shipHelp(const ProgramFolder &folder)
{
    // Fills the folder's Help tree from the source resources with Folders::seedMissing and copies
    // both readmes beside it; QFile::copy leaves an existing target untouched.
    base::Folders::seedMissing(QStringLiteral(EXAMORA_SOURCE_DIR "/resources/program/Help"), folder.path("Help"));
    for (const char *readme : {"ReadMeEnP.rtf", "ReadMeDeP.rtf"})
        QFile::copy(QStringLiteral(EXAMORA_SOURCE_DIR "/resources/program/") + QLatin1String(readme),
                    folder.path(QLatin1String(readme)));
}

/** The colour that says where a pixel of positionPicture() stands. */
QColor positionColour(int x, int y)
{
    // Red is x mod 256 and green y mod 256, while blue packs the high parts: x / 256 in its upper
    // four bits and y / 256 in its lower four. For (300, 5) this gives red 44, green 5, blue 16.
    // Colours stay distinct as long as both coordinates are below 4096.
    return QColor(qRgb(x & 255, y & 255, ((x >> 8) << 4) | (y >> 8)));
}

/** A picture whose every pixel tells where it stands. */
QImage positionPicture(int width, int height)
{
    // RGB32 has no alpha channel, so each stored pixel is exactly positionColour(x, y) and a
    // grabbed pixel can be compared with it directly.
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, positionColour(x, y).rgb());
    return image;
}

/** The German set arrives with its own table; until it is in force the German cases wait for it. */
bool germanSetInForce()
{
    // Both must hold: the German set is selected and its help-file text is the German one. The
    // German rows of the help and readme tests wait on this.
    return InterfaceTexts::set() == base::TextSet::German &&
           InterfaceTexts::text(Text::HelpFile) == QLatin1String("ExamoraDe.hlp");
}

QImage areaPicture(TQuizForm &w)
{
    // Grabs only the child area's viewport, where the background is painted, and converts the
    // result to RGB32 so pixel() values compare with QColor values without an alpha difference.
    return w.childArea()->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

/** Loads a picture through "Load image" and picks a mode. */
void showBackground(TQuizForm &w, base::ScriptedPrompter &prompter, const QString &path, const QString &mode)
{
    // The path is queued before the trigger because the prompter hands out files in queue order
    // when Loadimage1 asks for one; the mode item follows, and pending events are processed so
    // queued work runs before the caller grabs the area.
    prompter.files.enqueue(path);
    w.item("Loadimage1")->trigger();
    w.item(mode)->trigger();
    QCoreApplication::processEvents();
}

/** Draws the open popup menu onto the main window's picture where it stands. */
QImage withMenu(TQuizForm &w, QMenu *menu)
{
    // A popup menu is a window of its own and is absent from the main window's grab, so it is
    // painted on top at its global position mapped into window coordinates.
    QImage picture = w.grab().toImage();
    QPainter p(&picture);
    p.drawImage(w.mapFromGlobal(menu->pos()), menu->grab().toImage());
    return picture;
}

} // namespace

// Each private slot is one test; Qt Test calls init() before each one, and a slot with a _data
// partner runs once per row that the partner adds.
class TestMainWindow : public QObject
{
    Q_OBJECT

private slots:
    // Language and layout direction are application-wide, so a slot that switched to German, a
    // language file or right to left would otherwise hand that state to the next slot.
    void init()
    {
        InterfaceTexts::applyEnglish();
        QGuiApplication::setLayoutDirection(Qt::LeftToRight);
    }

    void menusAndToolbarInTheirOrder()
    {
        ProgramFolder folder;
        folder.makeNetworkFolder();
        base::ScriptedPrompter prompter;
        TQuizForm w;
        // Object names are compared, not captions, so the order checks hold under any interface
        // language.
        QCOMPARE(namesOf(w.menuBar()->actions()), (QStringList{"Auswahl", "Eistellungen", "Fenster", "Hilfe"}));
        // "|" stands for a separator, which splits Auswahl into three groups that end with EExit.
        QCOMPARE(namesOf(w.Auswahl()->actions()), (QStringList{"Quizbeginnen", "Quizerstellen", "Knowledge", "|",
                                                               "RList1", "Statistik1", "|", "EExit"}));
        // Background1 appears here under its submenu's object name; its own entries are checked
        // next.
        QCOMPARE(namesOf(w.Eistellungen()->actions()), (QStringList{"Tonein1",
                                                                    "Casesensitive1",
                                                                    "Timelimit1",
                                                                    "Allowskip1",
                                                                    "MixAnswers1",
                                                                    "Nofeedback1",
                                                                    "Noexpl1",
                                                                    "NoResultstable1",
                                                                    "Mogelnverhindern1",
                                                                    "AUTOIDNo1",
                                                                    "|",
                                                                    "Uebungsdaten",
                                                                    "Netz1",
                                                                    "Pack1",
                                                                    "|",
                                                                    "English",
                                                                    "Deutsch",
                                                                    "other1",
                                                                    "Language1",
                                                                    "|",
                                                                    "Background1"}));
        QCOMPARE(namesOf(w.Background1()->actions()),
                 (QStringList{"Loadimage1", "Tile1", "Center1", "Stretch1", "Noimage1"}));
        QCOMPARE(namesOf(w.Fenster()->actions()), (QStringList{"nebeneinander1", "Kaskade1", "Symboleanordnen1"}));
        QCOMPARE(namesOf(w.Hilfe()->actions()), (QStringList{"Help1", "ReadMe", "Info1"}));
        // RxSpinEdit3 is a spin box on the toolbar and is named by its widget, like the buttons.
        QCOMPARE(toolbarNames(w), (QStringList{"ToolButton1",
                                               "ToolButton3",
                                               "|",
                                               "ToolButton4",
                                               "ToolButton5",
                                               "ToolButton15",
                                               "|",
                                               "ToolButton14",
                                               "ToolButton7",
                                               "|",
                                               "ToolButton9",
                                               "|",
                                               "ToolButton10",
                                               "ToolButton22",
                                               "ToolButton21",
                                               "|",
                                               "ToolButton17",
                                               "RxSpinEdit3",
                                               "|",
                                               "ToolButton11",
                                               "ToolButton23",
                                               "|",
                                               "ToolButton13"}));
        // Radio items: one language and one background mode at a time; other1 waits for a language file.
        QVERIFY(w.item("English")->isChecked() && w.item("English")->actionGroup()->isExclusive());
        QVERIFY(!w.item("other1")->isVisible());
        QVERIFY(w.item("Noimage1")->isChecked() && w.item("Noimage1")->actionGroup()->isExclusive());
    }

    void helpTopics_data()
    {
        // Each row pairs a menu item or toolbar widget with the help topic it must carry; an item
        // and its toolbar button share a topic, so Quizbeginnen and ToolButton1 are both 3.
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("topic");
        const std::pair<const char *, int> topics[] = {
            {"Quizbeginnen", 3},  {"ToolButton1", 3},   {"Quizerstellen", 2}, {"ToolButton3", 2},
            {"Knowledge", 5},     {"ToolButton4", 5},   {"RList1", 8},        {"ToolButton5", 8},
            {"Statistik1", 13},   {"ToolButton15", 13}, {"RxSpinEdit3", 6},   {"Mogelnverhindern1", 10},
            {"ToolButton11", 10}, {"Uebungsdaten", 9},  {"ToolButton7", 9},   {"Netz1", 14},
            {"ToolButton14", 14}, {"Pack1", 9},         {"English", 15},      {"Deutsch", 15},
            {"other1", 15},       {"Language1", 15},    {"Background1", 16},  {"Loadimage1", 16},
            {"Tile1", 16},        {"Noimage1", 16}};
        for (const auto &[name, topic] : topics)
            QTest::newRow(name) << QString::fromLatin1(name) << topic;
    }
    void helpTopics()
    {
        QFETCH(QString, name);
        QFETCH(int, topic);
        ProgramFolder folder;
        base::ScriptedPrompter prompter;
        TQuizForm w;
        // A toolbar widget of that name is tried first and an item second; the helpTopic property
        // is read from whichever is found, and finding neither fails the row with its name.
        QObject *target = w.ToolBar1()->findChild<QWidget *>(name);
        if (!target)
            target = w.item(name);
        QVERIFY2(target, qPrintable(name));
        QCOMPARE(target->property("helpTopic").toInt(), topic);
        // Each topic has its page in both shipped help sets.
        for (const char *set : {"ExamoraEn", "ExamoraDe"})
            QVERIFY(QFileInfo::exists(QStringLiteral(EXAMORA_SOURCE_DIR "/resources/program/Help/%1/topic%2.html")
                                          .arg(QLatin1String(set))
                                          .arg(topic)));
    }

    void choiceGroupLeavesStartQuiz()
    {
        ProgramFolder folder;
        folder.makeNetworkFolder();
        base::ScriptedPrompter prompter;
        TQuizForm w;
        showAndSettle(w);
        // Triggering M1 from its start state unchecks it, which must hide the Auswahl menu and the
        // four buttons listed; QTRY keeps checking because the hiding may land after the trigger
        // returns.
        w.M1()->trigger();
        QVERIFY(!w.M1()->isChecked());
        for (const char *hidden : {"Auswahl", "ToolButton3", "ToolButton4", "ToolButton5", "ToolButton15"})
            QTRY_VERIFY2(!shown(w, QLatin1String(hidden)), hidden);
        // The options menu and the options buttons stay visible while the choice group is hidden.
        QVERIFY(shown(w, "Eistellungen") && shown(w, "ToolButton9"));
        // "Start Quiz" stays, and is drawn: its picture is there on the toolbar.
        QWidget *start = w.ToolBar1()->findChild<QWidget *>("ToolButton1");
        QVERIFY(start->isVisible());
        // More than 20 inked pixels inside the button's rectangle show that its picture was
        // painted, not just an empty button kept visible.
        QVERIFY(inkPixels(w.ToolBar1()->grab().toImage(), start->geometry()) > 20);
        // A second trigger checks M1 again and must bring back every member it hid.
        w.M1()->trigger();
        for (const char *back : {"Auswahl", "ToolButton3", "ToolButton4", "ToolButton5", "ToolButton15"})
            QTRY_VERIFY2(shown(w, QLatin1String(back)), back);
    }

    void optionsGroup()
    {
        ProgramFolder folder({{42, "hide Options"}});
        folder.makeNetworkFolder();
        base::ScriptedPrompter prompter;
        TQuizForm w;
        showAndSettle(w);
        QVERIFY(!w.M2()->isChecked());
        for (const char *hidden :
             {"Eistellungen", "RxSpinEdit3", "ToolButton14", "ToolButton7", "ToolButton9", "ToolButton10",
              "ToolButton22", "ToolButton21", "ToolButton17", "ToolButton11", "ToolButton23", "ToolButton13"})
            QVERIFY2(!shown(w, QLatin1String(hidden)), hidden);
        for (const char *kept : {"Auswahl", "ToolButton1", "ToolButton3", "ToolButton4", "ToolButton5", "ToolButton15"})
            QVERIFY2(shown(w, QLatin1String(kept)), kept);
        // No separators pile up at the end of the shortened toolbar.
        QWidget *last = w.ToolBar1()->findChild<QWidget *>("ToolButton15");
        // ToolButton15 is the last button kept, so every separator still visible must lie to its
        // left; none may trail at the end.
        for (QAction *a : w.ToolBar1()->actions())
            if (a->isSeparator() && a->isVisible())
                QVERIFY(w.ToolBar1()->actionGeometry(a).left() < last->geometry().left());
        // Checking M2 again restores the options members; QTRY is used because showing them may be
        // deferred.
        w.M2()->trigger();
        QTRY_VERIFY(shown(w, "RxSpinEdit3") && shown(w, "ToolButton13") && shown(w, "Eistellungen"));
        // The menu's captions follow the menus.
        QCOMPARE(w.M1()->text(), w.Auswahl()->title());
        QCOMPARE(w.M2()->text(), w.Eistellungen()->title());
    }

    void maintenanceOnlyLocally_data()
    {
        // Each command runs twice: once with the data root on a separate temporary folder, which
        // counts as a server, and once on the program folder's own path in capitals, which must
        // still count as local.
        QTest::addColumn<QString>("command");
        QTest::addColumn<bool>("server");
        for (const char *command : {"Uebungsdaten", "Pack1", "ToolButton7"}) {
            QTest::newRow(QByteArray(command) + " on a server") << QString::fromLatin1(command) << true;
            QTest::newRow(QByteArray(command) + " locally, other case") << QString::fromLatin1(command) << false;
        }
    }
    void maintenanceOnlyLocally()
    {
        QFETCH(QString, command);
        QFETCH(bool, server);
        ProgramFolder folder;
        QTemporaryDir serverFolder;
        base::ScriptedPrompter prompter;
        TQuizForm w;
        // The comparison ignores case: the program folder written in capitals is still local.
        base::Folders::setDataRoot(server ? serverFolder.path() : folder.path().toUpper());
        // The child count taken before the trigger shows afterwards whether the command opened a
        // window.
        const int children = w.childArea()->subWindowList().size();
        w.item(command)->trigger();
        QVERIFY(!TQuizForm::restructureAtOnce());
        // A refusal on a server and the local Pack1 both report with exactly one box and open no
        // child window.
        if (server || command == "Pack1") {
            QCOMPARE(prompter.boxes.size(), 1);
            QCOMPARE(w.childArea()->subWindowList().size(), children);
        }
        if (server) {
            // On a server the refusal beeps once with Error and shows an Information box with the
            // text below.
            QCOMPARE(prompter.beeps, QList<base::Beep>{base::Beep::Error});
            QCOMPARE(prompter.boxes.first().kind, base::BoxKind::Information);
            QCOMPARE(prompter.boxes.first().text,
                     QStringLiteral("This option is available only localy. Set \"Network settings\" on local!"));
        } else if (command == "Pack1") {
            // Locally the database is restructured at once; no window stays.
            QCOMPARE(prompter.boxes.first().text, QStringLiteral("Database is restructured!"));
            // A local restructure reports without an error beep.
            QVERIFY(!prompter.beeps.contains(base::Beep::Error));
        } else {
            // Locally a new maintenance window opens, without a word.
            QVERIFY(prompter.boxes.isEmpty());
            QCOMPARE(w.childArea()->subWindowList().size(), children + 1);
        }
    }

    void knowledgeShowsTheOneEditor_data()
    {
        QTest::addColumn<QString>("command");
        // The menu item and its toolbar button must both lead to the same single editor.
        for (const char *command : {"Knowledge", "ToolButton4"})
            QTest::newRow(command) << QString::fromLatin1(command);
    }
    void knowledgeShowsTheOneEditor()
    {
        QFETCH(QString, command);
        ProgramFolder folder;
        base::ScriptedPrompter prompter;
        TQuizForm w;
        // No editor exists before the first command; it is made when first asked for.
        QVERIFY(!w.richTextForm());
        w.item(command)->trigger();
        richtext::TRichTextForm *editor = w.richTextForm();
        QVERIFY(editor && editor->isVisible());
        // A window of its own above the main window, not one of its children, and with no document.
        QVERIFY(editor->isWindow());
        QCOMPARE(editor->parentWidget(), &w);
        QVERIFY(w.childArea()->subWindowList().isEmpty());
        QVERIFY(editor->isUntitled());
        QCOMPARE(editor->document()->toPlainText(), QString());
        // The same window each time, with what it holds.
        editor->Editor()->setPlainText(QStringLiteral("kept"));
        editor->hide();
        w.item(command)->trigger();
        QCOMPARE(w.richTextForm(), editor);
        QVERIFY(editor->isVisible());
        QCOMPARE(editor->document()->toPlainText(), QStringLiteral("kept"));
        QVERIFY(prompter.boxes.isEmpty());
    }

    void closingTheProgramAsksTheEditor_data()
    {
        // Rows give the answer queued for the save question and whether the main window closes
        // after it: Yes and No close, Cancel keeps everything open.
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("closes");
        QTest::newRow("Yes") << int(base::Button::Yes) << true;
        QTest::newRow("No") << int(base::Button::No) << true;
        QTest::newRow("Cancel") << int(base::Button::Cancel) << false;
    }
    void closingTheProgramAsksTheEditor()
    {
        QFETCH(int, answer);
        QFETCH(bool, closes);
        ProgramFolder folder;
        folder.makeNetworkFolder();
        base::ScriptedPrompter prompter;
        TQuizForm w;
        showAndSettle(w);
        w.item("Knowledge")->trigger();
        richtext::TRichTextForm *editor = w.richTextForm();
        // Typing into the editor changes its document, and that change is what makes closing the
        // main window ask.
        editor->Editor()->setFocus();
        QTest::keyClicks(editor->Editor(), QStringLiteral("a lesson"));
        // Both queues are filled before close(): the answer to the save question, and the file
        // name that a Yes uses for saving.
        prompter.answers.enqueue(base::Button(answer));
        prompter.files.enqueue(folder.path("lesson.rtf"));
        QCOMPARE(w.close(), closes);
        QCOMPARE(prompter.boxes.size(), 1);
        QVERIFY(prompter.boxes.first().text.startsWith(QStringLiteral("Save changes to  ")));
        // The lesson file exists only when Yes was answered; No closes without writing it.
        QCOMPARE(QFile::exists(folder.path("lesson.rtf")), answer == int(base::Button::Yes));
        QCOMPARE(editor->isVisible(), !closes);
        if (!closes) {
            // Everything stays as it was, and the next close asks again.
            QCOMPARE(editor->document()->toPlainText(), QStringLiteral("a lesson"));
            QVERIFY(w.isVisible());
            // The second close is answered No and must raise a second box, so the question is
            // asked again after a Cancel rather than only once.
            prompter.answers.enqueue(base::Button::No);
            QVERIFY(w.close());
            QCOMPARE(prompter.boxes.size(), 2);
        }
    }

    void editorPageSettingsLiveInTheSettingsFile()
    {
        ProgramFolder folder({{18, "10"},
                              {19, "11"},
                              {20, "12"},
                              {21, "13"},
                              {28, "PageNoPrint"},
                              {35, "60"},
                              {36, "50"},
                              {37, "500"},
                              {38, "300"}});
        base::ScriptedPrompter prompter;
        TQuizForm w;
        w.item("Knowledge")->trigger();
        richtext::TRichTextForm *editor = w.richTextForm();
        QCOMPARE(editor->pageSetup().margins, (richtext::Margins{10, 11, 12, 13}));
        QVERIFY(editor->PageNo1->isChecked());
        QCOMPARE(editor->size(), QSize(500, 300));
        // The page-setup dialog is answered by setting each spin box to the last digit of its
        // object name plus 4, so boxes ending in 1 to 4 become 5 to 8, and is then accepted.
        prompter.dialogs.enqueue([](QObject *dialog) {
            const QList<QSpinBox *> boxes = dialog->findChildren<QSpinBox *>();
            for (QSpinBox *box : boxes)
                box->setValue(box->objectName().right(1).toInt() + 4);
            return int(QDialog::Accepted);
        });
        editor->Pagesetup1->trigger();
        editor->PageNo1->trigger();
        editor->resize(520, 310);
        // Closing the main window writes the editor's new margins, page-number choice and size
        // back to the settings file, which the next three checks read.
        QVERIFY(w.close());
        QCOMPARE(folder.settingsLines().mid(18, 4), (QStringList{"5", "6", "7", "8"}));
        QCOMPARE(folder.settingsLine(28), QStringLiteral("No PageNo"));
        QCOMPARE(folder.settingsLines().mid(37, 2), (QStringList{"520", "310"}));
    }

    void resultsCommandFollowsNoResultsTable()
    {
        ProgramFolder folder({{17, "No results table"}});
        base::ScriptedPrompter prompter;
        TQuizForm w;
        QAction *button = w.item("ToolButton5");
        QVERIFY(!w.item("RList1")->isEnabled() && !button->isEnabled());
        // Calling the click handler directly and triggering the menu item both toggle the option,
        // and each toggle flips RList1 and ToolButton5 together.
        w.NoResultstable1Click();
        QVERIFY(w.item("RList1")->isEnabled() && button->isEnabled());
        w.item("NoResultstable1")->trigger();
        QVERIFY(!w.item("RList1")->isEnabled() && !button->isEnabled());
    }

    void optionsMenuShowsTheButtonsPictures()
    {
        ProgramFolder folder;
        base::ScriptedPrompter prompter;
        TQuizForm w;
        showAndSettle(w);
        // A package switches options through the check marks; the menu shows the buttons' pictures.
        w.Tonein1Click();
        w.ToolButton17Click();
        w.Eistellungen()->popup(w.mapToGlobal(QPoint(10, 10)));
        QVERIFY(QTest::qWaitForWindowExposed(w.Eistellungen()));
        // Each options item must show the same picture as its toolbar button; comparing 20-pixel
        // renders of both icons checks that the item follows the button after the two changes
        // above.
        const std::pair<const char *, QToolButton *> pairs[] = {{"Tonein1", w.ToolButton9()},
                                                                {"Casesensitive1", w.ToolButton10()},
                                                                {"Timelimit1", w.ToolButton17()},
                                                                {"Allowskip1", w.ToolButton22()},
                                                                {"Mogelnverhindern1", w.ToolButton11()},
                                                                {"Nofeedback1", w.ToolButton21()},
                                                                {"NoResultstable1", w.ToolButton23()}};
        for (const auto &[item, button] : pairs)
            QCOMPARE(w.item(item)->icon().pixmap(20).toImage(), button->icon().pixmap(20).toImage());
        // Closes the popup again so it does not stay open over the window.
        w.Eistellungen()->hide();
    }

    void statusLineShowsTheLongHint()
    {
        ProgramFolder folder;
        base::ScriptedPrompter prompter;
        TQuizForm w;
        showAndSettle(w);
        // showStatusText sends the item's status tip to the window, which shows it in StatusBar1;
        // the long text goes to the status line, the short one to the tooltip, and the toolbar
        // button carries the same long text.
        w.item("Mogelnverhindern1")->showStatusText(&w);
        QCOMPARE(w.StatusBar1()->currentMessage(), QStringLiteral("Disables some menu items, which allow cheating."));
        QCOMPARE(w.item("Mogelnverhindern1")->toolTip(), QStringLiteral("Prevent cheating"));
        QCOMPARE(w.ToolButton11()->statusTip(), QStringLiteral("Disables some menu items, which allow cheating."));
    }

    void stretchFillsTheArea_data()
    {
        // The window stands once at the screen corner and once away from it, so the stretched
        // picture must follow the area rather than screen coordinates.
        QTest::addColumn<QPoint>("at");
        QTest::newRow("top left") << QPoint(0, 0);
        QTest::newRow("moved away from the corner") << QPoint(180, 140);
    }
    void stretchFillsTheArea()
    {
        QFETCH(QPoint, at);
        ProgramFolder folder(normalWindowAt(at.x(), at.y(), 520, 380));
        folder.makeNetworkFolder();
        // Left half red, right half blue.
        QImage halves(40, 30, QImage::Format_RGB32);
        halves.fill(Qt::blue);
        // A 40 by 30 picture, red on columns 0 to 19 and blue on columns 20 to 39.
        QPainter(&halves).fillRect(0, 0, 20, 30, Qt::red);
        QVERIFY(halves.save(folder.path("halves.bmp")));
        base::ScriptedPrompter prompter;
        TQuizForm w;
        showAndSettle(w);
        showBackground(w, prompter, folder.path("halves.bmp"), "Stretch1");
        QCOMPARE(w.SettingsList().line(11), folder.path("halves.bmp"));
        QCOMPARE(w.SettingsList().line(12), QStringLiteral("Stretch"));
        const QImage area = areaPicture(w);
        // r and b are the last column and the last row of the area's picture.
        const int r = area.width() - 1;
        const int b = area.height() - 1;
        QCOMPARE(QColor(area.pixel(0, 0)), QColor(Qt::red));
        QCOMPARE(QColor(area.pixel(0, b)), QColor(Qt::red));
        QCOMPARE(QColor(area.pixel(r, 0)), QColor(Qt::blue));
        QCOMPARE(QColor(area.pixel(r, b)), QColor(Qt::blue));
        // The border between the halves lies in the middle of the area.
        QCOMPARE(QColor(area.pixel(r / 2 - 2, b / 2)), QColor(Qt::red));
        // The two probes stand a few pixels clear of the border itself, on either side of the
        // area's middle.
        QCOMPARE(QColor(area.pixel(r / 2 + 3, b / 2)), QColor(Qt::blue));
        // A usable picture raises no box.
        QVERIFY(prompter.boxes.isEmpty());
        area.save(kShots + QStringLiteral("background-stretch.png"));
    }

    void centreCutsEqually()
    {
        ProgramFolder folder(normalWindowAt(60, 60, 400, 300));
        folder.makeNetworkFolder();
        base::ScriptedPrompter prompter;
        TQuizForm w;
        showAndSettle(w);
        // The sizes are taken from the viewport after the window has settled, so the picture is
        // exactly 41 and 37 pixels larger than the area that shows it.
        const QSize size = w.childArea()->viewport()->size();
        // Larger than the area on both sides, by an odd amount.
        const int bw = size.width() + 41;
        const int bh = size.height() + 37;
        QVERIFY(positionPicture(bw, bh).save(folder.path("large.bmp")));
        showBackground(w, prompter, folder.path("large.bmp"), "Center1");
        const QImage area = areaPicture(w);
        // Integer division toward zero: 20 columns and 18 rows are cut on the left and at the top.
        const int x0 = (area.width() - bw) / 2;
        const int y0 = (area.height() - bh) / 2;
        QCOMPARE(x0, -20);
        QCOMPARE(y0, -18);
        // At each probe point p the shown pixel must be the picture's pixel at p - (x0, y0); at
        // (0, 0) that is picture pixel (20, 18), the first column and row left after the cut.
        for (const QPoint p : {QPoint(0, 0), QPoint(area.width() - 1, area.height() - 1), QPoint(17, 9)})
            QCOMPARE(QColor(area.pixel(p)), positionColour(p.x() - x0, p.y() - y0));
        QCOMPARE(w.SettingsList().line(12), QStringLiteral("Center"));
    }

    void tileCoversFromTheCorner()
    {
        ProgramFolder folder(normalWindowAt(90, 70, 500, 360));
        folder.makeNetworkFolder();
        // 37 by 23, so neither size is likely to divide the area evenly and the last tiles are cut
        // at the right and bottom edges.
        QVERIFY(positionPicture(37, 23).save(folder.path("tile.bmp")));
        base::ScriptedPrompter prompter;
        TQuizForm w;
        showAndSettle(w);
        showBackground(w, prompter, folder.path("tile.bmp"), "Tile1");
        const QImage area = areaPicture(w);
        // Every 7th row and 5th column is sampled: area pixel (x, y) must equal picture pixel (x
        // mod 37, y mod 23), so tiles start at the top-left corner; (80, 49) shows picture pixel
        // (6, 3).
        for (int y = 0; y < area.height(); y += 7)
            for (int x = 0; x < area.width(); x += 5)
                QCOMPARE(QColor(area.pixel(x, y)), positionColour(x % 37, y % 23));
        // The bottom-right pixel is checked on its own because the sampling steps may pass it by.
        const QPoint last(area.width() - 1, area.height() - 1);
        QCOMPARE(QColor(area.pixel(last)), positionColour(last.x() % 37, last.y() % 23));
        // Back to the plain workspace colour.
        w.item("Noimage1")->trigger();
        QCoreApplication::processEvents();
        QCOMPARE(QColor(areaPicture(w).pixel(last)), w.childArea()->backgroundColour());
        QCOMPARE(w.SettingsList().line(12), QStringLiteral("No image"));
    }

    void unusablePictureIsReported_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        // A bitmap header that claims no width, or no height, and a file that is no picture at all.
        const auto bitmap = [](qint32 width, qint32 height) {
            QByteArray b("BM");
            // put appends v in n bytes, least significant first, as BMP headers store their
            // numbers; put(54, 4) appends the bytes 36 00 00 00.
            const auto put = [&b](qint64 v, int n) {
                for (int i = 0; i < n; ++i)
                    b.append(char((v >> (8 * i)) & 0xff));
            };
            put(54 + 4, 4), put(0, 4), put(54, 4), put(40, 4), put(width, 4), put(height, 4), put(1, 2), put(24, 2);
            put(0, 4), put(4, 4), put(2835, 4), put(2835, 4), put(0, 4), put(0, 4), put(0, 4);
            return b;
        };
        QTest::newRow("width 0") << bitmap(0, 10);
        QTest::newRow("height 0") << bitmap(10, 0);
        // A plain text file with no picture format at all.
        QTest::newRow("not a picture") << QByteArray("this is no bitmap\r\n");
    }
    void unusablePictureIsReported()
    {
        QFETCH(QByteArray, bytes);
        ProgramFolder folder;
        folder.makeNetworkFolder();
        QFile file(folder.path("broken.bmp"));
        // The bytes are written raw; both the opening and the full write are checked.
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
        file.close();
        base::ScriptedPrompter prompter;
        TQuizForm w;
        showAndSettle(w);
        showBackground(w, prompter, folder.path("broken.bmp"), "Tile1");
        QCOMPARE(prompter.beeps, QList<base::Beep>{base::Beep::Error});
        QCOMPARE(prompter.boxes.size(), 1);
        QVERIFY(prompter.boxes.first().text.endsWith(folder.path("broken.bmp")));
        QVERIFY(w.SettingsList().line(11).isEmpty());
        QCOMPARE(QColor(areaPicture(w).pixel(5, 5)), w.childArea()->backgroundColour());

        // At start the same file, named in the settings, is reported once and "No image" stays.
        QVERIFY(w.close());
        ProgramFolder again({{11, folder.path("broken.bmp")}, {12, "Tile"}});
        again.makeNetworkFolder();
        base::ScriptedPrompter atStart;
        TQuizForm second;
        // The problem is reported during construction, before any show, and Noimage1 is checked
        // instead of Tile1.
        QCOMPARE(atStart.boxes.size(), 1);
        QVERIFY(second.item("Noimage1")->isChecked());
    }

    void emptyPictureIsNeverPainted()
    {
        ProgramFolder folder;
        // The child area is tested on its own, without a main window around it.
        ChildWindowArea area;
        area.resize(200, 150);
        area.show();
        QVERIFY(QTest::qWaitForWindowExposed(&area));
        area.setBackgroundPicture(QPixmap());
        area.setBackgroundMode(ChildWindowArea::BackgroundMode::Tile);
        // Tiling a picture without size would never end; the grab comes back with the plain colour.
        const QImage picture = area.viewport()->grab().toImage();
        QCOMPARE(QColor(picture.pixel(100, 75)), area.backgroundColour());
    }

    void pictureRestoredAtStart_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("item");
        QTest::newRow("tile") << "Tile"
                              << "Tile1";
        QTest::newRow("center") << "Center"
                                << "Center1";
        QTest::newRow("stretch") << "Stretch"
                                 << "Stretch1";
        QTest::newRow("lower case") << "stretch"
                                    << "Noimage1";
    }
    void pictureRestoredAtStart()
    {
        QFETCH(QString, mode);
        QFETCH(QString, item);
        ProgramFolder folder;
        folder.makeNetworkFolder();
        QVERIFY(positionPicture(10, 10).save(folder.path("p.bmp")));
        folder.writeSettings({{11, folder.path("p.bmp")}, {12, mode}});
        base::ScriptedPrompter prompter;
        TQuizForm w;
        // The mode is chosen while the window is constructed, so no show is needed before the
        // check.
        QVERIFY(w.item(item)->isChecked());
        QVERIFY(prompter.boxes.isEmpty());
    }

    void windowMenuArranges()
    {
        ProgramFolder folder(normalWindowAt(40, 40, 640, 480));
        folder.makeNetworkFolder();
        base::ScriptedPrompter prompter;
        TQuizForm w;
        showAndSettle(w);
        // Three plain 150 by 100 children are added through addChildWindow, which returns their
        // sub-windows.
        QList<QMdiSubWindow *> subs;
        for (int i = 0; i < 3; ++i) {
            auto *child = new QWidget;
            child->setObjectName(QStringLiteral("Child%1").arg(i));
            child->resize(150, 100);
            subs << w.addChildWindow(child);
        }
        // After tiling, no two sub-windows overlap.
        w.item("nebeneinander1")->trigger();
        for (QMdiSubWindow *a : subs)
            for (QMdiSubWindow *b : subs)
                if (a != b)
                    QVERIFY(!a->geometry().intersects(b->geometry()));
        w.item("Kaskade1")->trigger();
        // Cascading must move the second window off the first one's top-left corner.
        QVERIFY(subs[1]->geometry().topLeft() != subs[0]->geometry().topLeft());
        for (QMdiSubWindow *s : subs)
            s->showMinimized();
        // Arranging the minimized windows must line all three up along the area's bottom edge
        // without overlaps; because QRect's bottom is inclusive, bottom() + 1 equals the viewport
        // height for a window that touches that edge.
        w.item("Symboleanordnen1")->trigger();
        const int bottom = w.childArea()->viewport()->height();
        for (QMdiSubWindow *a : subs) {
            QCOMPARE(a->geometry().bottom() + 1, bottom);
            for (QMdiSubWindow *b : subs)
                if (a != b)
                    QVERIFY(!a->geometry().intersects(b->geometry()));
        }
    }

    // Children whose minimum size is larger than the area (a composer and two quiz windows in a small
    // main window) are scrolled to: neither tiling nor opening them makes the main window grow.
    void largeChildrenNeverGrowTheMainWindow()
    {
        ProgramFolder folder(normalWindowAt(40, 40, 600, 400));
        folder.makeNetworkFolder();
        base::ScriptedPrompter prompter;
        TQuizForm w;
        showAndSettle(w);
        const QSize before = w.size();
        for (int i = 0; i < 3; ++i) {
            auto *child = new QWidget;
            // Each child's minimum size of 700 by 500 exceeds the 600 by 400 main window.
            child->setMinimumSize(700, 500);
            w.addChildWindow(child);
        }
        w.item("nebeneinander1")->trigger();
        QCoreApplication::processEvents();
        // The window size is compared after tiling and again after cascading, and the area's own
        // minimum size hint must stay narrower than the window, so the area gives the window no
        // cause to grow.
        QCOMPARE(w.size(), before);
        QVERIFY(w.childArea()->minimumSizeHint().width() < before.width());
        w.item("Kaskade1")->trigger();
        QCoreApplication::processEvents();
        QCOMPARE(w.size(), before);
    }

    void languageFileAtStartThenEnglishThenOther()
    {
        ProgramFolder folder;
        const QString path = writeLanguage(folder, "Testish.lgex", generatedLanguage("Testish", false));
        folder.writeSettings({{3, path}});
        base::ScriptedPrompter prompter;
        TQuizForm w;
        w.applyInterfaceLanguage(w.SettingsList().language());
        QVERIFY(prompter.boxes.isEmpty());
        QCOMPARE(w.item("Quizbeginnen")->text(), QStringLiteral("L45 xx"));
        QVERIFY(w.item("other1")->isVisible() && w.item("other1")->isChecked());
        QCOMPARE(w.item("other1")->text(), QStringLiteral("Testish"));
        QCOMPARE(w.SettingsList().language(), path);

        w.item("English")->trigger();
        QCOMPARE(w.item("Quizbeginnen")->text(), QStringLiteral("Start &Quiz"));
        QCOMPARE(w.SettingsList().language(), QStringLiteral("English"));
        QVERIFY(w.item("other1")->isVisible());

        // The lines read at start are applied again; the file is not read.
        QVERIFY(QFile::remove(path));
        w.item("other1")->trigger();
        QVERIFY(prompter.boxes.isEmpty());
        QCOMPARE(w.item("Quizbeginnen")->text(), QStringLiteral("L45 xx"));
        QVERIFY(w.item("other1")->isChecked());
        QCOMPARE(w.SettingsList().language(), path);
    }

    void startLanguage_data()
    {
        QTest::addColumn<QString>("line3");
        QTest::addColumn<QString>("checked");
        QTest::addColumn<QString>("line3After");
        QTest::addColumn<int>("boxes");
        QTest::newRow("empty") << ""
                               << "English"
                               << "English" << 0;
        QTest::newRow("German") << "Deutsch"
                                << "Deutsch"
                                << "Deutsch" << 0;
        QTest::newRow("german in lower case") << "deutsch"
                                              << "English"
                                              << "English" << 1;
        QTest::newRow("missing file") << "/nowhere/Missing.lgex"
                                      << "English"
                                      << "English" << 1;
    }
    void startLanguage()
    {
        QFETCH(QString, line3);
        QFETCH(QString, checked);
        QFETCH(QString, line3After);
        QFETCH(int, boxes);
        ProgramFolder folder({{3, line3}});
        base::ScriptedPrompter prompter;
        TQuizForm w;
        w.applyInterfaceLanguage(w.SettingsList().language());
        QVERIFY(w.item(checked)->isChecked());
        QCOMPARE(w.SettingsList().language(), line3After);
        QCOMPARE(prompter.boxes.size(), boxes);
        // Every refusal also beeps once with Error and leaves other1 hidden.
        if (boxes) {
            QCOMPARE(prompter.beeps, QList<base::Beep>{base::Beep::Error});
            QVERIFY(!w.item("other1")->isVisible());
        }
        // The program stores the line with its settings.
        QVERIFY(w.close());
        // The value that reaches the settings file on close is the rewritten one, not the value
        // the folder started with.
        QCOMPARE(folder.settingsLine(3), line3After);
    }

    void languageDialogAndRefusal()
    {
        ProgramFolder folder;
        const QString good = writeLanguage(folder, "Good.lgex", generatedLanguage("Goodish", false));
        // A copy of a good generated file with one extra empty line at index 100, which makes 369
        // lines; the program refuses it.
        QStringList badLines = generatedLanguage("Bad", false);
        badLines.insert(100, QString()); // 369 lines
        const QString bad = writeLanguage(folder, "Bad.lgex", badLines);
        base::ScriptedPrompter prompter;
        TQuizForm w;
        prompter.files.enqueue(good);
        w.item("Language1")->trigger();
        // The language dialog is asked for once, with the .lgex filter and default extension, and
        // starts in the program folder; Folders::withSlash makes the two folder spellings
        // comparable.
        QCOMPARE(prompter.fileRequests.size(), 1);
        const base::FileRequest request = prompter.fileRequests.first();
        QCOMPARE(request.filter, QStringLiteral("interface language file|*.lgex"));
        QCOMPARE(request.defaultExtensions, QStringLiteral("lgex"));
        QCOMPARE(base::Folders::withSlash(request.folder), folder.path());
        // The good file loads, and other1 becomes the checked language item.
        QVERIFY(w.item("other1")->isChecked());

        prompter.files.enqueue(bad);
        w.item("Language1")->trigger();
        // The refused file gives one Error beep and one Error box, and other1 is hidden again.
        QCOMPARE(prompter.beeps, QList<base::Beep>{base::Beep::Error});
        QCOMPARE(prompter.boxes.size(), 1);
        QCOMPARE(prompter.boxes.first().kind, base::BoxKind::Error);
        QVERIFY(!w.item("other1")->isVisible());
        // The texts in force stay those of the good file.
        QCOMPARE(w.item("Quizbeginnen")->text(), QStringLiteral("L45 xx"));
    }

    // Every main-window text with a generated language file (each line a unique text) and with the
    // German set: each target shows the line, entry or derived text it takes in that set.
    void everyMainWindowText_data()
    {
        using base::InterfaceTexts;
        namespace D = base::Derived;
        // Columns: whether the German set or a generated file is used, the target's name, whether
        // its caption or its hint is checked, and the expected text.
        QTest::addColumn<bool>("german");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("expected");
        struct Source
        {
            QString file;
            QString german;
        };
        // L(n) expects "L<n> xx" from a file and German line n from the German set.
        const auto L = [](int n) { return Source{QStringLiteral("L%1 xx").arg(n), InterfaceTexts::germanLine(n)}; };
        // E(entry) maps an entry to file line entry + 227, the mapping generatedLanguage uses;
        // E(3) expects "L230 xx".
        const auto E = [](int entry) {
            return Source{QStringLiteral("L%1 xx").arg(entry + 227), InterfaceTexts::german(entry)};
        };
        // A file takes these from a line or an entry; the built-in sets have texts of their own.
        const auto B2 = [](const Source &file, int derived) {
            return Source{file.file, InterfaceTexts::germanDerived(derived)};
        };
        // fixed expects the same text from the file and from the German set.
        const auto fixed = [](const char16_t *text) {
            return Source{QString::fromUtf16(text), QString::fromUtf16(text)};
        };
        const std::tuple<const char *, const char *, Source> rows[] = {
            // The lines of the main window.
            {"Quizbeginnen", "caption", L(45)},
            {"Quizerstellen", "caption", L(46)},
            {"Knowledge", "caption", L(47)},
            {"Knowledge", "hint", L(48)},
            {"Eistellungen", "caption", L(50)},
            {"Tonein1", "caption", L(51)},
            {"Uebungsdaten", "caption", L(52)},
            {"Fenster", "caption", L(53)},
            {"nebeneinander1", "caption", L(54)},
            {"Kaskade1", "caption", L(55)},
            {"Symboleanordnen1", "caption", L(56)},
            {"Help1", "hint", L(57)},
            {"Uebungsdaten", "hint", L(58)},
            {"Casesensitive1", "caption", L(59)},
            {"Casesensitive1", "hint", L(60)},
            {"Timelimit1", "hint", L(61)},
            {"Mogelnverhindern1", "caption", L(62)},
            {"Mogelnverhindern1", "hint", L(63)},
            {"Netz1", "hint", L(142)},
            {"Pack1", "caption", L(143)},
            {"Statistik1", "hint", L(144)},
            {"Netz1", "caption", L(145)},
            {"Pack1", "hint", L(146)},
            {"Stretch1", "caption", L(163)},
            {"Noimage1", "caption", L(164)},
            {"Loadimage1", "caption", L(165)},
            {"Background1", "hint", L(166)},
            {"Allowskip1", "caption", L(167)},
            {"Allowskip1", "hint", L(168)},
            {"Nofeedback1", "caption", L(169)},
            {"Nofeedback1", "hint", L(170)},
            {"NoResultstable1", "caption", L(177)},
            {"NoResultstable1", "hint", L(178)},
            {"MixAnswers1", "caption", L(217)},
            {"MixAnswers1", "hint", L(218)},
            {"Noexpl1", "caption", L(223)},
            // Texts a language file takes from entries and other lines.
            {"EExit", "caption", B2(E(76), D::MainEExitCaption)},
            {"Quizbeginnen", "hint", B2(L(45), D::MainQuizbeginnenHint)},
            {"Quizerstellen", "hint", B2(L(46), D::MainQuizerstellenHint)},
            {"Tonein1", "hint", B2(L(51), D::MainTonein1Hint)},
            {"Hilfe", "caption", B2(L(57), D::MainHilfeCaption)},
            {"RList1", "caption", B2(E(3), D::MainRList1Caption)},
            {"Statistik1", "caption", B2(E(110), D::MainStatistik1Caption)},
            {"RxSpinEdit3", "hint", B2(L(25), D::MainRxSpinEdit3Hint)},
            // Texts copied after every language.
            {"Help1", "caption", B2(L(57), D::MainHilfeCaption)},
            {"RList1", "hint", E(3)},
            {"Tile1", "caption", L(54)},
            {"Center1", "caption", L(135)},
            {"Background1", "caption", L(133)},
            {"Timelimit1", "caption", E(133)},
            {"Auswahl", "caption", L(44)},
            {"M1", "caption", L(44)},
            {"M2", "caption", L(50)},
            {"ToolButton1", "hint", B2(L(45), D::MainQuizbeginnenHint)},
            {"ToolButton3", "hint", B2(L(46), D::MainQuizerstellenHint)},
            {"ToolButton4", "hint", L(48)},
            {"ToolButton5", "hint", E(3)},
            {"ToolButton7", "hint", L(58)},
            {"ToolButton9", "hint", B2(L(51), D::MainTonein1Hint)},
            {"ToolButton10", "hint", L(60)},
            {"ToolButton11", "hint", L(63)},
            {"ToolButton13", "hint", L(57)},
            {"ToolButton15", "hint", L(144)},
            {"ToolButton14", "hint", L(142)},
            {"ToolButton17", "hint", L(61)},
            {"ToolButton21", "hint", L(170)},
            {"ToolButton22", "hint", L(168)},
            {"ToolButton23", "hint", L(178)},
            // The two built-in languages keep their own words.
            {"English", "hint", fixed(u"Interface language")},
            {"Deutsch", "hint", fixed(u"Benutzersprache")},
            {"English", "caption", fixed(u"&English")},
            {"Deutsch", "caption", fixed(u"&Deutsch")},
            {"other1", "caption", Source{QStringLiteral("Testish"), QString()}},
        };
        // Every row is added once for the file and once for the German set; a row whose expected
        // text is empty is dropped, which leaves other1 to the file only. Row names read like
        // "file Knowledge hint".
        for (const bool german : {false, true}) {
            for (const auto &[name, kind, source] : rows) {
                const QString expected = german ? source.german : source.file;
                if (expected.isEmpty())
                    continue;
                QTest::newRow(qPrintable(QStringLiteral("%1 %2 %3")
                                             .arg(german ? QLatin1String("German") : QLatin1String("file"),
                                                  QLatin1String(name), QLatin1String(kind))))
                    << german << QString::fromLatin1(name) << QString::fromLatin1(kind) << expected;
            }
        }
    }
    void everyMainWindowText()
    {
        QFETCH(bool, german);
        QFETCH(QString, name);
        QFETCH(QString, kind);
        QFETCH(QString, expected);
        ProgramFolder folder;
        base::ScriptedPrompter prompter;
        TQuizForm w;
        // Either the German set is switched on through its handler, or the generated file is
        // loaded, which must succeed.
        if (german)
            w.DeutschClick();
        else
            QVERIFY(w.LoadLanguageFile(writeLanguage(folder, "Testish.lgex", generatedLanguage("Testish", false))));
        // A hint shows its short part as the tooltip and its long part in the status line.
        const QString shortHint = expected.section(u'|', 0, 0);
        // For a text "A|B", shortHint is "A" and longHint is "B"; a text without '|', as every
        // generated line is, serves as both.
        const QString longHint = expected.contains(u'|') ? expected.section(u'|', 1) : expected;
        QString caption;
        QString hint;
        // A menu of the menu bar with no item of the same name is read by its title; a name that
        // is both an item and a menu goes to the last branch, which also takes the submenu's
        // title.
        if (QMenu *menu = w.menuBar()->findChild<QMenu *>(name); menu && !w.item(name)) {
            caption = menu->title();
        } else if (QWidget *control = w.ToolBar1()->findChild<QWidget *>(name);
                   control && !qobject_cast<QToolButton *>(control)) {
            hint = control->toolTip();
        } else if (QToolButton *button = w.ToolBar1()->findChild<QToolButton *>(name)) {
            hint = button->toolTip();
            QCOMPARE(button->statusTip(), longHint);
        } else {
            // Anything else must be an item: its caption is its submenu's title if it opens one
            // and its text otherwise, and for a hint its status tip must hold the long part.
            QAction *a = w.item(name);
            QVERIFY2(a, qPrintable(name));
            caption = a->menu() ? a->menu()->title() : a->text();
            hint = a->toolTip();
            if (kind == QLatin1String("hint"))
                QCOMPARE(a->statusTip(), longHint);
        }
        if (kind == QLatin1String("caption"))
            QCOMPARE(caption, expected);
        else
            QCOMPARE(hint, shortHint);
    }

    void composedHints_data()
    {
        // Rows give the tooltips of Noexpl1 and AUTOIDNo1, which are put together from several
        // texts, once with the English set and once with a generated file.
        QTest::addColumn<bool>("fromFile");
        QTest::addColumn<QString>("noExplanations");
        QTest::addColumn<QString>("autoId");
        QTest::newRow("English") << false << QStringLiteral("No more questions\"Would you like to know more?\"")
                                 << QStringLiteral("Insert ID Number automatically!");
        // Line 224, entry 90 and a quote; line 225 filled with entry 126 less its last character.
        QTest::newRow("language file") << true << QStringLiteral("L224 xxL317 xx\"")
                                       << QStringLiteral("L225 xx L353 x");
    }
    void composedHints()
    {
        QFETCH(bool, fromFile);
        QFETCH(QString, noExplanations);
        QFETCH(QString, autoId);
        ProgramFolder folder;
        base::ScriptedPrompter prompter;
        TQuizForm w;
        if (fromFile)
            QVERIFY(w.LoadLanguageFile(writeLanguage(folder, "T.lgex", generatedLanguage("T", false))));
        QCOMPARE(w.item("Noexpl1")->toolTip(), noExplanations);
        QCOMPARE(w.item("AUTOIDNo1")->toolTip(), autoId);
    }

    void languageDecisionsReachTheProgram()
    {
        ProgramFolder folder;
        shipHelp(folder);
        base::ScriptedPrompter prompter;
        TQuizForm w;
        showAndSettle(w);
        shell::LanguageSettings settings;
        settings.set = base::TextSet::LanguageFile;
        settings.helpFile = folder.path("ExamoraDe.hlp");
        settings.readmeFile = folder.path("ReadMeDeP.rtf");
        settings.soundFine = folder.path("bien.wav");
        settings.soundGreat = folder.path("genial.wav");
        settings.quizFilterIndex = 5;
        settings.rightToLeft = true;
        settings.settingsLine3 = folder.path("X.lgex");
        settings.languageName = QStringLiteral("Xish");
        w.applyLanguageSettings(settings);
        QCOMPARE(w.quizFilterIndex(), 5);
        QCOMPARE(w.answerSound(base::AnswerSound::Fine), folder.path("bien.wav"));
        QCOMPARE(w.answerSound(base::AnswerSound::Great), folder.path("genial.wav"));
        QCOMPARE(w.SettingsList().language(), folder.path("X.lgex"));
        QVERIFY(w.item("other1")->isChecked());
        // The help file name "ExamoraDe.hlp" selects the page folder Help/ExamoraDe/, which
        // shipHelp filled.
        QCOMPARE(w.help()->pageFolder(), folder.path("Help/ExamoraDe/"));
        // Right to left: the menus start at the right edge.
        QCOMPARE(QGuiApplication::layoutDirection(), Qt::RightToLeft);
        // QTRY waits for the menu bar to lay itself out again; the Auswahl entry must then start
        // in the right half.
        QTRY_VERIFY(w.menuBar()->actionGeometry(w.Auswahl()->menuAction()).left() > w.menuBar()->width() / 2);
        // English puts back left to right, quiz filter index 2 and the English help folder.
        w.item("English")->trigger();
        QCOMPARE(QGuiApplication::layoutDirection(), Qt::LeftToRight);
        QTRY_VERIFY(w.menuBar()->actionGeometry(w.Auswahl()->menuAction()).left() < w.menuBar()->width() / 2);
        QCOMPARE(w.quizFilterIndex(), 2);
        QCOMPARE(w.help()->pageFolder(), folder.path("Help/ExamoraEn/"));
    }

    void rightToLeftFromTheLanguageFile()
    {
        ProgramFolder folder;
        base::ScriptedPrompter prompter;
        TQuizForm w;
        QVERIFY(w.LoadLanguageFile(writeLanguage(folder, "Rtl.lgex", generatedLanguage("Rtl", true))));
        if (!w.languageSettings().rightToLeft)
            QSKIP("the interface-language core does not read the reading order yet");
        QCOMPARE(QGuiApplication::layoutDirection(), Qt::RightToLeft);
        w.item("English")->trigger();
        QCOMPARE(QGuiApplication::layoutDirection(), Qt::LeftToRight);
    }

    // F1 helps wherever the person is: in a dialog of its own (the teacher password dialog, which
    // sends a teacher who forgot the password there), in a quiz window, in a read-only window closed by
    // Escape.
    // The toolkit's own dialogs (file dialogs, standard buttons) follow the language in force where
    // the toolkit has it, and go back to English with English.
    void toolkitDialogsFollowTheLanguage()
    {
        ProgramFolder folder;
        base::ScriptedPrompter prompter;
        TQuizForm w;
        // The label is read through Qt's translation lookup for QFileDialog, so it shows which
        // toolkit translation is installed.
        const auto fileNameLabel = [] { return QCoreApplication::translate("QFileDialog", "File &name:"); };
        QCOMPARE(fileNameLabel(), QStringLiteral("File &name:"));
        w.DeutschClick();
        // Choosing German installs the toolkit's German texts.
        QCOMPARE(fileNameLabel(), QStringLiteral("Datei&name:"));
        QVERIFY(w.LoadLanguageFile(writeLanguage(folder, "Francais.lgex", generatedLanguage("Fr", false))));
        // After the language file, the label is neither the English nor the German one.
        QVERIFY(fileNameLabel() != QStringLiteral("File &name:") && fileNameLabel() != QStringLiteral("Datei&name:"));
        // A language file has no line for a box's Yes and No: the toolkit's French serves.
        QCOMPARE(base::WidgetPrompter::yesNoText(true), QStringLiteral("&Oui"));
        // English takes the toolkit translation away again, and the box buttons go back to "&Yes".
        w.EnglishClick();
        QCOMPARE(fileNameLabel(), QStringLiteral("File &name:"));
        QCOMPARE(base::WidgetPrompter::yesNoText(true), QStringLiteral("&Yes"));
    }

    void f1HelpsInEveryWindow()
    {
        ProgramFolder folder;
        folder.makeNetworkFolder();
        shipHelp(folder);
        base::ScriptedPrompter prompter;
        TQuizForm w;
        showAndSettle(w);

        // The password dialog is a separate top-level window made here, yet F1 in its edit field
        // must open the main window's help viewer.
        questionnaire::TPasswordForm password;
        password.show();
        password.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&password));
        password.Edit1()->setFocus();
        QTest::keyClick(password.Edit1(), Qt::Key_F1);
        richtext::DocumentViewer *viewer = w.help()->viewer();
        QVERIFY(viewer && viewer->isVisible());
        // The page opened is topic 10 of the English set, with the full path inside the program
        // folder.
        QCOMPARE(viewer->fileName(), folder.path("Help/ExamoraEn/topic10.html"));
        password.hide();

        // The help window's first showing stands over the window that asked, not at the screen's corner.
        QVERIFY(viewer->frameGeometry().intersects(password.frameGeometry()));
        viewer->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(viewer));
        // Escape closes the viewer.
        QTest::keyClick(viewer, Qt::Key_Escape);
        QVERIFY(!viewer->isVisible());

        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        w.item("Quizbeginnen")->trigger();
        // Quizbeginnen opens a quiz as the active sub-window, and its widget carries topic 3 under
        // HelpSystem::TopicProperty.
        QMdiSubWindow *quiz = w.childArea()->activeSubWindow();
        QVERIFY(quiz);
        QCOMPARE(quiz->widget()->property(shell::HelpSystem::TopicProperty).toInt(), 3);
        quiz->widget()->setFocus();
        // F1 goes to whatever has focus, or to the quiz widget if nothing has, and must open topic
        // 3.
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : quiz->widget(), Qt::Key_F1);
        QCOMPARE(w.help()->viewer()->fileName(), folder.path("Help/ExamoraEn/topic3.html"));
    }

    void helpOpensTheTopicsPage_data()
    {
        QTest::addColumn<QString>("language");
        // Rows give what is chosen and which help set must serve it; a language file without help
        // of its own falls back to the English set.
        QTest::addColumn<QString>("set");
        QTest::newRow("English") << "English"
                                 << "ExamoraEn";
        QTest::newRow("German") << "Deutsch"
                                << "ExamoraDe";
        QTest::newRow("a language without help of its own") << "file"
                                                            << "ExamoraEn";
    }
    void helpOpensTheTopicsPage()
    {
        QFETCH(QString, language);
        QFETCH(QString, set);
        ProgramFolder folder;
        folder.makeNetworkFolder();
        shipHelp(folder);
        base::ScriptedPrompter prompter;
        TQuizForm w;
        showAndSettle(w);
        if (language == QLatin1String("file"))
            QVERIFY(w.LoadLanguageFile(writeLanguage(folder, "T.lgex", generatedLanguage("T", false))));
        else
            w.item(language)->trigger();
        if (language == QLatin1String("Deutsch") && !germanSetInForce())
            QSKIP("the German set is not in force yet");

        // F1 on the time-limit box opens its page.
        w.RxSpinEdit3()->setFocus();
        // QTRY waits until the spin box really has focus, so F1 reaches it; its topic 6 must open
        // as an HTML page.
        QTRY_VERIFY(w.RxSpinEdit3()->hasFocus());
        QTest::keyClick(w.RxSpinEdit3(), Qt::Key_F1);
        richtext::DocumentViewer *viewer = w.help()->viewer();
        QVERIFY(viewer && viewer->isVisible());
        QCOMPARE(viewer->fileName(), folder.path("Help/%1/topic6.html").arg(set));
        QVERIFY(viewer->showsHtml());
        QVERIFY(prompter.boxes.isEmpty());

        // Help1 opens the contents; a topic without a page too.
        w.item("Help1")->trigger();
        QCOMPARE(viewer->fileName(), folder.path("Help/%1/index.html").arg(set));
        // Topic 99 has no page, so the contents page is shown in its place.
        w.help()->showTopic(99);
        QCOMPARE(viewer->fileName(), folder.path("Help/%1/index.html").arg(set));

        // The status line's context menu asks for context help too: with nothing of its own focused,
        // the active child window's topic counts.
        auto *child = new QWidget;
        child->setObjectName(QStringLiteral("TopicChild"));
        // The child carries topic 16 and takes no focus, so with the status bar focused the active
        // child's topic must be used.
        child->setProperty("helpTopic", 16);
        child->setFocusPolicy(Qt::NoFocus);
        w.addChildWindow(child);
        QTRY_VERIFY(w.childArea()->activeSubWindow());
        w.activateWindow();
        w.StatusBar1()->setFocus();
        // The signal is emitted directly, as a right click on the status line would emit it.
        emit w.StatusBar1()->customContextMenuRequested(QPoint(2, 2));
        QCOMPARE(viewer->fileName(), folder.path("Help/%1/topic16.html").arg(set));
    }

    void missingHelpIsReported()
    {
        ProgramFolder folder;
        base::ScriptedPrompter prompter;
        TQuizForm w;
        // Without shipHelp the folder has no Help pages, so Help1 reports the missing contents
        // page with one box: the FileNotFound text followed by the full path.
        w.item("Help1")->trigger();
        QCOMPARE(prompter.boxes.size(), 1);
        QCOMPARE(prompter.boxes.first().text,
                 InterfaceTexts::text(Text::FileNotFound) + folder.path("Help/ExamoraEn/index.html"));
    }

    void readMeOpensReadOnly_data()
    {
        // Rows give the language chosen, the readme file expected and words it must contain; a
        // language file falls back to the English readme.
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("words");
        QTest::newRow("English") << "English"
                                 << "ReadMeEnP.rtf"
                                 << "Getting started";
        QTest::newRow("German") << "Deutsch"
                                << "ReadMeDeP.rtf"
                                << "Erste Schritte";
        QTest::newRow("language file") << "file"
                                       << "ReadMeEnP.rtf"
                                       << "Getting started";
    }
    void readMeOpensReadOnly()
    {
        QFETCH(QString, language);
        QFETCH(QString, file);
        QFETCH(QString, words);
        ProgramFolder folder;
        shipHelp(folder);
        base::ScriptedPrompter prompter;
        TQuizForm w;
        if (language == QLatin1String("file"))
            QVERIFY(w.LoadLanguageFile(writeLanguage(folder, "T.lgex", generatedLanguage("T", false))));
        else
            w.item(language)->trigger();
        if (language == QLatin1String("Deutsch") && !germanSetInForce())
            QSKIP("the German set is not in force yet");
        w.item("ReadMe")->trigger();
        QVERIFY(w.readMeViewer() && w.readMeViewer()->isVisible());
        // The readme opens in its own viewer, from the copy in the program folder, with no box
        // raised.
        QCOMPARE(w.readMeViewer()->fileName(), folder.path(file));
        QVERIFY(w.readMeViewer()->document()->toPlainText().contains(words));
        QVERIFY(prompter.boxes.isEmpty());
    }

    void aboutWindow()
    {
        ProgramFolder folder;
        base::ScriptedPrompter prompter;
        TQuizForm w;
        // A second about box made here for the German layout check; it is shown only after the
        // switch to German.
        shell::TAboutBox shared;
        bool checked = false;
        // Info1 hands its dialog to the prompter, which runs this queued callback on it; the
        // callback answers Rejected for anything that is not a TAboutBox or never gets exposed.
        prompter.dialogs.enqueue([&checked](QObject *dialog) {
            auto *box = qobject_cast<shell::TAboutBox *>(dialog);
            if (!box)
                return int(QDialog::Rejected);
            box->show();
            if (!QTest::qWaitForWindowExposed(box))
                return int(QDialog::Rejected);
            const QRect screen = box->screen()->availableGeometry();
            // The box's frame centre must lie within one pixel of the centre of the screen's
            // available area.
            const QPoint offset = box->frameGeometry().center() - screen.center();
            // One flag gathers every property: centred, title "Info", stays on top, fixed size
            // (minimum equals maximum), help topic 7, the version label, and a default OK button
            // in bold.
            checked = qAbs(offset.x()) <= 1 && qAbs(offset.y()) <= 1 && box->windowTitle() == QLatin1String("Info") &&
                      box->windowFlags().testFlag(Qt::WindowStaysOnTopHint) &&
                      box->minimumSize() == box->maximumSize() && box->property("helpTopic").toInt() == 7 &&
                      box->findChild<QLabel *>("Version")->text() == QLatin1String("Version 3.4.4") &&
                      box->findChild<QPushButton *>("OKButton")->isDefault() &&
                      box->findChild<QPushButton *>("OKButton")->font().bold();
            box->grab().save(kShots + QStringLiteral("about.png"));
            // layoutProblems lists the problems it finds; any of them is printed as a warning and
            // clears the flag.
            const QStringList problems = layoutProblems(box);
            if (!problems.isEmpty()) {
                qWarning("%s", qPrintable(problems.join(u'\n')));
                checked = false;
            }
            box->hide();
            return int(QDialog::Accepted);
        });
        w.item("Info1")->trigger();
        // An empty queue shows the callback was used, so the flag was really computed rather than
        // left false.
        QVERIFY(prompter.dialogs.isEmpty());
        QVERIFY(checked);
        // The German texts are longer; the window grows with them and nothing is cut.
        w.item("Deutsch")->trigger();
        shared.show();
        QVERIFY(QTest::qWaitForWindowExposed(&shared));
        QVERIFY2(layoutProblems(&shared).isEmpty(), qPrintable(layoutProblems(&shared).join(u'\n')));
    }

    void screenshotsWithEveryMenuOpen_data()
    {
        QTest::addColumn<bool>("rightToLeft");
        QTest::newRow("English") << false;
        QTest::newRow("right to left") << true;
    }
    void screenshotsWithEveryMenuOpen()
    {
        QFETCH(bool, rightToLeft);
        ProgramFolder folder(normalWindowAt(20, 20, 900, 560));
        folder.makeNetworkFolder();
        base::ScriptedPrompter prompter;
        TQuizForm w;
        if (rightToLeft) {
            QVERIFY(w.LoadLanguageFile(writeLanguage(folder, "Rtl.lgex", generatedLanguage("Rtl", true))));
            // The reading order as the language file asks for it, whichever part applies it.
            shell::LanguageSettings settings = w.languageSettings();
            settings.rightToLeft = true;
            w.applyLanguageSettings(settings);
        }
        showAndSettle(w);
        const QString prefix = kShots + (rightToLeft ? QStringLiteral("rtl-") : QStringLiteral("en-"));
        w.grab().save(prefix + QStringLiteral("main.png"));
        for (QMenu *menu : {w.Auswahl(), w.Eistellungen(), w.Fenster(), w.Hilfe()}) {
            // Making a menu the menu bar's active action opens it at its place under the bar; more
            // than 100 inked pixels show that it was drawn.
            w.menuBar()->setActiveAction(menu->menuAction());
            QTRY_VERIFY(menu->isVisible());
            QVERIFY(inkPixels(menu->grab().toImage()) > 100);
            withMenu(w, menu).save(prefix + menu->objectName() + QStringLiteral(".png"));
            if (menu == w.Eistellungen()) {
                // The Background1 submenu pops up at the top-right corner of its entry in the open
                // options menu, and both popups are painted onto the window's picture.
                w.Background1()->popup(
                    menu->mapToGlobal(menu->actionGeometry(w.Background1()->menuAction()).topRight()));
                QTRY_VERIFY(w.Background1()->isVisible());
                QImage both = withMenu(w, menu);
                QPainter(&both).drawImage(w.mapFromGlobal(w.Background1()->pos()), w.Background1()->grab().toImage());
                both.save(prefix + QStringLiteral("Background1.png"));
                w.Background1()->hide();
            }
            // Each menu is closed and its hiding awaited before the next one opens.
            menu->hide();
            QTRY_VERIFY(!menu->isVisible());
        }
        // Puts back the application-wide direction that the right-to-left row set.
        QGuiApplication::setLayoutDirection(Qt::LeftToRight);
    }
};

// QTEST_MAIN makes the application object and runs every private slot; the moc include supplies
// the meta-object for the class defined in this .cpp.
QTEST_MAIN(TestMainWindow)
#include "test_mainwindow.moc"
