#include "DataRoot.h"

#include <QFileInfo>

#include "SettingsFile.h"
#include "base/core/Folders.h"

namespace examora::shell {

bool holdsNetworkFolder(const QString &folder)
{
    return !folder.isEmpty() && QFileInfo(base::Folders::withSlash(folder) + QStringLiteral("Tallyrix/NetDir")).isDir();
}

DataRootChoice establishDataRoot(SettingsFile &settings, const QString &programFolder)
{
    QString stored = settings.line(SettingsLine::ServerFolder);
    if (stored.isEmpty()) {
        stored = programFolder;
        settings.setLine(SettingsLine::ServerFolder, stored);
    }
    if (holdsNetworkFolder(stored))
        return DataRootChoice{base::Folders::withSlash(stored), false};
    settings.setLine(SettingsLine::ServerFolder, programFolder);
    return DataRootChoice{base::Folders::withSlash(programFolder), true};
}

} // namespace examora::shell
