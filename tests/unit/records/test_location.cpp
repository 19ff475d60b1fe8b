#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include "base/core/Folders.h"
#include "base/core/UserSettings.h"
#include "records/core/Location.h"

using examora::records::Location;

class TestLocation : public QObject
{
    Q_OBJECT

private:
    // Lives as long as the test object, so the per-user settings folder exists for every test;
    // removing it earlier would leave XDG_CONFIG_HOME pointing at nothing.
    QTemporaryDir m_config;

private slots:
    void initTestCase()
    {
        // The per-user settings of this test, not the user's.
        qputenv("XDG_CONFIG_HOME", m_config.path().toUtf8());
        // A PGPASSWORD left by the caller would come before the stored password and change what
        // the password test reads.
        qunsetenv("PGPASSWORD");
    }
    // Runs even after a failed test, so a stored password or a server in use cannot carry over
    // into the next test.
    void cleanup()
    {
        qunsetenv("PGPASSWORD");
        QFile::remove(examora::base::userSettingsFile());
        Location::setServerInUse(std::nullopt);
    }

    void parsesAddressesAndFolders_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("server");
        QTest::addColumn<QString>("host");
        QTest::addColumn<int>("port");
        QTest::addColumn<QString>("database");
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("written"); // text() of what was read
        QTest::newRow("full address") << "postgresql://teacher@school-db:6543/records" << true << "school-db" << 6543
                                      << "records"
                                      << "teacher"
                                      << "postgresql://teacher@school-db:6543/records";
        QTest::newRow("default port") << "postgresql://teacher@school-db/records" << true << "school-db" << 5432
                                      << "records"
                                      << "teacher"
                                      << "postgresql://teacher@school-db:5432/records";
        QTest::newRow("short scheme") << "postgres://t@h:1/d" << true << "h" << 1 << "d"
                                      << "t"
                                      << "postgresql://t@h:1/d";
        // A host setting in the query (a socket folder, spaces kept) becomes host(), and text()
        // keeps it as a setting rather than moving it into the address.
        QTest::newRow("socket folder") << "postgresql://examora@localhost:5432/postgres?host=/tmp/pg x" << true
                                       << "/tmp/pg x" << 5432 << "postgres"
                                       << "examora"
                                       << "postgresql://examora@localhost:5432/postgres?host=/tmp/pg x";
        // A port given as a setting moves into the address part of text(): ?port=7000 becomes
        // h:7000.
        QTest::newRow("port as setting") << "postgresql://u@h/d?port=7000" << true << "h" << 7000 << "d"
                                         << "u"
                                         << "postgresql://u@h:7000/d";
        // user() is decoded from percent-encoding, while text() keeps the encoded form.
        QTest::newRow("encoded user") << "postgresql://m%C3%BCller@h:5432/d" << true << "h" << 5432 << "d"
                                      << QString::fromUtf8("müller") << "postgresql://m%C3%BCller@h:5432/d";
        // For folders only text() and path() are compared; the test returns before reading the
        // server columns.
        QTest::newRow("folder") << "/srv/school/Tallyrix" << false << "" << 5432 << ""
                                << ""
                                << "/srv/school/Tallyrix";
        // A doubled slash and a trailing slash are dropped from the path.
        QTest::newRow("folder cleaned") << "/srv/school//Tallyrix/" << false << "" << 5432 << ""
                                        << ""
                                        << "/srv/school/Tallyrix";
    }
    void parsesAddressesAndFolders()
    {
        QFETCH(QString, text);
        QFETCH(bool, server);
        QFETCH(QString, host);
        QFETCH(int, port);
        QFETCH(QString, database);
        QFETCH(QString, user);
        QFETCH(QString, written);
        QString problem;
        const auto l = Location::parse(text, &problem);
        QVERIFY2(l, qPrintable(problem));
        QCOMPARE(l->isServer(), server);
        QCOMPARE(l->text(), written);
        // Reading text() again must give the same text, so what is saved and read back does not
        // drift.
        QCOMPARE(Location::parse(l->text())->text(), written);
        if (!server) {
            QCOMPARE(l->path(), written);
            return;
        }
        QCOMPARE(l->host(), host);
        QCOMPARE(l->port(), port);
        QCOMPARE(l->database(), database);
        QCOMPARE(l->user(), user);
    }

    void refusesAddressesItCannotRead_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("problem");
        // An address without a path and one with an empty path are both refused for naming no
        // database.
        QTest::newRow("no database") << "postgresql://u@h:5432"
                                     << "names no database";
        QTest::newRow("empty database") << "postgresql://u@h:5432/"
                                        << "names no database";
        QTest::newRow("bad port setting") << "postgresql://u@h/d?port=x"
                                          << "not a port";
        // A query setting other than host or port, here sslmode, is refused, and the message names
        // it in quotes.
        QTest::newRow("unknown setting") << "postgresql://u@h/d?sslmode=require"
                                         << "\"sslmode\" is not known";
        // Text of spaces only counts as nothing given.
        QTest::newRow("nothing") << "  "
                                 << "no database folder or address";
    }
    void refusesAddressesItCannotRead()
    {
        QFETCH(QString, text);
        QFETCH(QString, problem);
        QString said;
        QVERIFY(!Location::parse(text, &said));
        QVERIFY2(said.contains(problem), qPrintable(said));
    }

    void passwordNeverInTheTextAndComesFromEnvironmentOrUserSettings()
    {
        // In the address itself: used, never written back.
        auto l = Location::parse(QStringLiteral("postgresql://u:secret@h:5432/d"));
        QCOMPARE(l->password(), QStringLiteral("secret"));
        QVERIFY(!l->text().contains(QStringLiteral("secret")));

        // The per-user settings, kept per address, outside the program folder's settings.
        const Location server = *Location::parse(QStringLiteral("postgresql://u@h:5432/d"));
        // Without PGPASSWORD and without a stored password, password() is empty.
        QCOMPARE(server.password(), QString());
        // Nothing to keep, and no file yet: that is no failure (OK in the network dialog warned of one).
        QVERIFY(!QFile::exists(examora::base::userSettingsFile()));
        // Storing an empty password before the settings file exists succeeds without creating a
        // failure.
        QVERIFY(Location::storePassword(server, QString()));
        QVERIFY(Location::storePassword(server, QStringLiteral("kept")));
        QVERIFY(examora::base::userSettingsFile().startsWith(m_config.path()));
        // Nobody but its owner reads the file that holds a password.
        QCOMPARE(QFile::permissions(examora::base::userSettingsFile()) &
                     (QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther |
                      QFileDevice::WriteOther | QFileDevice::ReadOwner | QFileDevice::WriteOwner),
                 QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        QCOMPARE(Location::parse(QStringLiteral("postgresql://u@h:5432/d"))->password(), QStringLiteral("kept"));
        // Passwords are kept per address: the same user and host with another database finds none.
        QCOMPARE(Location::parse(QStringLiteral("postgresql://u@h:5432/other"))->password(), QString());

        // PGPASSWORD comes first.
        qputenv("PGPASSWORD", "from-environment");
        QCOMPARE(Location::parse(QStringLiteral("postgresql://u@h:5432/d"))->password(),
                 QStringLiteral("from-environment"));
        qunsetenv("PGPASSWORD");

        // Storing an empty password removes the stored one, so the next read finds nothing.
        QVERIFY(Location::storePassword(server, QString()));
        QCOMPARE(Location::parse(QStringLiteral("postgresql://u@h:5432/d"))->password(), QString());
    }

    void serverInUseTakesTheDataRootsFolderOnly()
    {
        QTemporaryDir root;
        // databaseFolder() is derived from the data root; the trailing slash must not change which
        // folder counts as own.
        examora::base::Folders::setDataRoot(root.path() + u'/');
        const QString own = examora::base::Folders::databaseFolder();
        const QString foreign = root.path() + QStringLiteral("/elsewhere/Tallyrix");
        QCOMPARE(Location::forFolder(own), Location::folder(own));

        const Location server = *Location::parse(QStringLiteral("postgresql://u@h:5432/d"));
        Location::setServerInUse(server);
        QCOMPARE(Location::forFolder(own), server);
        // The own folder with a trailing slash still maps to the server.
        QCOMPARE(Location::forFolder(own + u'/'), server);
        // Another installation's records, opened by hand, stay where they are.
        QCOMPARE(Location::forFolder(foreign), Location::folder(foreign));

        Location::setServerInUse(std::nullopt);
        QCOMPARE(Location::forFolder(own), Location::folder(own));
    }
};

QTEST_GUILESS_MAIN(TestLocation)
#include "test_location.moc"
