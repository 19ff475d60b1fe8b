#pragma once

#include <atomic>
#include <memory>

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

#include "TestPaths.h"
#include "common/SqlConnection.h"
#include "records/core/Location.h"

/**
 * The two engines the records tests run on: SQLite in a folder and the throw-away PostgreSQL server of
 * the test run (scripts/pg-server.sh, started by ctest's fixture and named in EXAMORA_TEST_PG_URL; a
 * test started by hand starts one of its own). Each test gets a database of its own on the server,
 * dropped at its end, so tests stay independent and run side by side.
 */
namespace enginetest {

using examora::records::Location;

inline const QString PgScript = QStringLiteral(EXAMORA_SOURCE_DIR "/scripts/pg-server.sh");

/** Runs scripts/pg-server.sh; its output, or a failure with what it said. */
inline bool pgServer(const QStringList &args, QString *output = nullptr)
{
    QProcess p;
    p.start(QStringLiteral("bash"), QStringList{PgScript} + args);
    const bool ended = p.waitForFinished(120000);
    const QString out = QString::fromUtf8(p.readAllStandardOutput()).trimmed();
    if (output)
        *output = out;
    if (!ended || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        qWarning().noquote() << "pg-server.sh" << args.join(u' ') << "failed:" << p.readAllStandardError();
        return false;
    }
    return true;
}

/** A server started by a test for itself, in a folder of its own (the socket and the cluster). */
class OwnServer
{
public:
    OwnServer()
    {
        // The server runs as another user when the tests run as root: the folder must be open to it.
        QFile::setPermissions(m_dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                                QFileDevice::ReadOther | QFileDevice::ExeOther |
                                                QFileDevice::ReadGroup | QFileDevice::ExeGroup);
        m_folder = m_dir.path() + QStringLiteral("/pg");
        m_running = pgServer({QStringLiteral("start"), m_folder});
        pgServer({QStringLiteral("url"), m_folder}, &m_url);
    }
    ~OwnServer() { stop(); }
    OwnServer(const OwnServer &) = delete;
    OwnServer &operator=(const OwnServer &) = delete;

    bool running() const { return m_running; }
    QString url() const { return m_url; }
    bool stop()
    {
        m_running = false;
        return pgServer({QStringLiteral("stop"), m_folder});
    }
    /** Starts it again on the cluster it had. */
    bool resume()
    {
        m_running = pgServer({QStringLiteral("start"), m_folder, QStringLiteral("--keep")});
        return m_running;
    }

private:
    QTemporaryDir m_dir;
    QString m_folder;
    QString m_url;
    bool m_running = false;
};

/** The test run's server: the fixture's, else one of this process's own. */
inline Location serverAdmin()
{
    static std::unique_ptr<OwnServer> own;
    QString url = qEnvironmentVariable("EXAMORA_TEST_PG_URL");
    if (url.isEmpty()) {
        if (!own)
            own = std::make_unique<OwnServer>();
        url = own->url();
    }
    const auto location = Location::parse(url);
    return location.value_or(
        Location::server(QStringLiteral("localhost"), 5432, QStringLiteral("postgres"), QStringLiteral("examora")));
}

/** A connection of the test's own: another program's view of the same records, in a folder or on a server. */
class Connection : public SqlConnection
{
public:
    explicit Connection(const Location &where)
        : SqlConnection(Driver{where.isServer() ? QStringLiteral("QPSQL") : QStringLiteral("QSQLITE")})
    {
        if (!where.isServer()) {
            openFile(where.path() + QStringLiteral("/Tallyrix.sqlite"));
            return;
        }
        QSqlDatabase &db = database();
        db.setHostName(where.host());
        db.setPort(where.port());
        db.setDatabaseName(where.database());
        db.setUserName(where.user());
        db.setPassword(where.password());
        if (!db.open())
            qWarning() << "cannot connect:" << db.lastError().text();
        exec(QStringLiteral("SET client_min_messages = warning"));
    }
};

/** A database of its own on the test run's server, made empty and dropped at the end. */
class ServerDatabase
{
public:
    ServerDatabase() : ServerDatabase(serverAdmin()) {}
    explicit ServerDatabase(const Location &admin)
        : m_admin(admin),
          m_name(QStringLiteral("examora_test_%1_%2").arg(QCoreApplication::applicationPid()).arg(++count()))
    {
        Connection c(m_admin);
        // Sorted as a school's server in an English locale sorts, not byte by byte as the test server's
        // own "C": the records must not depend on it.
        m_created = c.exec(
            QStringLiteral("CREATE DATABASE %1 TEMPLATE template0 LOCALE_PROVIDER icu ICU_LOCALE 'en-US' LOCALE 'C'")
                .arg(m_name));
    }
    ~ServerDatabase() { drop(); }
    ServerDatabase(const ServerDatabase &) = delete;
    ServerDatabase &operator=(const ServerDatabase &) = delete;

    bool created() const { return m_created; }
    Location location() const { return m_admin.withDatabase(m_name); }
    /** Drops it, ending every connection still on it. */
    void drop()
    {
        if (!m_created)
            return;
        Connection c(m_admin);
        c.exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(m_name));
        m_created = false;
    }

private:
    static int &count()
    {
        static int c = 0;
        return c;
    }
    Location m_admin;
    QString m_name;
    bool m_created = false;
};

/** The names of the engines, the "engine" column of a test's data. */
inline const QStringList Engines{QStringLiteral("sqlite"), QStringLiteral("postgresql")};

/** Adds the column "engine" and one row per engine; for tests without data of their own. */
inline void addEngines()
{
    QTest::addColumn<QString>("engine");
    for (const QString &engine : Engines)
        QTest::newRow(qPrintable(engine)) << engine;
}

/** Where one test's records are: a database folder below `dir`, or a database of its own on the server. */
class TestRecords
{
public:
    TestRecords(const QString &engine, const QString &folder)
    {
        if (engine == QLatin1String("postgresql")) {
            m_server = std::make_unique<ServerDatabase>();
            m_location = m_server->location();
        } else {
            m_location = Location::folder(folder);
        }
    }
    bool ready() const { return !m_server || m_server->created(); }
    bool isServer() const { return m_location.isServer(); }
    const Location &location() const { return m_location; }
    ServerDatabase *server() const { return m_server.get(); }

private:
    std::unique_ptr<ServerDatabase> m_server;
    Location m_location;
};

} // namespace enginetest
