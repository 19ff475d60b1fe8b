#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "base/core/Folders.h"
#include "base/core/InterfaceTexts.h"
#include "base/core/ScriptedPrompter.h"
#include "common/FileBytes.h"
#include "shell/core/DataRoot.h"
#include "shell/core/SettingsFile.h"
#include "unit/records/RecordsEngines.h"

using namespace examora;
using examora::shell::SettingsFile;
namespace SettingsLine = examora::shell::SettingsLine;

namespace {

// The full set of folders a data root gets, parents before children. foldersUnder reports them in
// this same order, so its result can be compared directly with this list or with an ordered part
// of it.
const QStringList DataFolders = {"Tallyrix", "Tallyrix/NetDir", "Knowledge", "Quiz Files", "Quiz Files/rtfQuestions"};

// Appends one slash unless there is one already. For example, "/tmp/a" becomes "/tmp/a/" and
// "/tmp/a/" stays as it is. Expected roots are compared as strings, so they must end the same way.
QString slashed(const QString &folder)
{
    return folder.endsWith(u'/') ? folder : folder + u'/';
}

/** The data folders that exist under root. */
QStringList foldersUnder(const QString &root)
{
    // Checks with isDir, so a plain file at one of these paths does not count as present.
    QStringList present;
    for (const QString &name : DataFolders)
        if (QFileInfo(slashed(root) + name).isDir())
            present << name;
    return present;
}

/** A settings file in folder with line 8 set. */
void loadSettings(SettingsFile &settings, const QString &folder, const QString &line8)
{
    settings.load(slashed(folder) + SettingsFile::fileName());
    settings.setLine(SettingsLine::ServerFolder, line8);
}

} // namespace

/** The data root: where the training records and the learners' questionnaires are found. */
class TestDataRoot : public QObject
{
    Q_OBJECT

private slots:
    // The problem substrings in establishingAServer are English, so the interface texts must be
    // English too.
    void initTestCase() { base::InterfaceTexts::applyEnglish(); }

    void establishing_data()
    {
        // The placeholders are turned into real temporary paths in establishing().
        QTest::addColumn<QString>("line8"); // "server", "server without slash", or a literal value
        QTest::addColumn<bool>("localMarker");
        QTest::addColumn<bool>("serverMarker");
        QTest::addColumn<bool>("serverUsed");
        QTest::addColumn<bool>("failed");
        QTest::newRow("server with marker folder") << "server" << false << true << true << false;
        QTest::newRow("server written without slash") << "server without slash" << false << true << true << false;
        QTest::newRow("server without marker folder") << "server" << true << false << false << true;
        QTest::newRow("server unreachable") << "/nonexistent/examora-server/" << true << false << false << true;
        QTest::newRow("empty, fresh installation with marker") << "" << true << false << false << false;
        // The program folder is no server: its missing folders are made, not reported at every start.
        QTest::newRow("empty, fresh installation without marker") << "" << false << false << false << false;
        QTest::newRow("the program folder without marker") << "program" << false << false << false << false;
    }
    void establishing()
    {
        QFETCH(QString, line8);
        QFETCH(bool, localMarker);
        QFETCH(bool, serverMarker);
        QFETCH(bool, serverUsed);
        QFETCH(bool, failed);
        QTemporaryDir program;
        QTemporaryDir server;
        // Each side gets the marker folder Tallyrix/NetDir only when its row asks for it.
        if (localMarker)
            QVERIFY(QDir().mkpath(program.filePath("Tallyrix/NetDir")));
        if (serverMarker)
            QVERIFY(QDir().mkpath(server.filePath("Tallyrix/NetDir")));
        QString stored = line8;
        if (line8 == "server")
            stored = server.path() + "/";
        else if (line8 == "server without slash")
            stored = server.path();
        else if (line8 == "program")
            stored = slashed(program.path());
        SettingsFile settings;
        loadSettings(settings, program.path(), stored);

        // The program folder is passed with its slash, and the expected fallback root is written
        // the same way.
        const shell::DataRootChoice choice = shell::establishDataRoot(settings, slashed(program.path()));
        // For example, with stored "/tmp/x" the expected root is "/tmp/x/". Rows where the server
        // is not used expect the program folder instead, even when the connection failed.
        QCOMPARE(choice.dataRoot, serverUsed ? server.path() + "/" : slashed(program.path()));
        QCOMPARE(choice.connectionFailed, failed);
        // Whatever is used is a usable data root afterwards; a program folder without one gets them all.
        if (!failed)
            QVERIFY(shell::holdsNetworkFolder(choice.dataRoot));
        // Only when the program folder was used and had no marker are all five data folders
        // expected to have been made.
        if (!failed && !serverUsed && !localMarker)
            QCOMPARE(foldersUnder(choice.dataRoot), DataFolders);
        // A usable server stays as written; anything else leaves the program folder in line 8, so the
        // server has to be chosen again.
        QCOMPARE(settings.line(SettingsLine::ServerFolder), serverUsed ? stored : slashed(program.path()));
    }

