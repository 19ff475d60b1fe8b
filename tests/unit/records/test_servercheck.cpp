/*
 * Checks records::checkServer and records::explainConnectionFailure. Both take a database location
 * and return a ServerCheck: an outcome, an exercise count and the text the teacher reads. Ready
 * servers come from enginetest::ServerDatabase, and some are given tables and exercises through
 * TrainingDb first. Unusable ones come from changing one part of the location, or from login roles
 * that lack rights. Failures the local test server cannot produce are checked by handing libpq's
 * message texts straight to explainConnectionFailure. All texts are compared in English;
 * germanWords switches to German for its one call only.
 */
#include <QTemporaryDir>
#include <QTest>

#include "RecordsEngines.h"
#include "base/core/InterfaceTexts.h"
#include "records/core/ServerCheck.h"
#include "records/core/TrainingDb.h"

using namespace examora;
using records::Location;
using records::ServerCheck;
using Outcome = records::ServerCheck::Outcome;

/** Trying a database server before the records are put there, and what the teacher is told. */
class TestServerCheck : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Runs once before all tests. The expected phrases are English, so the English texts are
        // applied here. libpq reads PGPASSWORD from the environment; unsetting it keeps a password
        // set outside the run from reaching these connections.
        base::InterfaceTexts::applyEnglish();
        qunsetenv("PGPASSWORD");
    }

    void readyServers_data()
    {
        QTest::addColumn<int>("exercises"); // -1: no tables yet
        QTest::addColumn<QString>("said");
        // The rows cover each form of the count in the text: no tables at all, zero, the wording
        // for one, and a number for more.
        QTest::newRow("empty database") << -1 << "holds no training records yet";
        QTest::newRow("tables without exercises") << 0 << "holds 0 exercises";
        QTest::newRow("one exercise") << 1 << "holds one exercise";
        QTest::newRow("three exercises") << 3 << "holds 3 exercises";
    }
    void readyServers()
    {
        QFETCH(int, exercises);
        QFETCH(QString, said);
        enginetest::ServerDatabase database;
        QVERIFY(database.created());
        // Only for a count of 0 or more are the tables made, a learner Ann created and that many
        // exercises of two questions booked. The -1 row leaves the database exactly as
        // ServerDatabase created it.
        if (exercises >= 0) {
            records::TrainingDb db(database.location());
            QVERIFY(db.createMissingTables());
            const auto name = db.findOrCreateName(QStringLiteral("Ann"), QStringLiteral("quiz.qze"));
            QVERIFY(name);
            for (int i = 0; i < exercises; ++i)
                QVERIFY(db.newExercise(name->NameNr, {1, 2}));
        }
        const ServerCheck check = records::checkServer(database.location());
        QCOMPARE(check.outcome, Outcome::Ready);
        // The count comes back as set up, so for the untouched database checkServer reports -1
        // rather than 0.
        QCOMPARE(check.exercises, qint64(exercises));
        QVERIFY2(check.text.startsWith(QLatin1String("Connected.")) && check.text.contains(said),
                 qPrintable(check.text));
        // A check only looks: an empty database stays empty.
        enginetest::Connection look(database.location());
        // Counts the tables in the public schema. It gives 0 when nothing was created and 7 after
        // createMissingTables ran, so the check itself added none.
        QCOMPARE(look.value(QStringLiteral("SELECT count(*) FROM pg_tables WHERE schemaname = 'public'")),
                 exercises < 0 ? QStringLiteral("0") : QStringLiteral("7"));
    }

    void unusableServers_data()
    {
        QTest::addColumn<QString>("place");
        QTest::addColumn<Outcome>("outcome");
        QTest::addColumn<QString>("said"); // a part of what the teacher reads
        QTest::newRow("no such database") << "database" << Outcome::NoDatabase << "has no database \"nosuchdb\"";
        QTest::newRow("no such user") << "user" << Outcome::UnknownUser << "has no user \"nobody_here\"";
        QTest::newRow("nothing on the port") << "port" << Outcome::NotListening << "No database server is running";
        QTest::newRow("no server in the socket folder")
            << "socket" << Outcome::NotListening << "No database server is running on this computer";
        QTest::newRow("unknown host name")
            << "host" << Outcome::UnknownHost << "No computer is known by the name \"no-such-host.invalid\"";
        QTest::newRow("user who may not create the tables") << "create" << Outcome::NoRights << "may not create tables";
        QTest::newRow("user who may not write the tables")
            << "write" << Outcome::NoRights << "may not write the training records";
    }
    void unusableServers()
    {
        QFETCH(QString, place);
        QFETCH(Outcome, outcome);
        QFETCH(QString, said);
        enginetest::ServerDatabase database;
        QVERIFY(database.created());
        Location server = database.location();
        QTemporaryDir emptySocketFolder;
        // The role name carries this process's id, so test runs on one server at the same time use
        // different roles.
        const QString reader = QStringLiteral("reader_%1").arg(QCoreApplication::applicationPid());
        // Connection on the unchanged location, used to create the role and grant it rights.
        enginetest::Connection admin(database.location());
        if (place == "database")
            server = server.withDatabase(QStringLiteral("nosuchdb"));
        else if (place == "user")
            server = Location::server(server.host(), server.port(), server.database(), QStringLiteral("nobody_here"));
        else if (place == "port")
            // The test server listens on its socket only: nothing answers on the network port.
            server = Location::server(QStringLiteral("127.0.0.1"), 1, server.database(), server.user());
        else if (place == "socket")
            server = Location::server(emptySocketFolder.path(), 5432, server.database(), server.user());
        else if (place == "host")
            server = Location::server(QStringLiteral("no-such-host.invalid"), 5432, server.database(), server.user());
        // A LOGIN role with no grants. For "create" the tables don't exist yet and the role may
        // not make them. For "write" the tables are made through the owner's location first, and
        // the role gets SELECT only, so it can read but not write.
        if (place == "create" || place == "write") {
            // Dropped first so a role left by an earlier interrupted run cannot make CREATE ROLE
            // fail.
            QVERIFY(admin.exec(QStringLiteral("DROP ROLE IF EXISTS %1").arg(reader)));
            QVERIFY(admin.exec(QStringLiteral("CREATE ROLE %1 LOGIN").arg(reader)));
            if (place == "write") {
                records::TrainingDb db(database.location());
                QVERIFY(db.createMissingTables());
                QVERIFY(admin.exec(QStringLiteral("GRANT SELECT ON ALL TABLES IN SCHEMA public TO %1").arg(reader)));
            }
            server = Location::server(server.host(), server.port(), server.database(), reader);
        }
        const ServerCheck check = records::checkServer(server, 2);
        // Clean-up comes before the checks, since a failing QVERIFY returns at once and would
        // leave the role on the server. The database goes first because PostgreSQL refuses to drop
        // a role that still holds privileges on objects. The role is then dropped through the
        // server's admin location, as the test database is gone.
        if (place == "create" || place == "write") {
            database.drop();
            enginetest::Connection(enginetest::serverAdmin())
                .exec(QStringLiteral("DROP ROLE IF EXISTS %1").arg(reader));
        }
        QVERIFY2(check.text.contains(said), qPrintable(check.text));
        QCOMPARE(check.outcome, outcome);
        // Every outcome in these rows counts as not ok.
        QVERIFY(!check.ok());
    }

    void driverMessages_data()
    {
        // What libpq says for the failures the test server cannot show (it trusts every local user).
        QTest::addColumn<QString>("message");
        QTest::addColumn<Outcome>("outcome");
        QTest::addColumn<QString>("said");
        QTest::newRow("wrong password")
            << "connection to server at \"10.0.0.5\", port 5432 failed: FATAL:  password authentication failed for "
               "user \"teacher\""
            << Outcome::PasswordRefused << "the user name or the password is wrong";
        QTest::newRow("no password") << "fe_sendauth: no password supplied" << Outcome::PasswordMissing
                                     << "wants a password for the user \"teacher\"";
        QTest::newRow("turned away by the access rules")
            << "connection to server at \"10.0.0.5\", port 5432 failed: FATAL:  no pg_hba.conf entry for host "
               "\"10.0.0.9\", user \"teacher\", database \"records\", no encryption"
            << Outcome::NotAllowed << "does not let the user \"teacher\" in from this computer";
        // Both refusals give the Busy outcome with different texts: a full server is called busy,
        // and one starting up asks the teacher to try again in a minute.
        QTest::newRow("full") << "FATAL:  sorry, too many clients already" << Outcome::Busy << "is busy";
        QTest::newRow("starting") << "FATAL:  the database system is starting up" << Outcome::Busy
                                  << "Try again in a minute";
        QTest::newRow("switched off") << "connection to server at \"10.0.0.5\", port 5432 failed: timeout expired"
                                      << Outcome::NoAnswer << "10.0.0.5 does not answer";
        // Qt's word when the driver package is missing (the Debian package only recommends it).
        QTest::newRow("no driver") << "Driver not loaded" << Outcome::NoDriver << "the package libqt6sql6-psql";
        // The driver's text is passed on in the teacher's message, with the double space after
        // "FATAL:" reduced to one.
        QTest::newRow("something else") << "FATAL:  unsupported frontend protocol 9.0" << Outcome::Other
                                        << "could not be used: FATAL: unsupported frontend protocol 9.0";
    }
    void driverMessages()
    {
        QFETCH(QString, message);
        QFETCH(Outcome, outcome);
        QFETCH(QString, said);
        // A fixed location whose host and user the expected texts name. explainConnectionFailure
        // gets the message directly, so these outcomes need no running server.
        const Location server =
            Location::server(QStringLiteral("10.0.0.5"), 5432, QStringLiteral("records"), QStringLiteral("teacher"));
        const ServerCheck check = records::explainConnectionFailure(server, message);
        QCOMPARE(check.outcome, outcome);
        QVERIFY2(check.text.contains(said), qPrintable(check.text));
    }

    void germanWords()
    {
        base::InterfaceTexts::applyGerman();
        const ServerCheck check = records::explainConnectionFailure(
            Location::server(QStringLiteral("schule"), 5432, QStringLiteral("records"), QStringLiteral("teacher")),
            QStringLiteral("fe_sendauth: no password supplied"));
        // English is restored before the check. A failing QVERIFY returns at once, and restoring
        // afterwards would then leave German texts for the tests that follow.
        base::InterfaceTexts::applyEnglish();
        QVERIFY2(check.text.startsWith(QLatin1String("Der Server verlangt ein Kennwort")), qPrintable(check.text));
    }
};

QTEST_GUILESS_MAIN(TestServerCheck)
#include "test_servercheck.moc"
