#pragma once

#include <QString>

namespace examora::shell {

class SettingsFile;

/** What establishing the data root decided. */
struct DataRootChoice
{
    QString dataRoot;              ///< ends with '/'
    bool connectionFailed = false; ///< the stored location had no "Tallyrix/NetDir": working locally
};

/**
 * Chooses the data root at the main window's first showing: the server folder of settings line 8
 * when it holds "Tallyrix/NetDir", else the program folder. An empty line 8 means the program
 * folder. When the stored location is not usable, line 8 is replaced by the program folder (so the
 * server has to be chosen again) and connectionFailed tells the caller to report it; this happens
 * also when the program folder itself lacks the marker folder.
 */
DataRootChoice establishDataRoot(SettingsFile &settings, const QString &programFolder);

/** True when folder (with or without a trailing '/') holds the marker "Tallyrix/NetDir". */
bool holdsNetworkFolder(const QString &folder);

} // namespace examora::shell