    void choosingTheServerFolder_data()
    {
        QTest::addColumn<QString>("place");          // what the chosen folder holds
        QTest::addColumn<int>("answer");             // to the question whether to create the folders
        QTest::addColumn<bool>("asked");             // the question came
        QTest::addColumn<bool>("refused");           // the write-protection message came
        QTest::addColumn<bool>("taken");             // the chosen folder is the new data root
        QTest::addColumn<QStringList>("afterwards"); // the data folders under the chosen one

        // Buttons are stored as int because the data column is int. None means no answer is
        // queued, so no box is expected at all.
        const int none = int(base::Button::None);
        const int yes = int(base::Button::Yes);
        const int no = int(base::Button::No);
        const int closed = int(base::Button::Cancel);
        QTest::newRow("a server with the marker folder")
            << "marker" << none << false << false << true << QStringList{"Tallyrix", "Tallyrix/NetDir"};
        QTest::newRow("an empty folder, Yes") << "empty" << yes << true << false << true << DataFolders;
        QTest::newRow("an empty folder, No") << "empty" << no << true << false << false << QStringList{};
        QTest::newRow("an empty folder, box closed") << "empty" << closed << true << false << false << QStringList{};
        QTest::newRow("Tallyrix without NetDir, Yes") << "tallyrix" << yes << true << false << true << DataFolders;
        // The file blocks NetDir, so the error box comes and the folder is refused, leaving only
        // the Tallyrix folder that was already there.
        QTest::newRow("Tallyrix without NetDir, and a file where NetDir belongs")
            << "netdir file" << yes << true << true << false << QStringList{"Tallyrix"};
        QTest::newRow("a file where Tallyrix belongs")
            << "tallyrix file" << yes << true << true << false << QStringList{};
        // The other folders are made as far as they can be, without a message.
        QTest::newRow("a file where Knowledge belongs")
            << "knowledge file" << yes << true << false << true
            << QStringList{"Tallyrix", "Tallyrix/NetDir", "Quiz Files", "Quiz Files/rtfQuestions"};
        QTest::newRow("a read-only folder") << "read-only" << yes << true << true << false << QStringList{};
        // The kernel's process folder takes no new folder, whoever asks.
        QTest::newRow("a folder nothing can be made in") << "/proc" << yes << true << true << false << QStringList{};
    }
    void choosingTheServerFolder()
    {
        QFETCH(QString, place);
        QFETCH(int, answer);
        QFETCH(bool, asked);
        QFETCH(bool, refused);
        QFETCH(bool, taken);
        QFETCH(QStringList, afterwards);
        QTemporaryDir program;
        // The program folder has its marker, so the fallback to the previous root at the end of
        // the test is a usable root.
        QVERIFY(QDir().mkpath(program.filePath("Tallyrix/NetDir")));
        QTemporaryDir server;
        QString chosen = server.path() + "/";
        // Puts an empty file where a folder belongs, so creating that folder cannot succeed.
        auto makeFile = [&](const QString &name) {
            QFile f(chosen + name);
            QVERIFY(f.open(QIODevice::WriteOnly));
        };
        if (place == "marker") {
            QVERIFY(QDir().mkpath(chosen + "Tallyrix/NetDir"));
        } else if (place == "tallyrix") {
            QVERIFY(QDir().mkpath(chosen + "Tallyrix"));
        } else if (place == "netdir file") {
            QVERIFY(QDir().mkpath(chosen + "Tallyrix"));
            makeFile("Tallyrix/NetDir");
        } else if (place == "tallyrix file") {
            makeFile("Tallyrix");
        } else if (place == "knowledge file") {
            makeFile("Knowledge");
        } else if (place == "read-only") {
            // Takes the owner's write permission away from the folder that will be chosen.
            QFile::setPermissions(server.path(), QFile::ReadOwner | QFile::ExeOwner);
            // If the user can still write there, write permission is restored first so
            // QTemporaryDir can remove the folder, and the case is skipped.
            if (writesIntoReadOnlyFolders(server.path())) {
                QFile::setPermissions(server.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
                QSKIP("this user writes into read-only folders (root)");
            }
        } else if (place.startsWith(u'/')) {
            // A rooted path such as /proc is chosen as it is. Nothing is created there, so its
            // folders are not checked at the end.
            chosen = place + "/";
        }
        const QString previous = slashed(program.path());
        SettingsFile settings;
        loadSettings(settings, program.path(), previous);
        base::ScriptedPrompter prompter;
        // Queue order matches box order: first the answer to the create-folders question, then Ok
        // for the error box if one is expected.
        if (answer != int(base::Button::None))
            prompter.answers.enqueue(base::Button(answer));
        if (refused)
            prompter.answers.enqueue(base::Button::Ok);

        QString askedWith;
        // The lambda stands in for the folder dialog. It records the folder the dialog was opened
        // at and returns the chosen one.
        const QString root = shell::chooseServerFolder(settings, previous, [&](const QString &dataRoot) {
            askedWith = dataRoot;
            return chosen;
        });
        // Write permission is restored before any comparison, so a failed check cannot leave a
        // read-only folder that QTemporaryDir cannot delete.
        QFile::setPermissions(server.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

        QCOMPARE(askedWith, previous);
        QCOMPARE(root, taken ? chosen : previous);
        QCOMPARE(settings.line(SettingsLine::ServerFolder), root);
        QList<base::Beep> beeps;
        QStringList texts;
        // Expected beeps and texts are built in display order: the question first, then the error.
        if (asked) {
            beeps << base::Beep::Question;
            texts << base::InterfaceTexts::text(base::Text::CreateDirectories);
        }
        if (refused) {
            beeps << base::Beep::Error;
            texts << base::InterfaceTexts::text(base::Text::CannotCreateDirectory);
        }
        QCOMPARE(prompter.beeps, beeps);
        QStringList shown;
        for (const auto &box : prompter.boxes)
            shown << box.text;
        QCOMPARE(shown, texts);
        if (asked) {
            // The question must be a Yes/No confirmation, so closing it counts like No in the data
            // rows.
            QCOMPARE(prompter.boxes.first().kind, base::BoxKind::Confirmation);
            QCOMPARE(prompter.boxes.first().buttons, base::Button::Yes | base::Button::No);
        }
        if (refused)
            QCOMPARE(prompter.boxes.last().kind, base::BoxKind::Error);
        QVERIFY(prompter.unexpected.isEmpty());
        if (!place.startsWith(u'/'))
            QCOMPARE(foldersUnder(chosen), afterwards);

        // What this run chose is what the next start finds: silently, or the previous root again.
        const shell::DataRootChoice next = shell::establishDataRoot(settings, previous);
        QCOMPARE(next.dataRoot, root);
        QVERIFY(!next.connectionFailed);
    }

    void cancellingKeepsALocalRootWithoutMarker()
    {
        // After a failed connection the program folder is the data root even without its marker; a
        // dialog that gives it back leads to the question for the program folder itself.
        QTemporaryDir program;
        const QString root = slashed(program.path());
        SettingsFile settings;
        loadSettings(settings, program.path(), root);
        base::ScriptedPrompter prompter;
        // Yes answers the question to create the folders in the program folder itself.
        prompter.answers.enqueue(base::Button::Yes);
        QCOMPARE(shell::chooseServerFolder(settings, root, [](const QString &dataRoot) { return dataRoot; }), root);
        QCOMPARE(prompter.boxes.size(), 1);
        QCOMPARE(foldersUnder(root), DataFolders);
        QVERIFY(shell::holdsNetworkFolder(root));
    }

    void establishingAServer_data()
    {
        QTest::addColumn<QString>("line8"); // "test server", "silent server", or a literal address
        QTest::addColumn<bool>("used");
        QTest::addColumn<QString>("problem"); // a part of what the teacher is told
        QTest::addColumn<bool>("kept");       // line 8 still holds the address
        QTest::newRow("a server that answers") << "test server" << true << "" << true;
        // Not answering today is no reason to forget it: the next start tries it again.
        QTest::newRow("a server that does not answer")
            << "silent server" << false << "No database server is running" << true;
        QTest::newRow("an address no program can read")
            << "postgresql://teacher@school-db/" << false << "names no database" << false;
    }
    void establishingAServer()
    {
        QFETCH(QString, line8);
        QFETCH(bool, used);
        QFETCH(QString, problem);
        QFETCH(bool, kept);
        QTemporaryDir program;
        QVERIFY(QDir().mkpath(program.filePath("Tallyrix/NetDir")));
        QTemporaryDir silent;
        QString address = line8;
        // Placeholders become real addresses: the test server from enginetest, or a location whose
        // first argument is an empty temporary folder, where this row expects no server to answer.
        if (line8 == "test server")
            address = enginetest::serverAdmin().text();
        else if (line8 == "silent server")
            address = records::Location::server(silent.path(), 5432, "records", "teacher").text();
        SettingsFile settings;
        loadSettings(settings, program.path(), address);

        // The program folder carries the marker, so only the records server is in question here.
        const shell::DataRootChoice choice = shell::establishDataRoot(settings, slashed(program.path()));
        // The questionnaires stay in the program folder whatever happens to the records.
        QCOMPARE(choice.dataRoot, slashed(program.path()));
        QCOMPARE(choice.server.has_value(), used);
        if (used)
            QCOMPARE(choice.server->text(), address);
        QCOMPARE(choice.connectionFailed, !used);
        // An empty problem string is contained in any text, so the answering-server row puts no
        // condition on serverProblem.
        QVERIFY2(choice.serverProblem.contains(problem), qPrintable(choice.serverProblem));
        // Kept rows expect the address unchanged, and the others expect the program folder with
        // its slash.
        QCOMPARE(settings.line(SettingsLine::ServerFolder), kept ? address : slashed(program.path()));
    }

    void choosingTheLocation_data()
    {
        QTest::addColumn<QString>("before"); // "local", "server", "local without marker"
        QTest::addColumn<QString>("choice"); // "server", "program folder", "empty folder", "same"
        QTest::addColumn<int>("answer");     // to the question whether to create the folders
        QTest::addColumn<QString>("after");  // "local", "server", "empty folder"
        QTest::addColumn<QString>("line8");  // "program folder", "server", "empty folder"
        const int none = int(base::Button::None);
        QTest::newRow("from the local folder to a server") << "local"
                                                           << "server" << none << "server"
                                                           << "server";
        QTest::newRow("from a server back to the program folder") << "server"
                                                                  << "program folder" << none << "local"
                                                                  << "program folder";
        QTest::newRow("from a server to a new folder") << "server"
                                                       << "empty folder" << int(base::Button::Yes) << "empty folder"
                                                       << "empty folder";
        // A refused folder keeps the server, in force and in line 8.
        QTest::newRow("from a server to a folder, not made") << "server"
                                                             << "empty folder" << int(base::Button::No) << "server"
                                                             << "server";
        QTest::newRow("Cancel on a server") << "server"
                                            << "same" << none << "server"
                                            << "server";
        // The program folder has no marker here, so a cancelled choice brings the create-folders
        // question, answered Yes.
        QTest::newRow("Cancel on a local folder without its marker") << "local without marker"
                                                                     << "same" << int(base::Button::Yes) << "local"
                                                                     << "program folder";
    }
    void choosingTheLocation()
    {
        QFETCH(QString, before);
        QFETCH(QString, choice);
        QFETCH(int, answer);
        QFETCH(QString, after);
        QFETCH(QString, line8);
        QTemporaryDir program;
        // Every row except the last gives the program folder its marker.
        if (before != "local without marker")
            QVERIFY(QDir().mkpath(program.filePath("Tallyrix/NetDir")));
        // Points base::Folders at this temporary program folder before chooseDataLocation runs.
        base::Folders::setProgramFolder(program.path());
        QTemporaryDir empty;
        const records::Location server = enginetest::serverAdmin();
        const QString local = slashed(program.path());
        // The data root stays the program folder even when records are on a server; only the
        // optional server differs.
        const shell::DataLocation current{local, before == "server" ? std::optional(server) : std::nullopt};
        SettingsFile settings;
        loadSettings(settings, program.path(), before == "server" ? server.text() : local);
        base::ScriptedPrompter prompter;
        if (answer != int(base::Button::None))
            prompter.answers.enqueue(base::Button(answer));

        const shell::DataLocation result =
            shell::chooseDataLocation(settings, current, [&](const shell::DataLocation &) {
                if (choice == "server")
                    return shell::DataLocation{local, server};
                if (choice == "program folder")
                    return shell::DataLocation{local, std::nullopt};
                if (choice == "empty folder")
                    return shell::DataLocation{slashed(empty.path()), std::nullopt};
                return current;
            });
        const shell::DataLocation expected = after == "server"         ? shell::DataLocation{local, server}
                                             : after == "empty folder" ? shell::DataLocation{slashed(empty.path()), {}}
                                                                       : shell::DataLocation{local, std::nullopt};
        QCOMPARE(result.dataRoot, expected.dataRoot);
        // Only whether a server is set is compared, not which one.
        QCOMPARE(result.server.has_value(), expected.server.has_value());
        QCOMPARE(settings.line(SettingsLine::ServerFolder), line8 == "server"         ? server.text()
                                                            : line8 == "empty folder" ? slashed(empty.path())
                                                                                      : local);
        // One box is expected exactly when an answer was queued, namely the question to create
        // folders.
        QCOMPARE(prompter.boxes.size(), answer == int(base::Button::None) ? 0 : 1);
        QVERIFY(prompter.unexpected.isEmpty());
    }

    void lockProbe_data()
    {
        QTest::addColumn<QString>("place");
        QTest::addColumn<bool>("takesLocks");
        QTest::newRow("a local folder") << "folder" << true;
        QTest::newRow("a missing folder") << "missing" << false;
        QTest::newRow("a file") << "file" << false;
        QTest::newRow("a read-only folder") << "read-only" << false;
        QTest::newRow("a folder nothing can be made in") << "/proc" << false;
    }
    void lockProbe()
    {
        // A folder where the probe file cannot be made stands for one that refuses locks: SQLite needs
        // both, its journal beside the database and the locks on the database file, and a file system
        // without a lock service cannot be mounted in a test.
        QFETCH(QString, place);
        QFETCH(bool, takesLocks);
        QTemporaryDir dir;
        // Each row turns the temporary folder into the place being probed: a path that does not
        // exist, a file, a read-only folder or a rooted system path.
        QString folder = dir.path();
        if (place == "missing") {
            folder += "/missing";
        } else if (place == "file") {
            folder += "/file";
            QFile f(folder);
            QVERIFY(f.open(QIODevice::WriteOnly));
        } else if (place == "read-only") {
            // Restores write permission before skipping when the user can still write, so the
            // temporary directory can be removed.
            QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner);
            if (writesIntoReadOnlyFolders(folder)) {
                QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
                QSKIP("this user writes into read-only folders (root)");
            }
        } else if (place.startsWith(u'/')) {
            folder = place;
        }
        QCOMPARE(shell::takesFileLocks(folder), takesLocks);
        // Restores write permission before the final check, so the directory can be cleaned up
        // even after a read-only row.
        QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // The probe leaves nothing behind.
        if (place == "folder")
            QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{});
    }
};

// Runs the tests without a GUI application, and the moc include is needed because the Q_OBJECT
// class is defined in this source file.
QTEST_GUILESS_MAIN(TestDataRoot)
#include "test_dataroot.moc"
