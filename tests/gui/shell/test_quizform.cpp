/*
 * Tests of how the main quiz window starts, loads and writes its settings file, and closes. Each
 * test seeds numbered lines through a ProgramFolder and reads them back from disk. A
 * ScriptedPrompter answers the boxes and dialogs and records what was shown, so tests check boxes
 * and beeps after the window has closed. The settings tests cover defaults on first start, lines
 * written back, window placement, choice of data root and unwritable files. GuardedChild and
 * PlainChild write into a shared ChildLog, which shows in what order child windows are asked and
 * closed compared with the settings write. The last tests cover the command-line file, sounds and
 * restoring the date format.
 */
#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QMdiSubWindow>
#include <QMenu>
#include <QScreen>
#include <QSoundEffect>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include "TestPaths.h"
#include "base/core/Folders.h"
#include "base/core/InterfaceTexts.h"
#include "base/core/ScriptedPrompter.h"
#include "base/ui/ChildCloseGuard.h"
#include "common/ProgramFolder.h"
#include "shell/core/DateFormat.h"
#include "shell/ui/ChildWindowArea.h"
#include "shell/ui/TQuizForm.h"

using namespace examora;
using examora::shell::TQuizForm;

namespace {

/** Records what the child windows were asked and when they closed, in order. */
struct ChildLog
{
    // Names whose queryClose ran, in call order.
    QStringList asked;
    // Names whose close was accepted, in order.
    QStringList closed;
    // Size of the settings file at each guarded close; 0 means the file was still the empty one.
    QList<qint64> settingsSizeAtClose;
};

/** A child window with unsaved work: its save prompt answers as told. */
class GuardedChild : public QWidget, public base::ChildCloseGuard
{
public:
    // ini is the settings file whose size is recorded at close; answer is what the save prompt
    // returns.
    GuardedChild(const QString &name, ChildLog &log, bool answer, const QString &ini)
        : m_log(log), m_ini(ini), answer(answer)
    {
        setObjectName(name);
        resize(200, 120);
    }
    // Records the call and returns answer; false plays the user cancelling.
    bool queryClose() override
    {
        m_log.asked << objectName();
        return answer;
    }

protected:
    void closeEvent(QCloseEvent *event) override
    {
        // When mayClose refuses, the close is ignored and nothing is logged, so a cancelled close
        // leaves closed and settingsSizeAtClose untouched.
        if (!mayClose()) {
            event->ignore();
            return;
        }
        m_log.closed << objectName();
        // Read at the moment of closing, to show that the main window writes its settings only
        // after its children are gone.
        m_log.settingsSizeAtClose << QFileInfo(m_ini).size();
        event->accept();
    }

private:
    // Held by reference: each test declares its ChildLog before the window, so the log outlives
    // every child.
    ChildLog &m_log;
    QString m_ini;

public:
    // Public, so a test can change the answer between two close attempts.
    bool answer;
};

/** A child window without anything to save. */
class PlainChild : public QWidget
{
public:
    // No guard: this child closes without being asked and only logs the close.
    PlainChild(const QString &name, ChildLog &log) : m_log(log) { setObjectName(name); }

protected:
    void closeEvent(QCloseEvent *event) override
    {
        m_log.closed << objectName();
        event->accept();
    }

private:
    ChildLog &m_log;
};

// Shows the window, waits until it is exposed and waits until Timer1 has stopped, after which the
// maximised state can be checked.
void showAndSettle(TQuizForm &w)
{
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QTRY_VERIFY(!w.Timer1()->isActive());
    QTest::qWait(20); // the state change of the timer's maximising arrives as an event
}

} // namespace

