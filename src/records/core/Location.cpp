#include "Location.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QUrl>
#include <QUrlQuery>

#include "base/core/Folders.h"
#include "base/core/UserSettings.h"

namespace examora::records {

namespace {

// Function-local static: one slot per process, created on first use.
std::optional<Location> &serverSlot()
{
    static std::optional<Location> server;
    return server;
}

QString settingsKey(const Location &server)
{
    // The address names the password; '/' would split the key into groups.
    return QStringLiteral("DatabasePasswords/") + QString::fromLatin1(QUrl::toPercentEncoding(server.text()));
}

} // namespace

Location Location::folder(const QString &path)
{
    Location l;
    l.m_kind = Kind::Folder;
    // Cleaning makes "a/b/../c/" and "a/c" the same path, which the comparison in forFolder relies
    // on.
    l.m_path = QDir::cleanPath(path);
    return l;
}

Location Location::server(const QString &host, int port, const QString &database, const QString &user,
                          const QString &password)
{
    Location l;
    l.m_kind = Kind::Server;
    l.m_host = host;
    l.m_port = port;
    l.m_database = database;
    l.m_user = user;
    l.m_password = password;
    return l;
}

bool Location::isAddress(const QString &text)
{
    return text.startsWith(QLatin1String("postgresql://"), Qt::CaseInsensitive) ||
           text.startsWith(QLatin1String("postgres://"), Qt::CaseInsensitive);
}

std::optional<Location> Location::parse(const QString &text, QString *problem)
{
    auto refuse = [&](const QString &why) -> std::optional<Location> {
        if (problem)
            *problem = why;
        return std::nullopt;
    };
    // Text that is not an address is taken as the folder itself, only cleaned; ofRecords adds the
    // database subfolder instead.
    if (!isAddress(text)) {
        if (text.trimmed().isEmpty())
            return refuse(QStringLiteral("no database folder or address given"));
        return folder(text);
    }
    const QUrl url(text, QUrl::TolerantMode);
    if (!url.isValid())
        return refuse(QStringLiteral("not a database address: %1 (%2)").arg(text, url.errorString()));
    // The path must be exactly one segment: "/exams" gives the database "exams", while "/" or
    // "/a/b" is refused.
    QString database = url.path(QUrl::FullyDecoded);
    if (database.startsWith(u'/'))
        database.remove(0, 1);
    if (database.isEmpty() || database.contains(u'/'))
        return refuse(QStringLiteral("the address names no database: %1").arg(text));
    QString host = url.host(QUrl::FullyDecoded);
    int port = url.port(DefaultPort);
    const QUrlQuery query(url);
    // The host and port query items override the authority, and any other key is refused rather
    // than ignored. A host value starting with '/' is a socket folder, the form text() writes.
    for (const auto &[key, value] : query.queryItems(QUrl::FullyDecoded)) {
        if (key == QLatin1String("host")) {
            host = value;
        } else if (key == QLatin1String("port")) {
            bool ok = false;
            port = value.toInt(&ok);
            if (!ok || port <= 0 || port > 65535)
                return refuse(QStringLiteral("not a port: %1").arg(value));
        } else {
            return refuse(QStringLiteral("the address setting \"%1\" is not known").arg(key));
        }
    }
    // Fallbacks when the address leaves them out: localhost, then PGUSER, then USER.
    if (host.isEmpty())
        host = QStringLiteral("localhost");
    QString user = url.userName(QUrl::FullyDecoded);
    if (user.isEmpty())
        user = qEnvironmentVariable("PGUSER", qEnvironmentVariable("USER"));
    Location l = server(host, port, database, user);
    l.m_password = url.password(QUrl::FullyDecoded);
    // A password in the address wins; otherwise passwordFor tries PGPASSWORD, then the stored one.
    // Its key comes from text(), which never includes a password.
    if (l.m_password.isEmpty())
        l.m_password = passwordFor(l);
    return l;
}

std::optional<Location> Location::ofRecords(const QString &text, QString *problem)
{
    const QString trimmed = text.trimmed();
    if (isAddress(trimmed))
        return parse(trimmed, problem);
    if (trimmed.isEmpty()) {
        if (problem)
            *problem = QStringLiteral("no database folder or address given");
        return std::nullopt;
    }
    return folder(databaseFolderOf(trimmed));
}

QString Location::databaseFolderOf(const QString &folder)
{
    const QString path = QDir::cleanPath(QDir::fromNativeSeparators(folder));
    // A path whose last part already is the database folder name (in any case) is kept; otherwise
    // the name is appended.
    if (QFileInfo(path).fileName().compare(QLatin1String("Tallyrix"), Qt::CaseInsensitive) == 0)
        return path;
    return base::Folders::withSlash(path) + QStringLiteral("Tallyrix");
}

Location Location::withDatabase(const QString &database) const
{
    Location l = *this;
    l.m_database = database;
    return l;
}

QString Location::text() const
{
    if (m_kind == Kind::Folder)
        return QDir::toNativeSeparators(m_path);
    QUrl url;
    url.setScheme(QStringLiteral("postgresql"));
    url.setUserName(m_user);
    // A host starting with '/' is a Unix socket folder, which QUrl cannot hold as a host.
    // localhost goes in the authority instead, and parse reads the folder back from the host query
    // item.
    const bool socket = m_host.startsWith(u'/');
    url.setHost(socket ? QStringLiteral("localhost") : m_host);
    url.setPort(m_port);
    url.setPath(u'/' + m_database);
    QString address = url.toString(QUrl::FullyEncoded);
    // The socket folder stays readable: it is a path the user typed.
    if (socket)
        address += QStringLiteral("?host=") + m_host;
    return address;
}

QString Location::passwordFor(const Location &server)
{
    const QString fromEnvironment = qEnvironmentVariable("PGPASSWORD");
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;
    const QSettings settings(base::userSettingsFile(), QSettings::IniFormat);
    return settings.value(settingsKey(server)).toString();
}

bool Location::storePassword(const Location &server, const QString &password)
{
    const QString file = base::userSettingsFile();
    // A password is for its owner's eyes: the file is made private before anything is written to it
    // (a rewrite keeps the rights of the file it replaces).
    if (!password.isEmpty() && !QFileInfo::exists(file)) {
        QDir().mkpath(QFileInfo(file).absolutePath());
        QFile made(file);
        if (!made.open(QIODevice::WriteOnly) || !made.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner))
            return false;
    }
    QSettings settings(file, QSettings::IniFormat);
    if (password.isEmpty())
        settings.remove(settingsKey(server));
    else
        settings.setValue(settingsKey(server), password);
    // Writes at once, so that status() and the rights set below reflect the file on disk.
    settings.sync();
    // Nothing to forget and no file: nothing was to be kept.
    const bool private_ =
        !QFileInfo::exists(file) || QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return settings.status() == QSettings::NoError && private_;
}

void Location::setServerInUse(const std::optional<Location> &server)
{
    // A folder location clears the slot, so serverInUse returns either a server or nothing.
    serverSlot() = server && server->isServer() ? server : std::nullopt;
}

std::optional<Location> Location::serverInUse()
{
    return serverSlot();
}

Location Location::forFolder(const QString &path)
{
    const std::optional<Location> &server = serverSlot();
    // Both sides are cleaned, so a trailing slash or "..": any spelling of the default folder
    // still maps to the server.
    if (server && QDir::cleanPath(path) == QDir::cleanPath(base::Folders::databaseFolder()))
        return *server;
    return folder(path);
}

} // namespace examora::records
