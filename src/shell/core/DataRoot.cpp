#include "DataRoot.h"

#include <fcntl.h>
#include <unistd.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>

#include "SettingsFile.h"
#include "base/core/Folders.h"
#include "base/core/InterfaceTexts.h"
#include "base/core/Prompter.h"

namespace examora::shell {

// The database engine that the folder layout was made for also needed a network control folder and,
// on a program started from a network drive, a private folder free of its lock file "Pdoxusrs.lck".
// SQLite has neither: it locks the database file itself, and every workstation that opens the file
// in the shared folder takes part. So only the layout stays, with "Tallyrix/NetDir" as the marker of a
// usable data root.

bool holdsNetworkFolder(const QString &folder)
{
    return !folder.isEmpty() && QFileInfo(base::Folders::withSlash(folder) + QStringLiteral("Tallyrix/NetDir")).isDir();
}

DataRootChoice establishDataRoot(SettingsFile &settings, const QString &programFolder)
{
    QString stored = settings.line(SettingsLine::ServerFolder);
    if (records::Location::isAddress(stored)) {
        const QString local = base::Folders::withSlash(programFolder);
        QString problem;
        const std::optional<records::Location> server = records::Location::parse(stored, &problem);
        if (!server) {
            // An address no program could read is as unusable as a folder without its marker.
            settings.setLine(SettingsLine::ServerFolder, programFolder);
            return DataRootChoice{local, true, std::nullopt, problem};
        }
        const records::ServerCheck check = records::checkServer(*server);
        if (!check.ok())
            return DataRootChoice{local, true, std::nullopt, check.text};
        return DataRootChoice{local, false, server, {}};
    }
    if (stored.isEmpty()) {
        stored = programFolder;
        settings.setLine(SettingsLine::ServerFolder, stored);
    }
    if (holdsNetworkFolder(stored))
        return DataRootChoice{base::Folders::withSlash(stored), false};
    // The program's own folder is no server that could be out of reach: a new or emptied one gets its
    // folders, instead of a message about a server connection at every start of an installation that
    // never had a server.
    const auto same = [](const QString &a, const QString &b) {
        return QDir::cleanPath(a).compare(QDir::cleanPath(b), Qt::CaseInsensitive) == 0;
    };
    if (same(stored, programFolder) && createDataFolders(programFolder))
        return DataRootChoice{base::Folders::withSlash(programFolder), false};
    settings.setLine(SettingsLine::ServerFolder, programFolder);
    return DataRootChoice{base::Folders::withSlash(programFolder), true};
}

bool createDataFolders(const QString &root)
{
    const QString base = base::Folders::withSlash(root);
    QDir dir;
    const QString tallyrix = base + QStringLiteral("Tallyrix");
    if (!dir.mkdir(tallyrix)) {
        // A "Tallyrix" that is there already (a database copied over without its marker) is taken
        // when the marker can be added; otherwise the place is as unusable as a write-protected one.
        if (!QFileInfo(tallyrix).isDir())
            return false;
        if (!dir.mkdir(tallyrix + QStringLiteral("/NetDir")) && !holdsNetworkFolder(base))
            return false;
    }
    // Failures among these are not reported: "Tallyrix" could be made, so the place is writable and
    // whatever is missing is made by the windows that need it.
    for (const char *name : {"Knowledge", "Tallyrix/NetDir", "Quiz Files", "Quiz Files/rtfQuestions"})
        dir.mkdir(base + QString::fromLatin1(name));
    return true;
}

QString chooseServerFolder(SettingsFile &settings, const QString &dataRoot, const ServerFolderQuestion &ask)
{
    using base::InterfaceTexts;
    const QString chosen = base::Folders::withSlash(ask ? ask(dataRoot) : dataRoot);
    if (holdsNetworkFolder(chosen)) {
        settings.setLine(SettingsLine::ServerFolder, chosen);
        return chosen;
    }

    // The data root in force before: line 8 holds it since the program's start.
    const QString stored = settings.line(SettingsLine::ServerFolder);
    const QString previous = base::Folders::withSlash(stored.isEmpty() ? dataRoot : stored);
    base::Prompter &prompter = base::Prompter::instance();
    if (prompter.ask(base::Beep::Question, base::BoxKind::Confirmation,
                     InterfaceTexts::text(base::Text::CreateDirectories),
                     base::Button::Yes | base::Button::No) != base::Button::Yes)
        return previous;
    if (!createDataFolders(chosen)) {
        prompter.inform(base::Beep::Error, base::BoxKind::Error,
                        InterfaceTexts::text(base::Text::CannotCreateDirectory));
        return previous;
    }
    // The tables themselves are made when a window first needs them.
    settings.setLine(SettingsLine::ServerFolder, chosen);
    return chosen;
}

DataLocation chooseDataLocation(SettingsFile &settings, const DataLocation &current, const LocationQuestion &ask)
{
    const DataLocation chosen = ask ? ask(current) : current;
    // Nothing chosen while a server is kept in line 8 (in force, or not answering since the start):
    // the server stays for the next start.
    if (chosen == current && records::Location::isAddress(settings.line(SettingsLine::ServerFolder)))
        return current;
    if (chosen.server) {
        settings.setLine(SettingsLine::ServerFolder, chosen.server->text());
        return DataLocation{base::Folders::withSlash(base::Folders::programFolder()), chosen.server};
    }
    const QString wanted = base::Folders::withSlash(chosen.dataRoot);
    const QString before = settings.line(SettingsLine::ServerFolder);
    const QString root = chooseServerFolder(settings, current.dataRoot, [&](const QString &) { return wanted; });
    if (root == wanted)
        return DataLocation{root, std::nullopt};
    // Refused: whatever was in force stays, the server included.
    settings.setLine(SettingsLine::ServerFolder, before);
    return current;
}

bool takesFileLocks(const QString &folder)
{
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return false;
    QTemporaryFile probe(base::Folders::withSlash(folder) + QStringLiteral(".examora-lock-probe-XXXXXX"));
    if (!probe.open())
        return false;
    // The ranges SQLite locks in every database file: a write lock on its pending byte at 1 GiB and a
    // read lock on the shared range after it. A file system without a lock service refuses them
    // (ENOLCK), as it would refuse SQLite.
    constexpr off_t PendingByte = 0x40000000;
    auto setLock = [&probe](short type, off_t start, off_t length) {
        struct flock lock = {};
        lock.l_type = type;
        lock.l_whence = SEEK_SET;
        lock.l_start = start;
        lock.l_len = length;
        return ::fcntl(probe.handle(), F_SETLK, &lock) == 0;
    };
    bool locked = setLock(F_WRLCK, PendingByte, 1) && setLock(F_RDLCK, PendingByte + 2, 510);
    locked = setLock(F_UNLCK, 0, 0) && locked;
    probe.close();
    return probe.remove() && locked;
}

} // namespace examora::shell