class TestQuizForm : public QObject
{
    Q_OBJECT

private slots:
    // With no settings file, the window creates an empty one at construction and writes all 44
    // lines when it exits.
    void firstStartWithoutSettingsFile()
    {
        ProgramFolder folder;
        folder.makeNetworkFolder();
        base::ScriptedPrompter prompter;
        {
            TQuizForm w;
            QVERIFY(QFile::exists(folder.ini()));
            QCOMPARE(folder.settingsBytes(), QByteArray());
            QCOMPARE(w.windowTitle(), QStringLiteral("Examora"));
            QCOMPARE(w.objectName(), QStringLiteral("QuizForm"));
            // instance() points to the live window; once the window is destroyed it returns
            // nullptr, as checked after the block.
            QCOMPARE(TQuizForm::instance(), &w);

            const QStringList on{"Tonein1", "Casesensitive1", "AUTOIDNo1", "M1", "M2"};
            const QStringList off{"Timelimit1",      "Allowskip1",        "MixAnswers1", "Nofeedback1",
                                  "NoResultstable1", "Mogelnverhindern1", "Noexpl1"};
            for (const QString &name : on + off) {
                auto *item = w.findChild<QAction *>(name);
                QVERIFY2(item && item->isCheckable(), qPrintable(name));
                QVERIFY2(item->isChecked() == on.contains(name), qPrintable(name));
            }
            // 45 minutes is the default time limit, and the four sounds default to files in the
            // program folder.
            QCOMPARE(w.TimeLimitMinutes(), 45);
            QCOMPARE(w.SoundOk(), folder.path() + "ok.wav");
            QCOMPARE(w.SoundNo(), folder.path() + "No.wav");
            QCOMPARE(w.SoundFine(), folder.path() + "fine.wav");
            QCOMPARE(w.SoundGreat(), folder.path() + "great.wav");

            QVERIFY(w.Quizbeginnen()->isEnabled());
            QVERIFY(w.Quizerstellen()->isEnabled());
            auto *startButton = w.ToolBar1()->findChild<QToolButton *>("ToolButton1");
            QVERIFY(startButton && startButton->isEnabled());
            auto *composeButton = w.ToolBar1()->findChild<QToolButton *>("ToolButton3");
            QVERIFY(composeButton && composeButton->isEnabled());
            QCOMPARE(w.ToolBar1()->height(), 29);

            showAndSettle(w);
            // With no stored state, the window opens maximised.
            QVERIFY(w.isMaximized());
            QVERIFY(prompter.boxes.isEmpty());
            // No server is stored, so the program folder becomes the data root.
            QCOMPARE(base::Folders::dataRoot(), folder.path());

            // EExit hides the window and the end of the block destroys it, so instance() is null
            // below.
            w.EExit()->trigger();
            QVERIFY(!w.isVisible());
        }
        QCOMPARE(TQuizForm::instance(), nullptr);

        const QStringList lines = folder.settingsLines();
        // 44 lines, indices 0 to 43.
        QCOMPARE(lines.size(), 44);
        QCOMPARE(lines[23], QStringLiteral("wsMaximized"));
        // Maximised: the position lines keep what they held (nothing).
        QCOMPARE(lines.mid(24, 4), (QStringList{"", "", "", ""}));
        QCOMPARE(lines[4], QStringLiteral("sound on"));
        QCOMPARE(lines[5], QStringLiteral("case sensitive"));
        QCOMPARE(lines[15], QStringLiteral("45"));
        QCOMPARE(lines[40], QStringLiteral("Auto ID No"));
        QCOMPARE(lines[41], QStringLiteral("show Choice"));
        QCOMPARE(lines[42], QStringLiteral("show Options"));
        QCOMPARE(lines[8], folder.path());
        QCOMPARE(lines[6], QString());
    }

    // line is the settings index, word is the non-default text seeded there, item is the action it
    // controls and checked is the state that action must show.
    void optionsLoadedAndWrittenBack_data()
    {
        QTest::addColumn<int>("line");
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("item");
        QTest::addColumn<bool>("checked");
        QTest::newRow("sound off") << 4 << "sound off"
                                   << "Tonein1" << false;
        QTest::newRow("case off") << 5 << "not case sensitive"
                                  << "Casesensitive1" << false;
        QTest::newRow("skipping") << 13 << "Allow skipping"
                                  << "Allowskip1" << true;
        QTest::newRow("time limit") << 14 << "TimeLimit"
                                    << "Timelimit1" << true;
        QTest::newRow("no feedback") << 16 << "No feedback"
                                     << "Nofeedback1" << true;
        QTest::newRow("no results table") << 17 << "No results table"
                                          << "NoResultstable1" << true;
        QTest::newRow("mix answers") << 39 << "Mix Answers"
                                     << "MixAnswers1" << true;
        QTest::newRow("auto ID off") << 40 << "NO Auto ID No"
                                     << "AUTOIDNo1" << false;
        QTest::newRow("choice hidden") << 41 << "hide Choice"
                                       << "M1" << false;
        QTest::newRow("options hidden") << 42 << "hide Options"
                                        << "M2" << false;
    }
    void optionsLoadedAndWrittenBack()
    {
        QFETCH(int, line);
        QFETCH(QString, word);
        QFETCH(QString, item);
        QFETCH(bool, checked);
        ProgramFolder folder;
        folder.makeNetworkFolder();
        folder.writeSettings({{line, word}});
        base::ScriptedPrompter prompter;
        TQuizForm w;
        // Every checkable action is checked, so a word read into the wrong item fails for that
        // item as well.
        const QList<QAction *> items = w.findChildren<QAction *>();
        for (QAction *a : items) {
            if (!a->isCheckable())
                continue;
            // The radio items of the language and the background start on English and "No image".
            const bool defaultOn =
                QStringList{"Tonein1", "Casesensitive1", "AUTOIDNo1", "M1", "M2", "English", "Noimage1"}.contains(
                    a->objectName());
            const bool expected = a->objectName() == item ? checked : defaultOn;
            QVERIFY2(a->isChecked() == expected, qPrintable(a->objectName()));
        }
        QVERIFY(w.close());
        // Closing writes the item's state back in the same words on the same line.
        QCOMPARE(folder.settingsLines().value(line), word);
    }

