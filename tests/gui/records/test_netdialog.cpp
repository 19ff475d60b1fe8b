/*
 * Qt Test suite for the network settings dialog and for the main window commands that open it,
 * covering data folders on a shared drive as well as database servers. Each test queues the user's
 * part on a base::ScriptedPrompter: button answers for message boxes, results for the folder
 * browser, and functions that act in the dialog. It then calls chooseServerFolder or
 * chooseLocation, or triggers a main-window item, and checks the returned choice, the boxes and
 * beeps the prompter recorded, and what the settings files hold. The helpers in the anonymous
 * namespace build the dialog functions: show the form, fill it, press a button and return
 * form.result(). initTestCase points the per-user settings at a temporary folder, and cleanup
 * resets the language, the server in use and that settings file after every test row.
 */
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "base/core/Folders.h"
#include "base/core/InterfaceTexts.h"
#include "base/core/ScriptedPrompter.h"
#include "base/core/UserSettings.h"
#include "common/FileBytes.h"
#include "common/MarkedTexts.h"
#include "common/ProgramFolder.h"
#include "common/WindowChecks.h"
#include "records/core/TrainingDb.h"
#include "records/ui/TNetDialogForm.h"
#include "records/ui/TScoreForm.h"
#include "records/ui/TStatisticForm.h"
#include "shell/core/SettingsFile.h"
#include "shell/ui/ChildWindowArea.h"
#include "shell/ui/TQuizForm.h"
#include "unit/records/RecordsEngines.h"

using namespace examora;
using base::InterfaceTexts;
using records::TNetDialogForm;
using shell::TQuizForm;

namespace {

/** Shows the dialog as the user sees it; the scripted dialogs do not show it themselves. */
bool showForm(QDialog *form)
{
    // The scripted prompter runs the dialog function in place of showing the dialog, so the form
    // must be shown here before clicks and key presses can reach its controls.
    form->show();
    // Returns false if the window is never exposed within the default timeout; every caller then
    // returns Rejected, so the code under test still gets an ordinary result.
    return QTest::qWaitForWindowExposed(form);
}

/** The user's part in the dialog: fill the field, tick or untick the box, then press one button. */
std::function<int(QObject *)> answer(TNetDialogForm &form, const QString &field, bool probe, const QString &button)
{
    // The form is captured by reference and must outlive the returned function; the strings and
    // the flag are copied. A button text other than the four below presses nothing, and the
    // function just reports whatever result the form holds.
    return [&form, field, probe, button](QObject *) {
        if (!showForm(&form))
            return int(QDialog::Rejected);
        // Replaces whatever the dialog opened with, so the field shows exactly the row's value
        // when the button is pressed.
        form.ComboEdit1()->setText(field);
        // Sets the lock test box either way, because a new form starts with it ticked (lockProbe
        // checks this).
        form.CheckBox1()->setChecked(probe);
        if (button == "OK")
            QTest::mouseClick(form.OK(), Qt::LeftButton);
        else if (button == "Cancel")
            QTest::mouseClick(form.Cancel(), Qt::LeftButton);
        else if (button == "Escape")
            QTest::keyClick(form.ComboEdit1(), Qt::Key_Escape);
        else if (button == "Return")
            QTest::keyClick(form.ComboEdit1(), Qt::Key_Return);
        // A refused OK does not close the dialog, so the result read here can differ from what the
        // button alone would suggest; the tests judge the outcome by the value chooseServerFolder
        // returns.
        return form.result();
    };
}

/** The user's part for a server: the server choice, the fields of `server`, a password, OK. */
void fillServer(TNetDialogForm &form, const records::Location &server, const QString &password)
{
    // Switches the dialog to its server mode first, so the host, port, database and user fields
    // take effect; pastedAddress shows that this mode disables the folder field.
    QTest::mouseClick(form.ServerChoice(), Qt::LeftButton);
    form.HostEdit()->setText(server.host());
    form.PortEdit()->setValue(server.port());
    form.DatabaseEdit()->setText(server.database());
    form.UserEdit()->setText(server.user());
    // The password goes only into the edit field; serverChoice checks that it reaches the per-user
    // settings only when OK takes the server.
    form.PasswordEdit()->setText(password);
}

/** The user's part in the dialog for a server: its fields, then OK. */
std::function<int(QObject *)> chooseServer(TNetDialogForm &form, const records::Location &server,
                                           const QString &password)
{
    // The server and password are copied, so a temporary Location such as own.location() can be
    // passed in.
    return [&form, server, password](QObject *) {
        if (!showForm(&form))
            return int(QDialog::Rejected);
        fillServer(form, server, password);
        QTest::mouseClick(form.OK(), Qt::LeftButton);
        return form.result();
    };
}

/** The user's part in the dialog for working locally: "&Local", then OK. */
std::function<int(QObject *)> chooseLocal(TNetDialogForm &form)
{
    return [&form](QObject *) {
        if (!showForm(&form))
            return int(QDialog::Rejected);
        // Button1 is the "&Local" button, which puts the program folder back into the field (see
        // localAndBrowse); OK then accepts that choice.
        QTest::mouseClick(form.Button1(), Qt::LeftButton);
        QTest::mouseClick(form.OK(), Qt::LeftButton);
        return form.result();
    };
}

// Brings the main window up and waits until its start-up work is finished: QTRY_VERIFY polls until
// Timer1 stops, and the short wait lets queued events run before the test triggers items.
void showAndSettle(TQuizForm &w)
{
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QTRY_VERIFY(!w.Timer1()->isActive());
    QTest::qWait(20);
}

} // namespace

