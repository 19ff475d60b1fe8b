#pragma once

#include <functional>
#include <optional>

#include <QString>

#include "records/core/Location.h"
#include "records/core/ServerCheck.h"

namespace examora::shell {

class SettingsFile;

/**
 * Where this workstation keeps its training records: the "Tallyrix" folder of the data root, or a
 * database server. With a server, the data root is the program folder (the questionnaires and the
 * knowledge base stay there) and only the records live on the server.
 */
struct DataLocation
{
    QString dataRoot; ///< ends with '/'
    std::optional<records::Location> server;

    bool operator==(const DataLocation &) const = default;
};

/** What establishing the data root decided. */
struct DataRootChoice
{
    QString dataRoot;              ///< ends with '/'
    bool connectionFailed = false; ///< the stored location could not be used: working locally
    /** The server of line 8 when it answered; the records live there. */
    std::optional<records::Location> server;
    /** Why the stored server could not be used, in the teacher's words (empty for a folder). */
    QString serverProblem;

    DataLocation location() const { return DataLocation{dataRoot, server}; }
};

/**
 * Chooses the data root at the main window's first showing: the server folder of settings line 8
 * when it holds "Tallyrix/NetDir", else the program folder. An empty line 8 means the program
 * folder. When the stored location is not usable, line 8 is replaced by the program folder (so the
 * server has to be chosen again) and connectionFailed tells the caller to report it. A program folder
 * that lacks the marker (a new one, or one emptied by hand) gets the data folders made quietly; only
 * when they cannot be made is that reported the same way.
 *
 * Line 8 may also hold a database server's address: it is tried (records::checkServer) and
 * used when it answers. A server that does not answer today is not forgotten: line 8 keeps its
 * address for the next start, and the program works on the local records until then.
 */
DataRootChoice establishDataRoot(SettingsFile &settings, const QString &programFolder);

/** True when folder (with or without a trailing '/') holds the marker "Tallyrix/NetDir". */
bool holdsNetworkFolder(const QString &folder);

/**
 * Asks for a server folder: called with the data root in force, it returns the folder chosen, or that
 * data root again when the user cancels or names no folder. The network dialog does it in the program.
 */
using ServerFolderQuestion = std::function<QString(const QString &dataRoot)>;

/**
 * The "Network settings" command without its window: asks `ask` for a folder and returns the data root
 * to use from now on (ending with '/'). A folder that holds "Tallyrix/NetDir" is taken at once. Any
 * other folder gets the question whether to create the program's folders there ("Tallyrix",
 * "Knowledge", "Tallyrix/NetDir", "Quiz Files", "Quiz Files/rtfQuestions"); No, or a folder where they
 * cannot be made (said with the write-protection message), keeps the data root stored in line 8.
 * Line 8 takes a new data root in memory only: it reaches the file when the program stores its
 * settings, so a program killed before that starts with the previous one. Questions and messages go
 * through the process-wide Prompter.
 */
QString chooseServerFolder(SettingsFile &settings, const QString &dataRoot, const ServerFolderQuestion &ask);

/** Asks where the records shall live: the network dialog in the program. Returns current on Cancel. */
using LocationQuestion = std::function<DataLocation(const DataLocation &current)>;

/**
 * The "Network settings" command with the server choice: a folder goes the way of chooseServerFolder
 * (and a refused folder keeps the current location, server or not); a server becomes the place of the
 * records with the program folder as data root, its address (never its password) in line 8.
 */
DataLocation chooseDataLocation(SettingsFile &settings, const DataLocation &current, const LocationQuestion &ask);

/**
 * Creates the program's folders under root in their order. Returns false, having made nothing more,
 * when "Tallyrix" cannot be made, or when it was there already without "NetDir" and "NetDir" cannot
 * be made; the folders after "Tallyrix" are otherwise made as far as they can be.
 */
bool createDataFolders(const QString &root);

/**
 * True when files in folder can be locked the way SQLite locks its database: a probe file is created
 * there, locked and unlocked with POSIX record locks, and deleted. False when the folder does not
 * take the probe at all (missing, read-only) or refuses the lock (a network file system without a
 * lock service), so training records shared through it would not be safe.
 */
bool takesFileLocks(const QString &folder);

} // namespace examora::shell