    void preventCheatingIsReadButNotWrittenAtClosing()
    {
        ProgramFolder folder;
        folder.makeNetworkFolder();
        folder.writeSettings({{6, "Mogeln verhindern"}});
        base::ScriptedPrompter prompter;
        TQuizForm w;
        QVERIFY(w.Mogelnverhindern1()->isChecked());
        // setChecked changes only the item and opens no password window.
        w.Mogelnverhindern1()->setChecked(false);
        QVERIFY(w.close());
        QCOMPARE(folder.settingsLines().value(6), QStringLiteral("Mogeln verhindern"));
    }

    // With the choice group hidden, the Auswahl menu and ToolButton3 are hidden while the start
    // button stays visible.
    void choiceGroupHidden()
    {
        ProgramFolder folder;
        folder.makeNetworkFolder();
        folder.writeSettings({{41, "hide Choice"}});
        base::ScriptedPrompter prompter;
        TQuizForm w;
        showAndSettle(w);
        QVERIFY(!w.Auswahl()->menuAction()->isVisible());
        QVERIFY(!w.ToolBar1()->findChild<QToolButton *>("ToolButton3")->isVisible());
        QVERIFY(w.ToolBar1()->findChild<QToolButton *>("ToolButton1")->isVisible());
        // Switching the group on again brings the menu and the button back.
        w.M1()->trigger();
        QVERIFY(w.Auswahl()->menuAction()->isVisible());
        QTRY_VERIFY(w.ToolBar1()->findChild<QToolButton *>("ToolButton3")->isVisible());
        QVERIFY(w.close());
        QCOMPARE(folder.settingsLines().value(41), QStringLiteral("show Choice"));
    }

    void keepsLinesNobodyWrites_data()
    {
        QTest::addColumn<int>("fileLines");
        QTest::newRow("fewer than 44 lines") << 10;
        QTest::newRow("more than 44 lines") << 47;
    }
    void keepsLinesNobodyWrites()
    {
        QFETCH(int, fileLines);
        ProgramFolder folder;
        folder.makeNetworkFolder();
        // The seeded lines, including those beyond index 43 in the longer row, must come back
        // unchanged after loading and saving.
        QMap<int, QString> content{{0, "Arial"}, {1, "one"}, {2, "two"}, {7, "scramble"}, {9, "English (USA)"}};
        if (fileLines > 44)
            content.insert({{33, "x33"}, {34, "x34"}, {43, "x43"}, {44, "x44"}, {45, "x45"}, {46, "x46"}});
        folder.writeSettings(content, fileLines);
        base::ScriptedPrompter prompter;
        {
            TQuizForm w;
            // The list holds at least 44 lines and keeps any extra ones: 10 lines become 44, and
            // 47 stay 47.
            QCOMPARE(w.SettingsList().lineCount(), qMax(44, fileLines));
            QCOMPARE(w.SettingsList().line(12), QString());
            QVERIFY(w.close());
        }
        const QStringList lines = folder.settingsLines();
        QCOMPARE(lines.size(), qMax(44, fileLines));
        for (auto it = content.cbegin(); it != content.cend(); ++it)
            QCOMPARE(lines[it.key()], it.value());
        QCOMPARE(lines[4], QStringLiteral("sound on"));
    }

    void installationFileComesBackUnchanged()
    {
        // A settings file of an existing installation, closed in the normal state where it opened:
        // everything but the data root (whose server is not here) and the window's left edge is
        // written back byte for byte.
        ProgramFolder folder;
        folder.makeNetworkFolder();
        const QString fixture = QStringLiteral(EXAMORA_TEST_DATA_DIR "/shell/windows-install.ini");
        QVERIFY(QFile::copy(fixture, folder.ini()));
        // Makes the copy writable by its owner, so closing can write it back.
        QFile::setPermissions(folder.ini(), QFile::ReadOwner | QFile::WriteOwner);
        base::ScriptedPrompter prompter;
        // Ok is queued for the one expected box, the one about the unreachable data root.
        prompter.answers.enqueue(base::Button::Ok);
        int left = 0;
        {
            TQuizForm w;
            QCOMPARE(w.TimeLimitMinutes(), 20);
            showAndSettle(w);
            QVERIFY(!w.isMaximized());
            // Saved on a wider screen than the test's, the window moves left onto this one as far as
            // needed and no further; its size and height on the screen stay.
            const QRect available = w.screen()->availableGeometry();
            QCOMPARE(w.size(), QSize(700, 500));
            QCOMPARE(w.y(), 80);
            // The right edge ends at the smaller of the screen's right and 120 + width - 1: the
            // stored left of 120 is kept when the window fits.
            QCOMPARE(w.frameGeometry().right(), qMin(available.right(), 120 + w.frameGeometry().width() - 1));
            left = w.x();
            QVERIFY(w.close());
        }
        QCOMPARE(prompter.boxes.size(), 1); // the server folder "C:\Examora\" is not reachable here
        QFile original(fixture);
        QVERIFY(original.open(QIODevice::ReadOnly));
        // Splitting on '\n' keeps each '\r', so the file's CRLF line ends are compared too.
        QList<QByteArray> expected = original.readAll().split('\n');
        expected[8] = folder.path().toLatin1() + '\r';
        expected[24] = QByteArray::number(left) + '\r';
        QCOMPARE(folder.settingsBytes().split('\n'), expected);
    }

