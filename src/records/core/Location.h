#pragma once

#include <optional>

#include <QString>

namespace examora::records {

/**
 * Where the training records live: a database folder ("Tallyrix", holding Tallyrix.sqlite) or a
 * PostgreSQL server's database. A server is written as "postgresql://user@host:port/db", with
 * "?host=/folder" for a Unix socket folder; the password never appears in that text: it comes from
 * PGPASSWORD, else from the per-user settings (never from Examora.ini, which the whole school reads).
 */
class Location
{
public:
    enum class Kind
    {
        Folder,
        Server
    };

    static constexpr int DefaultPort = 5432;

    /** A database folder. */
    static Location folder(const QString &path);
    /** A server's database; host may be a socket folder (it starts with '/'). */
    static Location server(const QString &host, int port, const QString &database, const QString &user,
                           const QString &password = {});

    /** Whether text is a server address rather than a folder ("postgresql://" or "postgres://"). */
    static bool isAddress(const QString &text);
    /**
     * A server address, or a folder for any other text. An address that cannot be read gives nothing and
     * says why in `problem`. The password is taken as passwordFor() says, unless the address holds one.
     */
    static std::optional<Location> parse(const QString &text, QString *problem = nullptr);
    /**
     * Where the records named by what a user typed are: a server address, or a data folder whose
     * "Tallyrix" holds them (the "Tallyrix" folder itself is taken as well). Nothing for an empty text
     * or an address that cannot be read, with the reason in `problem`.
     */
    static std::optional<Location> ofRecords(const QString &text, QString *problem = nullptr);
    /** The database folder of a data folder: folder + "Tallyrix", or folder itself when it is one. */
    static QString databaseFolderOf(const QString &folder);

    Kind kind() const { return m_kind; }
    bool isServer() const { return m_kind == Kind::Server; }
    /** The database folder (Folder only). */
    const QString &path() const { return m_path; }
    const QString &host() const { return m_host; }
    int port() const { return m_port; }
    const QString &database() const { return m_database; }
    const QString &user() const { return m_user; }
    const QString &password() const { return m_password; }
    void setPassword(const QString &password) { m_password = password; }
    /** The same server with another database (the administrative connection of tests and copies). */
    Location withDatabase(const QString &database) const;

    /** The folder, or the address without the password: what the user types and reads. */
    QString text() const;

    /** PGPASSWORD when set, else the password kept in the per-user settings for this address, else empty. */
    static QString passwordFor(const Location &server);
    /** Keeps (or with an empty password forgets) the password for this address in the per-user settings. */
    static bool storePassword(const Location &server, const QString &password);

    /**
     * The server this program keeps its records on instead of the data root's database folder, or none
     * (the folder, the default). While one is set, every TrainingDb made for the data root's database
     * folder (base::Folders::databaseFolder()) works on that server: the windows and the quiz engine open
     * "the records" without knowing where they are.
     */
    static void setServerInUse(const std::optional<Location> &server);
    static std::optional<Location> serverInUse();
    /** Where the records of a database folder are: the server in use for the data root's folder, else the folder. */
    static Location forFolder(const QString &folder);

    bool operator==(const Location &other) const = default;

private:
    Kind m_kind = Kind::Folder;
    QString m_path;
    QString m_host;
    int m_port = DefaultPort;
    QString m_database;
    QString m_user;
    QString m_password;
};

} // namespace examora::records