/** The network settings dialog, and the main window's command that uses it. */
class TestNetDialog : public QObject
{
    Q_OBJECT

    QTemporaryDir m_config;

private slots:
    // Runs once before the first test. The XDG variable sends every kept password into m_config,
    // and passwordThatCannotBeKept restores it to this path after changing it.
    void initTestCase()
    {
        InterfaceTexts::applyEnglish();
        // The per-user settings (the server's password) of this test, not the user's.
        qputenv("XDG_CONFIG_HOME", m_config.path().toUtf8());
        // PostgreSQL client libraries read PGPASSWORD, so removing it keeps the test run's
        // environment from supplying a password.
        qunsetenv("PGPASSWORD");
    }
    // Runs after every test row. Removing the per-user settings file keeps a password taken in one
    // row out of the next, where serverChoice expects passwordFor to return an empty string for a
    // refused server.
    void cleanup()
    {
        InterfaceTexts::applyEnglish();
        records::Location::setServerInUse(std::nullopt);
        QFile::remove(base::userSettingsFile());
    }

    // In each field value, "server" stands for a fresh temporary folder. taken means OK accepts
    // and returns that folder with one trailing slash: "server/./sub/.." resolves to it, and so
    // does "server" with its slash added. An empty field, a file, a relative "." and a folder that
    // does not exist are all refused.
    void result_data()
    {
        QTest::addColumn<QString>("field"); // "server", "server/", or a literal value
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("taken");
        QTest::newRow("OK on a folder") << "server/"
                                        << "OK" << true;
        QTest::newRow("Return on a folder") << "server/"
                                            << "Return" << true;
        QTest::newRow("OK on a folder written without slash") << "server"
                                                              << "OK" << true;
        QTest::newRow("OK on a folder written with dots") << "server/./sub/.."
                                                          << "OK" << true;
        QTest::newRow("Cancel after changing the field") << "server/"
                                                         << "Cancel" << false;
        QTest::newRow("Escape after changing the field") << "server/"
                                                         << "Escape" << false;
        QTest::newRow("OK on a missing folder") << "/nonexistent/examora-server/"
                                                << "OK" << false;
        QTest::newRow("OK on an empty field") << ""
                                              << "OK" << false;
        QTest::newRow("OK on a file") << "server/file"
                                      << "OK" << false;
        QTest::newRow("OK on a relative path") << "."
                                               << "OK" << false;
    }
    void result()
    {
        // QFETCH reads the values of the current row from the table built in result_data.
        QFETCH(QString, field);
        QFETCH(QString, button);
        QFETCH(bool, taken);
        ProgramFolder program;
        QTemporaryDir server;
        // The "sub" folder lets the dotted row walk into an existing folder and back out; the file
        // gives the "OK on a file" row something to point at.
        QVERIFY(QDir().mkpath(server.filePath("sub")));
        QFile file(server.filePath("file"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Every occurrence is replaced, including the one inside "/nonexistent/examora-server/",
        // which becomes "/nonexistent/examora-" + the temporary path + "/". That path still does
        // not exist, so the row keeps its meaning.
        field.replace(QLatin1String("server"), server.path());
        // The dialog opens with this value, and a refused or cancelled choice must return it
        // unchanged.
        const QString previous = program.path();

        TNetDialogForm form;
        base::ScriptedPrompter prompter;
        // Only an OK on a refused folder raises the error box, and the queued Ok answers it.
        // Cancel and Escape close the dialog without any box.
        const bool invalid = button == "OK" && !taken;
        if (invalid)
            prompter.answers.enqueue(base::Button::Ok);
        prompter.dialogs.enqueue(answer(form, field, true, button));
        QString shownWith;
        // Wraps the queued function so the field is recorded before the user types. The
        // init-capture copies the original function before head() is overwritten; capturing head()
        // by reference would make the wrapper call itself.
        prompter.dialogs.head() = [&, next = prompter.dialogs.head()](QObject *o) {
            shownWith = form.ComboEdit1()->text();
            return next(o);
        };

        const QString chosen = form.chooseServerFolder(previous);
        // The dialog must open showing the folder passed to chooseServerFolder.
        QCOMPARE(shownWith, previous);
        // An accepted choice comes back as the server folder with exactly one slash, whatever form
        // it was typed in. Any refusal gives back the previous value.
        QCOMPARE(chosen, taken ? server.path() + "/" : previous);
        // An empty queue shows that the dialog was opened exactly once.
        QVERIFY(prompter.dialogs.isEmpty());
        if (invalid) {
            QCOMPARE(prompter.beeps, QList<base::Beep>{base::Beep::Error});
            QCOMPARE(prompter.boxes.size(), 1);
            QCOMPARE(prompter.boxes.first().kind, base::BoxKind::Error);
            QCOMPARE(prompter.boxes.first().text, QStringLiteral("This is no valid directory!"));
        } else {
            QVERIFY(prompter.beeps.isEmpty());
            QVERIFY(prompter.boxes.isEmpty());
        }
    }

    // The prompter's files queue answers the folder browser in order: first the server folder,
    // then std::nullopt for a browser closed without a choice.
    void localAndBrowse()
    {
        // "&Local" gives the program folder; the browse button a chosen folder with its slash, and a
        // browser closed without a choice leaves the field as it was.
        ProgramFolder program;
        QTemporaryDir server;
        TNetDialogForm form;
        base::ScriptedPrompter prompter;
        prompter.files.enqueue(server.path());
        prompter.files.enqueue(std::nullopt);
        QStringList fields;
        prompter.dialogs.enqueue([&](QObject *) {
            if (!showForm(&form))
                return int(QDialog::Rejected);
            // Trace: Local puts program.path() in the field; the first browse gives the server
            // folder plus "/"; the second browse leaves that value; Local and OK then return
            // program.path().
            QTest::mouseClick(form.Button1(), Qt::LeftButton);
            fields << form.ComboEdit1()->text();
            form.ComboEdit1Button()->trigger();
            fields << form.ComboEdit1()->text();
            form.ComboEdit1Button()->trigger();
            fields << form.ComboEdit1()->text();
            QTest::mouseClick(form.Button1(), Qt::LeftButton);
            QTest::mouseClick(form.OK(), Qt::LeftButton);
            return form.result();
        });
        // The dialog opens on the server folder, yet OK returns the program folder, because Local
        // was pressed last.
        QCOMPARE(form.chooseServerFolder(server.path() + "/"), program.path());
        QCOMPARE(fields, (QStringList{program.path(), server.path() + "/", server.path() + "/"}));
        // Both browser answers must have been used, and nothing unexpected asked.
        QVERIFY(prompter.files.isEmpty());
        QVERIFY(prompter.unexpected.isEmpty());
        QVERIFY(prompter.boxes.isEmpty());
    }

    // "local" keeps the temporary folder; a value starting with "/" is used as the folder itself;
    // "read-only" removes write permission from the temporary folder. warned is expected only
    // where the box is ticked and the probe cannot create its file.
    void lockProbe_data()
    {
        QTest::addColumn<QString>("place");
        QTest::addColumn<bool>("ticked");
        QTest::addColumn<bool>("warned");
        QTest::newRow("a local folder, ticked") << "local" << true << false;
        QTest::newRow("a folder nothing can be made in, ticked") << "/proc" << true << true;
        QTest::newRow("a folder nothing can be made in, unticked") << "/proc" << false << false;
        QTest::newRow("a read-only folder, ticked") << "read-only" << true << true;
    }
    void lockProbe()
    {
        // A folder where the probe file cannot be made stands for one that refuses locks: the probe
        // (and SQLite with its journal) needs both, and a file system without a lock service cannot be
        // mounted in a test. The warning does not undo the choice.
        QFETCH(QString, place);
        QFETCH(bool, ticked);
        QFETCH(bool, warned);
        ProgramFolder program;
        QTemporaryDir server;
        QString folder = server.path() + "/";
        if (place == "read-only") {
            // Owner read and execute only, so the probe cannot create its file in the folder.
            QFile::setPermissions(server.path(), QFile::ReadOwner | QFile::ExeOwner);
            // Users who can still write here, such as root, cannot test this row. Permissions are
            // restored before skipping so that QTemporaryDir can delete the folder.
            if (writesIntoReadOnlyFolders(server.path())) {
                QFile::setPermissions(server.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
                QSKIP("this user writes into read-only folders (root)");
            }
        } else if (place.startsWith(u'/')) {
            // For example, "/proc" becomes "/proc/", the form the dialog returns.
            folder = place + "/";
        }
        TNetDialogForm form;
        QVERIFY(form.CheckBox1()->isChecked());
        base::ScriptedPrompter prompter;
        // The warning box needs one answer. The "a local folder, ticked" row expects no box at
        // all.
        if (warned)
            prompter.answers.enqueue(base::Button::Ok);
        prompter.dialogs.enqueue(answer(form, folder, ticked, "OK"));
        const QString chosen = form.chooseServerFolder(program.path());
        // Restored right after the call and before any check, because a failed QCOMPARE returns
        // early and QTemporaryDir could not then delete a read-only folder.
        QFile::setPermissions(server.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // The folder is taken in every row, with or without the warning.
        QCOMPARE(chosen, folder);
        if (warned) {
            QCOMPARE(prompter.beeps, QList<base::Beep>{base::Beep::Warning});
            QCOMPARE(prompter.boxes.size(), 1);
            QCOMPARE(prompter.boxes.first().kind, base::BoxKind::Warning);
            // The warning names the folder it tested and mentions lock files.
            QVERIFY(prompter.boxes.first().text.contains(folder));
            QVERIFY(prompter.boxes.first().text.contains(QStringLiteral("lock files")));
        } else {
            QVERIFY(prompter.boxes.isEmpty());
        }
        // Whatever the probe made in the temporary folder must be gone afterwards; in the local
        // row the probe ran there.
        QCOMPARE(QDir(server.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{});
    }

    void textsComeFromTheLanguageInForce()
    {
        // Each caption and hint from its own line of a language file; a switch to English while the
        // dialog is open changes it at once.
        using markedtexts::entryMarker;
        using markedtexts::marker;
        // Loads marker lines as the language, so each caption can be traced to the language entry
        // it came from.
        InterfaceTexts::applyLanguageLines(markedtexts::markerLines());
        TNetDialogForm form;
        QVERIFY(showForm(&form));
        auto texts = [&form] {
            return QStringList{form.windowTitle(),           form.toolTip(),         form.statusTip(),
                               form.ComboEdit1()->toolTip(), form.Button1()->text(), form.Cancel()->text(),
                               form.CheckBox1()->toolTip(),  form.OK()->text()};
        };
        // The window tooltip, the status tip and the field's tooltip share one entry. The OK
        // caption is the same in both languages, with no language entry of its own.
        QCOMPARE(texts(), (QStringList{marker(159), marker(161), marker(161), marker(161), marker(160), entryMarker(20),
                                       marker(162), "&OK"}));
        // Our own texts, which no language file carries, speak English with a language file.
        QCOMPARE(form.CheckBox1()->text(), QStringLiteral("&Test that the folder takes file locks"));
        // Switching languages while the dialog is showing must update its texts without reopening
        // it.
        InterfaceTexts::applyEnglish();
        QCOMPARE(texts(),
                 (QStringList{"SERVER", "Choose the directory, where Examora is installed on your server machine!",
                              "Choose the directory, where Examora is installed on your server machine!",
                              "Choose the directory, where Examora is installed on your server machine!", "&Local",
                              "&Cancel", "Perform Registry changes for more reliable data base operations!", "&OK"}));
        InterfaceTexts::applyGerman();
        // The window title stays "SERVER" in German too.
        QCOMPARE(form.windowTitle(), QStringLiteral("SERVER"));
        QCOMPARE(form.Button1()->text(), QStringLiteral("&Lokal"));
        QCOMPARE(form.Cancel()->text(), QStringLiteral("&Abbrechen"));
        QCOMPARE(form.CheckBox1()->text(), QStringLiteral("&Prüfen, ob der Ordner Dateisperren zulässt"));
        QVERIFY(form.Label1()->text().startsWith(QStringLiteral("Übungsdaten")));
    }

    void window_data()
    {
        // "long" loads texts longer than the usual ones, to test that the controls still show them
        // whole.
        QTest::addColumn<QString>("language");
        QTest::newRow("English") << "English";
        QTest::newRow("German") << "German";
        QTest::newRow("long texts") << "long";
    }
    void window()
    {
        // A sizeable tool window, centred on the main window, whose controls all show their texts
        // whole; its folder field grows with it.
        QFETCH(QString, language);
        ProgramFolder program;
        program.makeNetworkFolder();
        base::ScriptedPrompter prompter;
        TQuizForm w;
        showAndSettle(w);
        if (language == "German")
            InterfaceTexts::applyGerman();
        else if (language == "long")
            InterfaceTexts::applyLanguageLines(markedtexts::longLines());
        // The main window owns a single dialog, so a second call must return the same pointer.
        TNetDialogForm *form = w.NetDialogForm();
        QCOMPARE(w.NetDialogForm(), form);
        QRect frame;
        // Moved away by the user at one showing, centred again at the next.
        prompter.dialogs.enqueue([&](QObject *) {
            if (!showForm(form))
                return int(QDialog::Rejected);
            form->move(0, 0);
            form->reject();
            return form->result();
        });
        prompter.dialogs.enqueue([&](QObject *) {
            if (!showForm(form))
                return int(QDialog::Rejected);
            // Recorded here and compared after chooseServerFolder returns, because a failing check
            // inside the function would not reach the test body.
            frame = form->frameGeometry();
            saveShot(form, "netdialog-" + language);
            const int field = form->ComboEdit1()->width();
            form->resize(form->width() + 200, form->height() + 40);
            QTest::qWait(20);
            // Returns -1, a value neither QDialog::Accepted nor Rejected, when the folder field
            // did not grow with the window.
            if (form->ComboEdit1()->width() <= field)
                return -1;
            form->reject();
            return form->result();
        });
        // Both showings end in reject, so both calls return the folder they were given.
        QCOMPARE(form->chooseServerFolder(program.path()), program.path());
        QCOMPARE(form->chooseServerFolder(program.path()), program.path());
        QVERIFY(prompter.dialogs.isEmpty());
        QVERIFY(form->windowFlags().testFlag(Qt::Tool));
        QVERIFY(form->OK()->isDefault());
        // Unequal minimum and maximum sizes mean the window can be resized.
        QVERIFY(form->minimumSize() != form->maximumSize());
        // Allows 2 pixels in total across x and y between the two centres; the message prints both
        // centres when the check fails.
        QVERIFY2((frame.center() - w.frameGeometry().center()).manhattanLength() <= 2,
                 qPrintable(QStringLiteral("dialog centre %1,%2, main window centre %3,%4")
                                .arg(frame.center().x())
                                .arg(frame.center().y())
                                .arg(w.frameGeometry().center().x())
                                .arg(w.frameGeometry().center().y())));
        // Both lists must be empty: every control has an object name, and none of them cuts its
        // text short.
        QCOMPARE(controlsWithoutName(form), QStringList{});
        QCOMPARE(markedtexts::controlsOutside(form), QStringList{});
        InterfaceTexts::applyEnglish();
        QVERIFY(w.close());
    }

    void mainWindowCommand_data()
    {
        // The same command is reached through the menu item "Netz1" and the toolbar button
        // "ToolButton14"; w.item finds each one by its name.
        QTest::addColumn<QString>("command");
        QTest::newRow("menu item") << "Netz1";
        QTest::newRow("toolbar button") << "ToolButton14";
    }
    void mainWindowCommand()
    {
        // The server chosen is the data root of every window opened afterwards and the local-only
        // commands refuse; "&Local" brings them back. The settings file learns of a choice only when the
        // program stores its settings.
        QFETCH(QString, command);
        ProgramFolder program;
        program.makeNetworkFolder();
        QTemporaryDir server;
        // Created in advance, so choosing this folder raises no question about creating folders.
        // mainWindowCreatesTheFolders covers that question.
        QVERIFY(QDir().mkpath(server.filePath("Tallyrix/NetDir")));
        const QString serverRoot = server.path() + "/";
        base::ScriptedPrompter prompter;
        TQuizForm w;
        showAndSettle(w);
        // Read before the choice, to show below that choosing alone does not rewrite the settings
        // file.
        const QString storedBefore = program.settingsLine(shell::SettingsLine::ServerFolder);

        TNetDialogForm *form = w.NetDialogForm();
        prompter.dialogs.enqueue(answer(*form, serverRoot, true, "OK"));
        w.item(command)->trigger();
        QVERIFY(prompter.dialogs.isEmpty());
        QVERIFY(prompter.boxes.isEmpty());
        // The data root keeps its trailing slash, while the database folder is that root plus
        // "Tallyrix", with no slash.
        QCOMPARE(base::Folders::dataRoot(), serverRoot);
        QCOMPARE(base::Folders::databaseFolder(), serverRoot + "Tallyrix");
        // A shared folder counts as not working locally, which makes the local-only commands
        // refuse.
        QVERIFY(!w.workingLocally());
        QCOMPARE(program.settingsLine(shell::SettingsLine::ServerFolder), storedBefore);

        // Answers the refusal box that "Uebungsdaten" raises while a server folder is in use.
        prompter.answers.enqueue(base::Button::Ok);
        w.item("Uebungsdaten")->trigger();
        QCOMPARE(prompter.boxes.size(), 1);
        QCOMPARE(prompter.boxes.last().text, InterfaceTexts::text(base::Text::OnlyLocally));

        prompter.dialogs.enqueue(chooseLocal(*form));
        w.item(command)->trigger();
        QCOMPARE(base::Folders::dataRoot(), program.path());
        QVERIFY(w.workingLocally());
        // Counted now, so that the next trigger can be shown to add exactly one window.
        const qsizetype windows = w.childArea()->subWindowList().size();
        w.item("Uebungsdaten")->trigger();
        // Locally the maintenance window opens without a word; the refusal's error tone came once.
        QCOMPARE(prompter.boxes.size(), 1);
        QCOMPARE(w.childArea()->subWindowList().size(), windows + 1);
        // Only the earlier refusal made a sound; opening the window locally adds none.
        QCOMPARE(prompter.beeps, (QList<base::Beep>{base::Beep::Error}));
        QVERIFY(w.close());
        // Closing the main window stores the settings, so only now does the file hold the last
        // choice, the program folder.
        QCOMPARE(program.settingsLine(shell::SettingsLine::ServerFolder), program.path());
    }

    void serverChoice_data()
    {
        QTest::addColumn<QString>("database"); // "test": a database of this test on the test run's server
        QTest::addColumn<QString>("host");     // "test": the test run's server
        QTest::addColumn<QString>("said");     // a part of the error box; empty when the server is taken
        QTest::newRow("a server that answers") << "test"
                                               << "test"
                                               << "";
        QTest::newRow("a database the server lacks") << "nosuchdb"
                                                     << "test"
                                                     << "has no database \"nosuchdb\"";
        QTest::newRow("no host") << "test"
                                 << ""
                                 << "Type the name or the address of the database server.";
        QTest::newRow("nothing listening") << "test"
                                           << "127.0.0.1"
                                           << "No database server is running at 127.0.0.1";
    }
    void serverChoice()
    {
        // OK tries the server and takes only one that can be used; the password goes to the per-user
        // settings, the address to nobody yet (the main window keeps it).
        QFETCH(QString, database);
        QFETCH(QString, host);
        QFETCH(QString, said);
        ProgramFolder program;
        program.makeNetworkFolder();
        enginetest::ServerDatabase own;
        QVERIFY(own.created());
        const records::Location tested = own.location();
        // Built from the test server's own address, with only the row's host, port or database
        // swapped in.
        const records::Location server =
            records::Location::server(host == "test" ? tested.host() : host, host == "127.0.0.1" ? 1 : tested.port(),
                                      database == "test" ? tested.database() : database, tested.user());
        // An empty said means the server is taken and no box is expected.
        const bool taken = said.isEmpty();
        TNetDialogForm form;
        base::ScriptedPrompter prompter;
        if (!taken)
            prompter.answers.enqueue(base::Button::Ok);
        // OK on a refused server leaves the dialog open. The function records that and then
        // presses Cancel, so the dialog closes and chooseLocation returns.
        bool stayedOpen = false;
        prompter.dialogs.enqueue([&](QObject *) {
            if (!showForm(&form))
                return int(QDialog::Rejected);
            fillServer(form, server, "secret");
            QTest::mouseClick(form.OK(), Qt::LeftButton);
            stayedOpen = form.isVisible();
            if (stayedOpen)
                QTest::mouseClick(form.Cancel(), Qt::LeftButton);
            return form.result();
        });
        // The starting place: the program folder with no server.
        const shell::DataLocation current{program.path(), std::nullopt};
        const shell::DataLocation chosen = form.chooseLocation(current);
        QVERIFY(prompter.dialogs.isEmpty());
        QCOMPARE(stayedOpen, !taken);
        if (taken) {
            // Taking a server keeps the data folder and adds only the server to the location.
            QCOMPARE(chosen.dataRoot, program.path());
            QVERIFY(chosen.server);
            QCOMPARE(chosen.server->text(), server.text());
            QVERIFY(prompter.boxes.isEmpty());
            QCOMPARE(records::Location::passwordFor(server), QStringLiteral("secret"));
            QVERIFY2(form.ServerVerdict()->text().startsWith("Connected."), qPrintable(form.ServerVerdict()->text()));
        } else {
            // A refused server gives back the location the dialog started with, unchanged.
            QVERIFY(chosen == current);
            QCOMPARE(prompter.boxes.size(), 1);
            QCOMPARE(prompter.boxes.first().kind, base::BoxKind::Error);
            QVERIFY2(prompter.boxes.first().text.contains(said), qPrintable(prompter.boxes.first().text));
            QCOMPARE(prompter.beeps, QList<base::Beep>{base::Beep::Error});
            // Nothing is kept of a server that was not taken.
            QCOMPARE(records::Location::passwordFor(server), QString());
        }
        // Never in the school's shared settings file.
        QVERIFY(!fileBytes(program.ini()).contains("secret"));
    }

    // A file named "Examora" in the config folder takes the place of the per-user settings folder,
    // so the password cannot be written there.
    void passwordThatCannotBeKept()
    {
        // The per-user settings cannot be written (a file stands where their folder belongs): the server
        // is taken for this run all the same, and the teacher hears that the password is not kept.
        ProgramFolder program;
        program.makeNetworkFolder();
        enginetest::ServerDatabase own;
        QVERIFY(own.created());
        QTemporaryDir config;
        QVERIFY(writeBytes(config.filePath("Examora"), "a file where the folder belongs"));
        qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
        // Puts XDG_CONFIG_HOME back to the suite's own folder when the test leaves, including
        // after an early return from a failed check.
        const auto restore = qScopeGuard([this] { qputenv("XDG_CONFIG_HOME", m_config.path().toUtf8()); });
        TNetDialogForm form;
        base::ScriptedPrompter prompter;
        // Answers the warning that the password is not kept.
        prompter.answers.enqueue(base::Button::Ok);
        prompter.dialogs.enqueue(chooseServer(form, own.location(), "secret"));
        const shell::DataLocation chosen = form.chooseLocation({program.path(), std::nullopt});
        QVERIFY(chosen.server);
        QCOMPARE(chosen.server->database(), own.location().database());
        QCOMPARE(prompter.boxes.size(), 1);
        QCOMPARE(prompter.boxes.first().kind, base::BoxKind::Warning);
        QVERIFY2(prompter.boxes.first().text.startsWith("The password could not be kept in"),
                 qPrintable(prompter.boxes.first().text));
        // The file that blocks the folder is left untouched.
        QCOMPARE(fileBytes(config.filePath("Examora")), QByteArray("a file where the folder belongs"));
        QVERIFY(!fileBytes(program.ini()).contains("secret"));
    }

    void testingTheConnection()
    {
        // "Test connection" says what it found under the fields, readable and in colour, and
        // forgets it as soon as a field changes.
        ProgramFolder program;
        enginetest::ServerDatabase own;
        QVERIFY(own.created());
        TNetDialogForm form;
        base::ScriptedPrompter prompter;
        QString found;
        QString afterEdit;
        QStringList problems;
        int ink = 0;
        // grown starts at 0 and shrunk at -1, so if the dialog function never runs, the checks
        // grown > 0 and shrunk == 0 fail.
        int grown = 0;
        int shrunk = -1;
        prompter.dialogs.enqueue([&](QObject *) {
            if (!showForm(&form))
                return int(QDialog::Rejected);
            // An empty password: the dialog is only tested here, never accepted.
            fillServer(form, own.location(), {});
            QTest::mouseClick(form.TestButton(), Qt::LeftButton);
            QTest::qWait(20);
            found = form.ServerVerdict()->text();
            problems = layoutProblems(&form);
            // The verdict label must show drawn pixels, checked below as ink > 0.
            ink = inkPixels(form.ServerVerdict());
            saveShot(&form, "netdialog-server");
            // A long finding makes the window taller, and the window gives the room back after it.
            const int before = form.height();
            // The ".invalid" top-level domain is reserved and never resolves, so the test fails
            // with a long finding.
            form.HostEdit()->setText("a-server-whose-name-is-long-enough-to-make-the-finding-run-over-two-lines."
                                     "school.invalid");
            QTest::mouseClick(form.TestButton(), Qt::LeftButton);
            QTest::qWait(20);
            grown = form.height() - before;
            problems += layoutProblems(&form);
            fillServer(form, own.location(), {});
            QTest::mouseClick(form.TestButton(), Qt::LeftButton);
            QTest::qWait(20);
            // After a short finding the window must return exactly to its first height.
            shrunk = form.height() - before;
            // Typing one character changes a field, which must clear the verdict.
            QTest::keyClicks(form.DatabaseEdit(), "x");
            afterEdit = form.ServerVerdict()->text();
            form.reject();
            return form.result();
        });
        form.chooseLocation({program.path(), std::nullopt});
        QVERIFY2(found.startsWith("Connected. The database \"" + own.location().database() + "\" holds no training"),
                 qPrintable(found));
        QCOMPARE(problems, QStringList{});
        QVERIFY(ink > 0);
        QCOMPARE(afterEdit, QString());
        QVERIFY(prompter.boxes.isEmpty());
        QVERIFY(grown > 0);
        QCOMPARE(shrunk, 0);
    }

    void pastedAddress()
    {
        // A whole address pasted into the folder field fills the server's fields; the folder stays.
        ProgramFolder program;
        TNetDialogForm form;
        base::ScriptedPrompter prompter;
        QStringList fields;
        prompter.dialogs.enqueue([&](QObject *) {
            if (!showForm(&form))
                return int(QDialog::Rejected);
            // A PostgreSQL connection address: user teacher, host db.school, port 6543, database
            // records.
            form.ComboEdit1()->setText("postgresql://teacher@db.school:6543/records");
            // Emitted by hand, because setText does not emit editingFinished; a real user would
            // end the edit with Return or by leaving the field.
            emit form.ComboEdit1()->editingFinished();
            // Expected values: the folder field is back to program.path(), the server fields are
            // filled from the address, the server choice is selected, and both the folder field
            // and the lock test group are disabled.
            fields << form.ComboEdit1()->text() << form.HostEdit()->text() << QString::number(form.PortEdit()->value())
                   << form.DatabaseEdit()->text() << form.UserEdit()->text()
                   << (form.ServerChoice()->isChecked() ? "server" : "folder")
                   << (form.ComboEdit1()->isEnabled() ? "folder field on" : "folder field off")
                   << (form.GroupBox1()->isEnabled() ? "lock test on" : "lock test off");
            // "&Local" switches back to the folder choice.
            QTest::mouseClick(form.Button1(), Qt::LeftButton);
            fields << (form.FolderChoice()->isChecked() ? "folder" : "server");
            form.reject();
            return form.result();
        });
        form.chooseLocation({program.path(), std::nullopt});
        QCOMPARE(fields, (QStringList{program.path(), "db.school", "6543", "records", "teacher", "server",
                                      "folder field off", "lock test off", "folder"}));
    }

    void mainWindowServer()
    {
        // The records move to the server for every window opened afterwards, the status line says so,
        // and the address (not the password) is what the settings file keeps; "&Local" brings them back.
        ProgramFolder program;
        program.makeNetworkFolder();
        enginetest::ServerDatabase own;
        QVERIFY(own.created());
        const records::Location server = own.location();
        base::ScriptedPrompter prompter;
        TQuizForm w;
        showAndSettle(w);
        // Before any choice, the status line reports records on this computer.
        QCOMPARE(w.RecordsPlace()->text(), QStringLiteral("Records: this computer"));
        QVERIFY(w.RecordsPlace()->isVisible());

        TNetDialogForm *form = w.NetDialogForm();
        prompter.dialogs.enqueue(chooseServer(*form, server, "secret"));
        w.item("Netz1")->trigger();
        QVERIFY(prompter.boxes.isEmpty());
        // The host is this computer's, so the status line speaks of this computer's server. The
        // tooltip gives the full address.
        QCOMPARE(w.RecordsPlace()->text(), "Records: database \"" + server.database() + "\" on this computer's server");
        QCOMPARE(w.RecordsPlace()->toolTip(), server.text());
        QVERIFY(inkPixels(w.RecordsPlace()) > 0);
        // QTRY_VERIFY waits until the status line is wide enough for its whole text.
        QTRY_VERIFY(w.RecordsPlace()->width() >= w.RecordsPlace()->sizeHint().width());
        // Unlike a shared folder (see mainWindowCommand), a server keeps working locally true, so
        // local-only commands such as "Uebungsdaten" stay available.
        QVERIFY(w.workingLocally());
        QVERIFY(records::TrainingDb(base::Folders::databaseFolder()).isServer());
        // The maintenance window opens on the server and makes the tables there.
        w.item("Uebungsdaten")->trigger();
        enginetest::Connection look(server);
        // The maintenance window must have created the table dat on the server.
        QCOMPARE(look.value("SELECT to_regclass('dat') IS NOT NULL"), QStringLiteral("1"));
        // The results and statistics windows read the server although this computer has no records.
        {
            // The block closes the database handle before the windows below read the records.
            records::TrainingDb db(base::Folders::databaseFolder());
            // One pupil with one finished exercise gives the results and statistics windows
            // something to list.
            const auto name = db.findOrCreateName("Ann", "geography.qze");
            QVERIFY(name);
            const auto exercise = db.newExercise(name->NameNr, {1, 2});
            QVERIFY(exercise);
            QVERIFY(db.finishExercise(exercise->DatNr, 80));
        }
        // The records are on the server only; no SQLite file was made in the database folder.
        QVERIFY(!QFileInfo::exists(base::Folders::databaseFolder() + "/Tallyrix.sqlite"));
        w.ScoreForm()->showBrowse();
        QCOMPARE(w.ScoreForm()->ComboBox1()->count(), 1);
        QCOMPARE(w.ScoreForm()->ComboBox1()->itemText(0), QStringLiteral("geography.qze"));
        w.ScoreForm()->close();
        w.StatisticForm()->showWindow();
        QCOMPARE(w.StatisticForm()->ComboBox1()->findText("geography.qze") >= 0, true);
        w.StatisticForm()->close();
        InterfaceTexts::applyGerman();
        // The status line follows a change of language.
        QVERIFY(w.RecordsPlace()->text().startsWith(QStringLiteral("Übungsdaten: Datenbank")));
        InterfaceTexts::applyEnglish();

        prompter.dialogs.enqueue(chooseLocal(*form));
        // Back to this computer, and once more to the server for the settings file to keep it.
        w.item("Netz1")->trigger();
        QCOMPARE(w.RecordsPlace()->text(), QStringLiteral("Records: this computer"));
        QVERIFY(!records::Location::serverInUse());
        QVERIFY(!records::TrainingDb(base::Folders::databaseFolder()).isServer());
        prompter.dialogs.enqueue(chooseServer(*form, server, "secret"));
        w.item("Netz1")->trigger();
        QVERIFY(records::Location::serverInUse());
        // Closes the child windows first; the main window is then closed, which stores the
        // settings.
        for (QMdiSubWindow *sub : w.childArea()->subWindowList())
            sub->close();
        QVERIFY(w.close());
        // The settings file keeps the server's address text, never the password.
        QCOMPARE(program.settingsLine(shell::SettingsLine::ServerFolder), server.text());
        QVERIFY(!fileBytes(program.ini()).contains("secret"));
        QVERIFY(prompter.boxes.isEmpty());
    }

    void startingWithAServer_data()
    {
        // false uses a temporary folder path as the host. PostgreSQL clients treat a host that
        // starts with "/" as a folder for a local socket, and nothing listens there.
        QTest::addColumn<bool>("answers");
        QTest::newRow("the server answers") << true;
        QTest::newRow("the server does not answer") << false;
    }
    void startingWithAServer()
    {
        // The server kept in the settings is used at start; one that does not answer is named with the
        // reason, the records stay on this computer for the run, and the server is tried at the next start.
        QFETCH(bool, answers);
        enginetest::ServerDatabase own;
        QVERIFY(own.created());
        QTemporaryDir silent;
        const records::Location server =
            answers ? own.location() : records::Location::server(silent.path(), 5432, "records", "teacher");
        // The program starts with this server already kept in its settings.
        ProgramFolder program({{shell::SettingsLine::ServerFolder, server.text()}});
        program.makeNetworkFolder();
        base::ScriptedPrompter prompter;
        if (!answers)
            prompter.answers.enqueue(base::Button::Ok);
        TQuizForm w;
        showAndSettle(w);
        // The server is in use only when it answered. In both cases the data root stays the
        // program folder.
        QCOMPARE(records::Location::serverInUse().has_value(), answers);
        QCOMPARE(base::Folders::dataRoot(), program.path());
        if (answers) {
            QVERIFY(prompter.boxes.isEmpty());
            QVERIFY(w.RecordsPlace()->text().startsWith("Records: database"));
        } else {
            QCOMPARE(prompter.boxes.size(), 1);
            const QString text = prompter.boxes.first().text;
            QVERIFY2(text.startsWith(InterfaceTexts::text(base::Text::ServerConnectionFailed)), qPrintable(text));
            QVERIFY2(text.contains("No database server is running on this computer"), qPrintable(text));
            QVERIFY2(text.contains("The next start tries the server again"), qPrintable(text));
            // The folder as the maintenance window's field takes it: with its separator.
            QVERIFY2(text.contains(base::Folders::withSlash(base::Folders::databaseFolder())), qPrintable(text));
            QCOMPARE(w.RecordsPlace()->text(),
                     QStringLiteral("Records: this computer (the server did not answer at start)"));
            // The dialog offers the server kept in the settings again.
            prompter.dialogs.enqueue([&w](QObject *) {
                TNetDialogForm *form = w.NetDialogForm();
                const QString host = form->HostEdit()->text();
                form->reject();
                return host.isEmpty() ? -1 : int(QDialog::Rejected);
            });
            w.item("Netz1")->trigger();
            QVERIFY(prompter.dialogs.isEmpty());
        }
        QVERIFY(w.close());
        // The kept server survives a failed start, so the next start tries it again.
        QCOMPARE(program.settingsLine(shell::SettingsLine::ServerFolder), server.text());
    }

    void mainWindowCreatesTheFolders()
    {
        // A new place: the question, the five folders, and the next start uses it without a word.
        ProgramFolder program;
        program.makeNetworkFolder();
        QTemporaryDir server;
        const QString serverRoot = server.path() + "/";
        base::ScriptedPrompter prompter;
        {
            TQuizForm w;
            showAndSettle(w);
            // Yes answers the question whether to create the folders.
            prompter.answers.enqueue(base::Button::Yes);
            prompter.dialogs.enqueue(answer(*w.NetDialogForm(), serverRoot, true, "OK"));
            w.item("Netz1")->trigger();
            QCOMPARE(prompter.boxes.size(), 1);
            QCOMPARE(prompter.boxes.first().text, InterfaceTexts::text(base::Text::CreateDirectories));
            QCOMPARE(base::Folders::dataRoot(), serverRoot);
            QVERIFY(w.close());
        }
        // The five folders that a new data place receives.
        for (const char *name : {"Tallyrix", "Tallyrix/NetDir", "Knowledge", "Quiz Files", "Quiz Files/rtfQuestions"})
            QVERIFY2(QFileInfo(serverRoot + name).isDir(), name);
        // Clears the data root, so the second main window must read it from the settings stored
        // when the first one closed.
        base::Folders::setDataRoot(QString());
        {
            TQuizForm w;
            showAndSettle(w);
            QCOMPARE(base::Folders::dataRoot(), serverRoot);
            QVERIFY(w.close());
        }
        // Still one box in total: the second start asked nothing.
        QCOMPARE(prompter.boxes.size(), 1);
        QVERIFY(prompter.unexpected.isEmpty());
    }
};

// Creates the application object and runs the private slots in order. Because the class with
// Q_OBJECT is declared in this .cpp file, the generated .moc file must be included here.
QTEST_MAIN(TestNetDialog)
#include "test_netdialog.moc"