    // Values at or below 0 clamp to 1. Text that is not an int, including 2147483648, one past the
    // largest int, falls back to 45.
    void timeLimitMinutes_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("minutes");
        QTest::newRow("zero") << "0" << 1;
        QTest::newRow("negative") << "-5" << 1;
        QTest::newRow("not a number") << "abc" << 45;
        QTest::newRow("ordinary") << "30" << 30;
        QTest::newRow("two weeks") << "20000" << 20000;
        QTest::newRow("largest number") << "2147483647" << 2147483647;
        QTest::newRow("beyond a number") << "2147483648" << 45;
    }
    void timeLimitMinutes()
    {
        QFETCH(QString, text);
        QFETCH(int, minutes);
        ProgramFolder folder;
        folder.makeNetworkFolder();
        folder.writeSettings({{15, text}});
        base::ScriptedPrompter prompter;
        TQuizForm w;
        QCOMPARE(w.TimeLimitMinutes(), minutes);
        QVERIFY(w.close());
        // The clamped or default value is what closing writes back.
        QCOMPARE(folder.settingsLines().value(15), QString::number(minutes));
    }

    // Only the exact word wsNormal opens a normal window; any other text, even the same word in
    // other case, leads to maximised.
    void openingState_data()
    {
        QTest::addColumn<QString>("state");
        QTest::addColumn<bool>("maximised");
        QTest::newRow("normal") << "wsNormal" << false;
        QTest::newRow("normal in lower case") << "wsnormal" << true;
        QTest::newRow("maximised") << "wsMaximized" << true;
        QTest::newRow("empty") << "" << true;
        QTest::newRow("minimised word") << "wsMinimized" << true;
    }
    void openingState()
    {
        QFETCH(QString, state);
        QFETCH(bool, maximised);
        ProgramFolder folder;
        folder.makeNetworkFolder();
        folder.writeSettings({{23, state}, {24, "100"}, {25, "120"}, {26, "640"}, {27, "480"}});
        base::ScriptedPrompter prompter;
        TQuizForm w;
        // The stored placement is applied at creation, before the window shows.
        QCOMPARE(w.pos(), QPoint(100, 120));
        QCOMPARE(w.size(), QSize(640, 480));
        showAndSettle(w);
        QCOMPARE(w.isMaximized(), maximised);
        // Only a normal window still has the stored position and size after showing.
        if (!maximised) {
            QCOMPARE(w.pos(), QPoint(100, 120));
            QCOMPARE(w.size(), QSize(640, 480));
        }
    }

    void storedPlacementStaysOnTheScreen_data()
    {
        QTest::addColumn<QStringList>("stored"); // lines 24 to 27
        QTest::newRow("largest numbers") << QStringList{"2147483647", "2147483647", "2147483647", "2147483647"};
        QTest::newRow("huge size") << QStringList{"10", "10", "100000", "100000"};
        QTest::newRow("far above and left") << QStringList{"-100000", "-100000", "300", "200"};
        QTest::newRow("sticks out at the bottom right") << QStringList{"600", "600", "300", "300"};
    }
    void storedPlacementStaysOnTheScreen()
    {
        // A window as large as the numbers say would take gigabytes for its pixels; one beyond the
        // screen's edge could not be reached. It opens within the screen's free area instead.
        QFETCH(QStringList, stored);
        ProgramFolder folder;
        folder.makeNetworkFolder();
        folder.writeSettings({{23, "wsNormal"}, {24, stored[0]}, {25, stored[1]}, {26, stored[2]}, {27, stored[3]}});
        base::ScriptedPrompter prompter;
        TQuizForm w;
        const QRect available = w.screen()->availableGeometry();
        // Checked before show on the geometry without the frame; after show, the frame must fit as
        // well.
        QVERIFY(available.contains(QRect(w.pos(), w.size())));
        showAndSettle(w);
        QVERIFY(!w.isMaximized());
        // Once shown, with its frame.
        QVERIFY(available.contains(w.frameGeometry()));
        QVERIFY(w.isVisible());
    }

    // Minimised and maximised both store wsMaximized and keep the earlier placement, 100,120 and
    // 640x480; only a normal window stores its new position and size.
    void closingStoresThePlacement_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QStringList>("stored"); // lines 23 to 27
        QTest::newRow("normal") << "normal" << QStringList{"wsNormal", "77", "88", "700", "500"};
        QTest::newRow("minimised") << "minimised" << QStringList{"wsMaximized", "100", "120", "640", "480"};
        QTest::newRow("maximised") << "maximised" << QStringList{"wsMaximized", "100", "120", "640", "480"};
    }
    void closingStoresThePlacement()
    {
        QFETCH(QString, how);
        QFETCH(QStringList, stored);
        ProgramFolder folder;
        folder.makeNetworkFolder();
        folder.writeSettings({{23, "wsNormal"}, {24, "100"}, {25, "120"}, {26, "640"}, {27, "480"}});
        base::ScriptedPrompter prompter;
        {
            TQuizForm w;
            showAndSettle(w);
            w.move(77, 88);
            w.resize(700, 500);
            if (how == "minimised")
                w.setWindowState(Qt::WindowMinimized);
            else if (how == "maximised")
                w.setWindowState(Qt::WindowMaximized);
            // Waits until the requested state has arrived before closing.
            QTRY_COMPARE(w.isMinimized(), how == "minimised");
            QVERIFY(w.close());
        }
        QCOMPARE(folder.settingsLines().mid(23, 5), stored);

        // The next start opens where this one closed.
        TQuizForm again;
        // A fresh window in the same folder reads what the first window stored.
        QCOMPARE(again.SettingsList().mainWindowMaximised(), how != "normal");
        QCOMPARE(again.pos(), QPoint(stored[1].toInt(), stored[2].toInt()));
        QCOMPARE(again.size(), QSize(stored[3].toInt(), stored[4].toInt()));
    }

    void unwritableProgramFolder()
    {
        // The program folder lies below a plain file: the settings file can be neither created
        // nor written. The window runs with the defaults and closes without a word about it.
        QTemporaryDir base;
        QFile plain(base.filePath("plain"));
        QVERIFY(plain.open(QIODevice::WriteOnly));
        plain.close();
        // The program folder path runs through a plain file, so neither the folder nor the
        // settings file can be created.
        base::Folders::setProgramFolder(base.filePath("plain/Examora"));
        base::Folders::setDataRoot(QString());
        base::ScriptedPrompter prompter;
        // Ok is queued for the one box, the one about the folder that cannot be written.
        prompter.answers.enqueue(base::Button::Ok);
        {
            TQuizForm w;
            // Loading reports NotCreated, and the defaults apply.
            QCOMPARE(w.settingsLoadOutcome(), shell::SettingsFile::LoadOutcome::NotCreated);
            QVERIFY(w.Tonein1()->isChecked());
            QCOMPARE(w.TimeLimitMinutes(), 45);
            showAndSettle(w);
            QVERIFY(w.isMaximized());
            QVERIFY(w.close());
        }
        // The only box names the folder that cannot be written, not the server the data root lacks.
        QCOMPARE(prompter.boxes.size(), 1);
        QVERIFY2(prompter.boxes[0].text.contains(base.filePath("plain/Examora")), qPrintable(prompter.boxes[0].text));
        // text(115) is the message that dataRoot expects for an unreachable server; it must not
        // appear here.
        QVERIFY(!prompter.boxes[0].text.contains(base::InterfaceTexts::text(115)));
        QVERIFY(prompter.unexpected.isEmpty());
        QVERIFY(!QFile::exists(base.filePath("plain/Examora/Examora.ini")));
        // Resets the program folder so later tests do not inherit it.
        base::Folders::setProgramFolder(QString());
    }

    // A read-only settings file is read but left unchanged byte for byte at close, and no box
    // reports it.
    void readOnlySettingsFileStaysAsItWas()
    {
        ProgramFolder folder;
        folder.makeNetworkFolder();
        folder.writeSettings({{4, "sound off"}});
        QFile::setPermissions(folder.ini(), QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
        const QByteArray before = folder.settingsBytes();
        base::ScriptedPrompter prompter;
        {
            TQuizForm w;
            QVERIFY(!w.Tonein1()->isChecked());
            w.Tonein1()->setChecked(true);
            QVERIFY(w.close());
        }
        QVERIFY(prompter.boxes.isEmpty());
        QCOMPARE(folder.settingsBytes(), before);
        QFile::setPermissions(folder.ini(), QFile::ReadOwner | QFile::WriteOwner);
    }

    void dataRoot_data()
    {
        QTest::addColumn<QString>("line8"); // "server", "server no slash", or a literal value
        QTest::addColumn<bool>("localNetDir");
        QTest::addColumn<bool>("serverUsed");
        QTest::addColumn<bool>("message");
        QTest::newRow("empty, local marker folder") << "" << true << false << false;
        // A program folder without its data folders gets them; no server is missing there.
        QTest::newRow("empty, no marker folder") << "" << false << false << false;
        QTest::newRow("server with marker folder") << "server" << false << true << false;
        QTest::newRow("server written without slash") << "server no slash" << false << true << false;
        QTest::newRow("server unreachable") << "/nonexistent/examora-server/" << true << false << true;
    }
    void dataRoot()
    {
        QFETCH(QString, line8);
        QFETCH(bool, localNetDir);
        QFETCH(bool, serverUsed);
        QFETCH(bool, message);
        ProgramFolder folder;
        if (localNetDir)
            folder.makeNetworkFolder();
        QTemporaryDir server;
        // Gives the server its marker folder, Tallyrix/NetDir.
        QVERIFY(QDir().mkpath(server.filePath("Tallyrix/NetDir")));
        QString stored = line8;
        if (line8 == "server")
            stored = server.path() + "/";
        else if (line8 == "server no slash")
            stored = server.path();
        folder.writeSettings({{8, stored}});
        base::ScriptedPrompter prompter;
        // Only the unreachable row expects a box, so only that row queues an answer.
        if (message)
            prompter.answers.enqueue(base::Button::Ok);
        {
            TQuizForm w;
            showAndSettle(w);
            // A server path stored without its slash is used with the slash added.
            QCOMPARE(base::Folders::dataRoot(), serverUsed ? server.path() + "/" : folder.path());
            QVERIFY(w.close());
        }
        // Whichever root was chosen ends up with the marker folder.
        QVERIFY(QFileInfo(base::Folders::dataRoot() + "Tallyrix/NetDir").isDir());
        if (message) {
            QCOMPARE(prompter.beeps, QList<base::Beep>{base::Beep::Error});
            QCOMPARE(prompter.boxes.size(), 1);
            QCOMPARE(prompter.boxes[0].kind, base::BoxKind::Error);
            QCOMPARE(prompter.boxes[0].text, base::InterfaceTexts::text(115));
        } else {
            QVERIFY(prompter.beeps.isEmpty());
            QVERIFY(prompter.boxes.isEmpty());
        }
        // An unusable location is forgotten: the server has to be chosen again.
        QCOMPARE(folder.settingsLines().value(8), serverUsed ? stored : folder.path());
    }

    void programFolderBeyondWindows1252()
    {
        // A program folder whose name Windows-1252 cannot hold: the data root stored at the first
        // start is found again at the next one, without the connection message.
        QTemporaryDir base;
        const QString programFolder = base.path() + QStringLiteral("/Ωmega/");
        QVERIFY(QDir().mkpath(programFolder + "Tallyrix/NetDir"));
        base::Folders::setProgramFolder(programFolder);
        base::Folders::setDataRoot(QString());
        base::ScriptedPrompter prompter;
        for (int start = 0; start < 2; ++start) {
            TQuizForm w;
            showAndSettle(w);
            QCOMPARE(base::Folders::dataRoot(), programFolder);
            QVERIFY(w.close());
            QCOMPARE(w.SettingsList().line(8), programFolder);
        }
        QVERIFY(prompter.boxes.isEmpty());
        QFile ini(programFolder + "Examora.ini");
        QVERIFY(ini.open(QIODevice::ReadOnly));
        QCOMPARE(ini.readAll().split('\n').value(8), programFolder.toUtf8() + '\r');
        // Resets the program folder so later tests do not inherit it.
        base::Folders::setProgramFolder(QString());
    }

    void commandLineFile_data()
    {
        QTest::addColumn<QString>("argument");
        QTest::addColumn<bool>("opened");
        QTest::newRow("existing file") << "quiz.qze" << true;
        QTest::newRow("missing file") << "missing.qze" << false;
        QTest::newRow("a folder") << "Quiz Files" << false;
        QTest::newRow("no argument") << "" << false;
    }
    void commandLineFile()
    {
        QFETCH(QString, argument);
        QFETCH(bool, opened);
        ProgramFolder folder;
        folder.makeNetworkFolder();
        QVERIFY(QDir().mkpath(folder.path() + "Quiz Files"));
        QFile quiz(folder.path() + "quiz.qze");
        QVERIFY(quiz.open(QIODevice::WriteOnly));
        quiz.close();
        base::ScriptedPrompter prompter;
        TQuizForm w;
        if (!argument.isEmpty())
            w.setStartFile(folder.path() + argument);
        // The pending flag is set by hand; after showing, the window must clear it whether or not
        // a file opened.
        TQuizForm::setStartFilePending(true);
        showAndSettle(w);
        // An existing file opens in a quiz window, which takes it (here: an empty file, which is
        // no questionnaire); otherwise no quiz window is opened at start.
        QCOMPARE(TQuizForm::StartFilePending(), false);
        const QList<QMdiSubWindow *> children = w.childArea()->subWindowList();
        QCOMPARE(children.size(), opened ? 1 : 0);
        if (opened) {
            QCOMPARE(children.first()->widget()->objectName(), QStringLiteral("QuizMainForm"));
            // The one box comes from the quiz window rejecting the empty file.
            QCOMPARE(prompter.boxes.size(), 1);
            QCOMPARE(prompter.boxes.first().text, QStringLiteral("This is no valid questionnaire!"));
            QVERIFY(prompter.fileRequests.isEmpty());
        } else {
            QVERIFY(prompter.boxes.isEmpty());
        }
        QVERIFY(w.close());
    }

    void commandLineQuizLiesInsideTheChildArea_data()
    {
        QTest::addColumn<QString>("state"); // settings line 23
        QTest::newRow("maximised") << "wsMaximized";
        QTest::newRow("first start") << "";
        QTest::newRow("normal") << "wsNormal";
    }
    void commandLineQuizLiesInsideTheChildArea()
    {
        // The main window opens small and is maximised a moment later; the quiz window for the
        // command-line file must end up where the learner can see all of it.
        QFETCH(QString, state);
        ProgramFolder folder;
        folder.makeNetworkFolder();
        const QString quiz = folder.path() + "Sample Geography.qze";
        QVERIFY(
            QFile::copy(QStringLiteral(EXAMORA_SOURCE_DIR "/resources/program/Quiz Files/Sample Geography.qze"), quiz));
        folder.writeSettings({{23, state}});
        base::ScriptedPrompter prompter;
        // Types a name into ComboBox1 of the player dialog; any other dialog is accepted as it
        // stands.
        prompter.dialogs.enqueue([](QObject *dialog) {
            auto *player = qobject_cast<QDialog *>(dialog);
            if (auto *name = player ? player->findChild<QComboBox *>("ComboBox1") : nullptr)
                name->setEditText("Anna");
            return int(QDialog::Accepted);
        });
        TQuizForm w;
        w.setStartFile(quiz);
        showAndSettle(w);
        // Polls until the quiz window appears, because it is opened only after the main window has
        // shown.
        QTRY_COMPARE(w.childArea()->subWindowList().size(), 1);
        QMdiSubWindow *sub = w.childArea()->subWindowList().first();
        // A short wait lets any pending move or resize finish before measuring.
        QTest::qWait(50);
        const QRect viewport = w.childArea()->viewport()->rect();
        const QString where = QStringLiteral("quiz window %1,%2 %3x%4 in a child area of %5x%6")
                                  .arg(sub->x())
                                  .arg(sub->y())
                                  .arg(sub->width())
                                  .arg(sub->height())
                                  .arg(viewport.width())
                                  .arg(viewport.height());
        // A window larger than the area (the small normal main window) shows its top-left corner.
        QVERIFY2(viewport.contains(sub->geometry().topLeft()), qPrintable(where));
        // Only in the normal state may the quiz window be larger than the area; in the other
        // states it must fit whole.
        if (state != "wsNormal")
            QVERIFY2(viewport.contains(sub->geometry()), qPrintable(where));
        QVERIFY(sub->isVisible());
        QVERIFY(w.close());
    }

    // Closing asks the guarded children newest first, closes every child, and only then writes the
    // settings.
    void childrenCloseMostRecentFirstBeforeTheSettingsAreWritten()
    {
        ProgramFolder folder;
        folder.makeNetworkFolder();
        base::ScriptedPrompter prompter;
        ChildLog log;
        TQuizForm w;
        showAndSettle(w);
        w.addChildWindow(new GuardedChild("A", log, true, folder.ini()));
        w.addChildWindow(new PlainChild("Plain", log));
        w.addChildWindow(new GuardedChild("B", log, true, folder.ini()));
        w.addChildWindow(new GuardedChild("C", log, true, folder.ini()));

        QVERIFY(w.close());
        QCOMPARE(log.asked, (QStringList{"C", "B", "A"}));
        // Plain is never asked, but it closes in its place between B and A.
        QCOMPARE(log.closed, (QStringList{"C", "B", "Plain", "A"}));
        // Each was closed before the settings file was written (it was still the empty new file).
        QCOMPARE(log.settingsSizeAtClose, (QList<qint64>{0, 0, 0}));
        QCOMPARE(folder.settingsLines().size(), 44);
        // Sub-windows leave the list through the event loop, hence the polling.
        QTRY_VERIFY(w.childArea()->subWindowList().isEmpty());
    }

    // B refuses, so asking stops at B and A is never asked. No child closes and the settings stay
    // unwritten.
    void cancelInOneChildStopsTheExit()
    {
        ProgramFolder folder;
        folder.makeNetworkFolder();
        base::ScriptedPrompter prompter;
        ChildLog log;
        TQuizForm w;
        showAndSettle(w);
        auto *a = new GuardedChild("A", log, true, folder.ini());
        auto *b = new GuardedChild("B", log, false, folder.ini());
        auto *c = new GuardedChild("C", log, true, folder.ini());
        for (QWidget *child : {static_cast<QWidget *>(a), static_cast<QWidget *>(b), static_cast<QWidget *>(c)})
            w.addChildWindow(child);

        QVERIFY(!w.close());
        QVERIFY(w.isVisible());
        QCOMPARE(log.asked, (QStringList{"C", "B"}));
        QVERIFY(log.closed.isEmpty());
        QCOMPARE(w.childArea()->subWindowList().size(), 3);
        for (QMdiSubWindow *sub : w.childArea()->subWindowList())
            QVERIFY(sub->isVisible());
        // The file is still the empty one created at construction.
        QCOMPARE(folder.settingsBytes(), QByteArray());

        // The next attempt asks every child again: nothing was taken as agreed the first time.
        b->answer = true;
        log.asked.clear();
        QVERIFY(w.close());
        QCOMPARE(log.asked, (QStringList{"C", "B", "A"}));
        QCOMPARE(log.closed, (QStringList{"C", "B", "A"}));
        QCOMPARE(folder.settingsLines().size(), 44);
    }

    // Closing a sub-window on its own also asks its child, and a refusal keeps the sub-window
    // open.
    void childClosedAloneStillAsks()
    {
        ProgramFolder folder;
        folder.makeNetworkFolder();
        base::ScriptedPrompter prompter;
        ChildLog log;
        TQuizForm w;
        showAndSettle(w);
        auto *child = new GuardedChild("A", log, false, folder.ini());
        QMdiSubWindow *sub = w.addChildWindow(child);
        QVERIFY(!sub->close());
        QCOMPARE(log.asked, QStringList{"A"});
        child->answer = true;
        QVERIFY(sub->close());
        QCOMPARE(log.closed, QStringList{"A"});
    }

    // played lists the files in the order they are played; source is what the effect holds after
    // the last one.
    void sound_data()
    {
        QTest::addColumn<bool>("soundOn");
        QTest::addColumn<QStringList>("played");
        QTest::addColumn<QString>("source"); // the file the effect holds afterwards
        QTest::newRow("one sound") << true << QStringList{"ok.wav"} << "ok.wav";
        QTest::newRow("a new sound replaces the playing one") << true << QStringList{"ok.wav", "No.wav"} << "No.wav";
        // fine.wav is not copied, so playing it leaves ok.wav in the effect.
        QTest::newRow("missing file stays silent") << true << QStringList{"ok.wav", "fine.wav"} << "ok.wav";
        // With sound off, either no effect exists or its source stays empty.
        QTest::newRow("sound off") << false << QStringList{"ok.wav"} << "";
    }
    void sound()
    {
        QFETCH(bool, soundOn);
        QFETCH(QStringList, played);
        QFETCH(QString, source);
        ProgramFolder folder;
        folder.makeNetworkFolder();
        // Only two of the shipped sounds are there; "fine.wav" is missing on purpose.
        for (const char *name : {"ok.wav", "No.wav"})
            QVERIFY(QFile::copy(QStringLiteral(EXAMORA_SOURCE_DIR "/resources/program/") + name, folder.path() + name));
        folder.writeSettings({{4, soundOn ? "sound on" : "sound off"}});
        base::ScriptedPrompter prompter;
        TQuizForm w;
        for (const QString &name : played)
            w.PlaySoundFile(folder.path() + name);
        // The window's QSoundEffect child, if it has one.
        auto *effect = w.findChild<QSoundEffect *>();
        if (source.isEmpty()) {
            QVERIFY(!effect || effect->source().isEmpty());
        } else {
            QVERIFY(effect);
            QCOMPARE(effect->source(), QUrl::fromLocalFile(folder.path() + source));
        }
        // Whatever the machine's audio, the window goes on working and closes normally.
        QTest::qWait(50);
        QVERIFY(w.close());
    }

    // RestoreDateFormat keeps the maintenance format while both ScDataForm and ScDataForm_1 are
    // open, and returns to the startup format once only one of them remains.
    void restoreDateFormatCountsMaintenanceWindows()
    {
        ProgramFolder folder;
        folder.makeNetworkFolder();
        base::ScriptedPrompter prompter;
        ChildLog log;
        TQuizForm w;
        const shell::DateFormat maintenance{QStringLiteral("MM/dd/yyyy"), u'/'};
        w.addChildWindow(new PlainChild("QuizMainForm", log));
        QMdiSubWindow *first = w.addChildWindow(new PlainChild("ScDataForm", log));
        w.addChildWindow(new PlainChild("ScDataForm_1", log));

        shell::ProgramDateFormat::setCurrent(maintenance);
        w.RestoreDateFormat();
        QCOMPARE(shell::ProgramDateFormat::current(), maintenance); // another maintenance window is open

        first->close();
        // The sub-window leaves the list through the event loop, so this polls until two remain.
        QTRY_COMPARE(w.childArea()->subWindowList().size(), 2);
        w.RestoreDateFormat();
        QCOMPARE(shell::ProgramDateFormat::current(), shell::ProgramDateFormat::startup());
    }
};

// Creates the application object and runs the private slots as tests; the moc include supplies the
// meta-object for the Q_OBJECT class in this .cpp file.
QTEST_MAIN(TestQuizForm)
#include "test_quizform.moc"
