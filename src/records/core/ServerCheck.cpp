/*
 * Tests a PostgreSQL location for the training records and turns the result or the failure into
 * one outcome with a sentence in the interface language. checkServer opens a connection under a
 * fresh name. When the connection fails, the driver's text goes to explainConnectionFailure, which
 * matches lowercased message fragments in a fixed order. When it opens, inspect runs read-only
 * queries: whether `dat` exists, the right to create tables, the rights on each existing table,
 * and the count of exercises. placeText and recordsOnServerText describe any Location for display,
 * either as a file path or as a server database.
 */
#include "ServerCheck.h"

#include <QDir>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include "base/core/InterfaceTexts.h"

namespace examora::records {

using base::InterfaceTexts;

namespace {

// The tables a working installation has; the counters are made first, so `Dat` stands for all.
constexpr const char *RecordsTable = "dat";

// Decides both the wording of messages and placeText's form. A name such as "db1" or an address
// counts as another computer.
bool onThisComputer(const Location &server)
{
    // A socket folder means "this computer": the teacher did not type the folder.
    return server.host().startsWith(u'/');
}

/** Where the server is, with its preposition: "at db1" or "on this computer". */
QString whereText(const Location &server)
{
    // Example: the host "db1" gives "at db1" in English, since the host fills the format's %s.
    return onThisComputer(server)
               ? InterfaceTexts::byLanguage(u"on this computer", u"auf diesem Computer")
               : InterfaceTexts::format(InterfaceTexts::byLanguage(u"at %s", u"auf %s"), {server.host()});
}

// Picks the English or German text by the interface language and hands the values to
// InterfaceTexts::format for its %s placeholders.
QString said(const char16_t *english, const char16_t *german, const QStringList &values)
{
    return InterfaceTexts::format(InterfaceTexts::byLanguage(english, german), values);
}

// Only outcome and text are set; every other field of ServerCheck, `exercises` included, keeps its
// default.
ServerCheck verdict(ServerCheck::Outcome outcome, QString text)
{
    ServerCheck check;
    check.outcome = outcome;
    check.text = std::move(text);
    return check;
}

// Any failed exec or empty result goes to explainConnectionFailure with the server's text. A query
// error is therefore worded like a connection failure.
ServerCheck inspect(QSqlDatabase &db, const Location &server)
{
    using O = ServerCheck::Outcome;
    // One query object serves every statement; each exec replaces the previous result.
    QSqlQuery q(db);
    // Only reads: the check must not leave anything behind on a server the teacher merely tried.
    if (!q.exec(QStringLiteral("SELECT to_regclass('%1') IS NOT NULL, "
                               "has_schema_privilege(current_schema(), 'CREATE')")
                    .arg(QLatin1String(RecordsTable))) ||
        !q.next())
        return explainConnectionFailure(server, q.lastError().databaseText());
    // to_regclass gives NULL for a name it cannot resolve in the search path, so this is true only
    // when `dat` is visible to this user.
    const bool tablesThere = q.value(0).toBool();
    const bool mayCreate = q.value(1).toBool();
    // Without the tables the outcome turns on the create right alone: Ready when the user may
    // create them, NoRights otherwise.
    if (!tablesThere) {
        if (!mayCreate)
            return verdict(O::NoRights,
                           said(u"The user \"%s\" may not create tables in the database \"%s\". Ask the server's "
                                u"administrator to make this user the owner of the database.",
                                u"Der Benutzer \"%s\" darf in der Datenbank \"%s\" keine Tabellen anlegen. Bitten "
                                u"Sie den Administrator des Servers, diesen Benutzer zum Eigentümer der Datenbank zu "
                                u"machen.",
                                {server.user(), server.database()}));
        return verdict(O::Ready, said(u"Connected. The database \"%s\" holds no training records yet; Examora "
                                      u"makes its tables there when they are first needed.",
                                      u"Verbunden. Die Datenbank \"%s\" enthält noch keine Übungsdaten; Examora "
                                      u"legt ihre Tabellen dort an, sobald sie gebraucht werden.",
                                      {server.database()}));
    }
    // Each right on its own: with several at once the server answers whether any of them is held.
    if (!q.exec(QStringLiteral("SELECT bool_and(has_table_privilege(t, 'SELECT') AND has_table_privilege(t, 'INSERT') "
                               "AND has_table_privilege(t, 'UPDATE') AND has_table_privilege(t, 'DELETE')) "
                               "FROM unnest(ARRAY['namenid', 'datid', 'splstandid', 'namen', 'dat', 'splstand', "
                               "'wrongchoice']) AS t WHERE to_regclass(t) IS NOT NULL")) ||
        !q.next())
        return explainConnectionFailure(server, q.lastError().databaseText());
    // The WHERE drops tables not yet made, and `dat` exists at this point, so at least one row
    // reaches bool_and. A single missing right on any existing table gives NoRights.
    if (!q.value(0).toBool())
        return verdict(O::NoRights,
                       said(u"The user \"%s\" may not write the training records in the database \"%s\". Ask the "
                            u"server's administrator for the rights to read and write its tables.",
                            u"Der Benutzer \"%s\" darf die Übungsdaten in der Datenbank \"%s\" nicht schreiben. "
                            u"Bitten Sie den Administrator des Servers um das Recht, ihre Tabellen zu lesen und zu "
                            u"schreiben.",
                            {server.user(), server.database()}));
    // The only query that reads records; it counts the rows of `dat`.
    if (!q.exec(QStringLiteral("SELECT count(*) FROM %1").arg(QLatin1String(RecordsTable))) || !q.next())
        return explainConnectionFailure(server, q.lastError().databaseText());
    const qint64 exercises = q.value(0).toLongLong();
    // Only exactly 1 takes the singular text. Example: 0 gives "holds 0 exercises", and 1200 gives
    // "holds 1200 exercises".
    ServerCheck check = verdict(O::Ready, exercises == 1 ? said(u"Connected. The database \"%s\" holds one exercise.",
                                                                u"Verbunden. Die Datenbank \"%s\" enthält eine Übung.",
                                                                {server.database()})
                                                         : said(u"Connected. The database \"%s\" holds %s exercises.",
                                                                u"Verbunden. Die Datenbank \"%s\" enthält %s Übungen.",
                                                                {server.database(), QString::number(exercises)}));
    // Set only on this path; the Ready result for a database without tables leaves it at its
    // default.
    check.exercises = exercises;
    return check;
}

} // namespace

// A file location gives its path with the platform's separators. A server gives the database with
// its host, or with "this computer's server" when the host is a socket folder.
QString placeText(const Location &where)
{
    if (!where.isServer())
        return QDir::toNativeSeparators(where.path());
    return onThisComputer(where) ? said(u"database \"%s\" on this computer's server",
                                        u"Datenbank \"%s\" auf dem Server dieses Computers", {where.database()})
                                 : said(u"database \"%s\" on the server %s", u"Datenbank \"%s\" auf dem Server %s",
                                        {where.database(), where.host()});
}

// Wraps placeText, so a file location gives "Records: " followed by its path.
QString recordsOnServerText(const Location &server)
{
    return said(u"Records: %s", u"Übungsdaten: %s", {placeText(server)});
}

// Only the message is lowercased; every fragment is written in lower case, so matching ignores
// case. The first matching test wins, and text that matches none becomes Other.
ServerCheck explainConnectionFailure(const Location &server, const QString &driverMessage)
{
    using O = ServerCheck::Outcome;
    const QString m = driverMessage.toLower();
    const QString where = whereText(server);
    // As text for the NoAnswer and NotListening sentences.
    const QString port = QString::number(server.port());
    auto has = [&m](const char *part) { return m.contains(QLatin1String(part)); };

    // Qt's own, before anything reaches a server: the driver is a package of its own.
    if (has("driver not loaded"))
        return verdict(O::NoDriver, said(u"This computer lacks the part that talks to PostgreSQL servers (the "
                                         u"package libqt6sql6-psql). Ask the administrator to install it.",
                                         u"Diesem Computer fehlt der Teil, der mit PostgreSQL-Servern spricht (das "
                                         u"Paket libqt6sql6-psql). Bitten Sie den Administrator, es zu installieren.",
                                         {}));
    // libpq's messages; the server's own (FATAL) are checked first, since a refused login is
    // reported inside a "connection to server ... failed:" line as well.
    if (has("password authentication failed") || has("authentication failed for user"))
        return verdict(O::PasswordRefused,
                       said(u"The server turned the user \"%s\" away: the user name or the password is wrong.",
                            u"Der Server hat den Benutzer \"%s\" abgewiesen: Benutzername oder Kennwort ist falsch.",
                            {server.user()}));
    // Checked after the refused password, so a message naming both counts as refused.
    if (has("no password supplied") || has("password is required"))
        return verdict(O::PasswordMissing, said(u"The server wants a password for the user \"%s\". Type it in "
                                                u"the password field.",
                                                u"Der Server verlangt ein Kennwort für den Benutzer \"%s\". Geben "
                                                u"Sie es im Kennwortfeld ein.",
                                                {server.user()}));
    // Both this test and the next need "does not exist"; the quoted prefix tells them apart.
    // Example: 'role "teacher" does not exist' gives UnknownUser.
    if (has("role \"") && has("does not exist"))
        return verdict(O::UnknownUser,
                       said(u"The server has no user \"%s\". Check the user name, or ask the server's administrator "
                            u"for one.",
                            u"Der Server kennt keinen Benutzer \"%s\". Prüfen Sie den Benutzernamen, oder bitten Sie "
                            u"den Administrator des Servers um einen.",
                            {server.user()}));
    // Example: 'database "records" does not exist' gives NoDatabase.
    if (has("database \"") && has("does not exist"))
        return verdict(O::NoDatabase,
                       said(u"The server has no database \"%s\". Check its name, or ask the server's administrator to "
                            u"create it; Examora makes its tables there by itself.",
                            u"Der Server hat keine Datenbank \"%s\". Prüfen Sie den Namen, oder bitten Sie den "
                            u"Administrator des Servers, sie anzulegen; ihre Tabellen legt Examora selbst an.",
                            {server.database()}));
    // Covers a host rule that refuses the client, a missing right to connect, and a role without
    // login.
    if (has("no pg_hba.conf entry") || has("permission denied for database") || has("not permitted to log in"))
        return verdict(O::NotAllowed,
                       said(u"The server does not let the user \"%s\" in from this computer. Its administrator has "
                            u"to allow it.",
                            u"Der Server lässt den Benutzer \"%s\" von diesem Computer aus nicht zu. Sein "
                            u"Administrator muss es erlauben.",
                            {server.user()}));
    // Server states that pass with time, hence the advice to try again.
    if (has("too many clients") || has("starting up") || has("shutting down") || has("in recovery mode"))
        return verdict(O::Busy, said(u"The server %s is busy or starting up. Try again in a minute.",
                                     u"Der Server %s ist ausgelastet oder startet gerade. Versuchen Sie es in "
                                     u"einer Minute noch einmal.",
                                     {where}));
    // Failed name resolution. Only the typed host name is shown, not the port.
    if (has("could not translate host name") || has("name or service not known") ||
        has("temporary failure in name resolution"))
        return verdict(O::UnknownHost,
                       said(u"No computer is known by the name \"%s\". Check the spelling of the server's name, or "
                            u"type its address (such as 192.168.1.10).",
                            u"Kein Computer ist unter dem Namen \"%s\" bekannt. Prüfen Sie die Schreibweise des "
                            u"Servernamens, oder geben Sie seine Adresse ein (etwa 192.168.1.10).",
                            {server.host()}));
    // A socket folder is replaced by the words "This computer", so no folder path appears in the
    // sentence.
    if (has("timeout expired") || has("timed out") || has("no route to host") || has("network is unreachable"))
        return verdict(O::NoAnswer,
                       said(u"%s does not answer. The computer may be switched off, or a firewall keeps port %s "
                            u"closed.",
                            u"%s antwortet nicht. Der Computer ist vielleicht ausgeschaltet, oder eine Firewall hält "
                            u"den Port %s geschlossen.",
                            {onThisComputer(server) ? InterfaceTexts::byLanguage(u"This computer", u"Dieser Computer")
                                                    : server.host(),
                             port}));
    // A refused TCP connection and a missing socket file both mean nothing listens there. For a
    // socket host, `where` reads "on this computer".
    if (has("connection refused") || (has("socket") && has("no such file or directory")))
        return verdict(O::NotListening,
                       said(u"No database server is running %s on port %s. Check the port number, or whether the "
                            u"server is started.",
                            u"Es läuft kein Datenbankserver %s am Port %s. Prüfen Sie die Portnummer, oder ob der "
                            u"Server gestartet ist.",
                            {where, port}));

    // simplified joins a multi-line libpq message into one line and collapses runs of spaces.
    QString detail = driverMessage.simplified();
    return verdict(O::Other, said(u"The server %s could not be used: %s", u"Der Server %s ist nicht nutzbar: %s",
                                  {where, detail}));
}

// The counter gives each call's connection a name of its own, so addDatabase never replaces a
// connection of an earlier check.
ServerCheck checkServer(const Location &server, int timeoutSeconds)
{
    static int checks = 0;
    const QString name = QStringLiteral("examora-server-check-%1").arg(++checks);
    // Passes the same words Qt reports for a missing driver, so the NoDriver text comes from one
    // place.
    if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QPSQL")))
        return explainConnectionFailure(server, QStringLiteral("Driver not loaded"));
    ServerCheck result;
    {
        // The block scope ends db's life before removeDatabase; a handle still alive would keep
        // the connection in use.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
        db.setHostName(server.host());
        db.setPort(server.port());
        db.setDatabaseName(server.database());
        db.setUserName(server.user());
        db.setPassword(server.password());
        // The timeout is raised to at least 1 second. Example: 0 or -5 gives connect_timeout=1,
        // since libpq reads 0 as waiting without limit. application_name lets the server list the
        // connection under the program's name.
        db.setConnectOptions(
            QStringLiteral("connect_timeout=%1;application_name=Examora").arg(std::max(1, timeoutSeconds)));
        if (!db.open()) {
            const QSqlError error = db.lastError();
            // Prefers the server's or libpq's own text and falls back to Qt's text when that is
            // empty.
            result =
                explainConnectionFailure(server, error.databaseText().isEmpty() ? error.text() : error.databaseText());
        } else {
            result = inspect(db, server);
            // Closed as soon as the read-only checks are done; nothing was written.
            db.close();
        }
    }
    // Drops the named connection only after db has left scope.
    QSqlDatabase::removeDatabase(name);
    return result;
}

} // namespace examora::records
