#pragma once

#include <QDir>
#include <QStandardPaths>
#include <QString>

namespace examora::base {

/**
 * The per-user settings file: an INI file in the user's config folder ("Examora/user.ini"). It keeps
 * what one person keeps for themselves and the shared Examora.ini of the program folder must not hold,
 * such as a database server's password.
 */
inline QString userSettingsFile()
{
    QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    if (config.isEmpty())
        config = QDir::homePath() + QStringLiteral("/.config");
    return config + QStringLiteral("/Examora/user.ini");
}

} // namespace examora::base
