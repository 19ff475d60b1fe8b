#pragma once

#include <QString>

#include "Location.h"

namespace examora::records {

/** What trying a database server found, said for a teacher rather than for an administrator. */
struct ServerCheck
{
    enum class Outcome
    {
        Ready,           ///< connected; the records are there, or the user may create them
        UnknownHost,     ///< the host name does not resolve
        NotListening,    ///< nothing accepts connections at that host and port (or socket)
        NoAnswer,        ///< the host did not answer in time (switched off, or a firewall)
        PasswordMissing, ///< the server wants a password and none was given
        PasswordRefused, ///< user name or password wrong
        UnknownUser,     ///< the server has no such user
        NoDatabase,      ///< the server has no such database
        NotAllowed,      ///< the server's access rules turn this computer or user away
        Busy,            ///< the server is full or starting up
        NoRights,        ///< connected, but the user may not create or write the tables
        NoDriver,        ///< this computer lacks Qt's PostgreSQL driver
        Other,           ///< anything else: the server's own words follow ours
    };

    Outcome outcome = Outcome::Other;
    /** One or two sentences in the interface language: what happened and what to do about it. */
    QString text;
    /** Ready only: the exercises stored there, or -1 when the tables are still to be made. */
    qint64 exercises = -1;

    bool ok() const { return outcome == Outcome::Ready; }
};

/**
 * Connects to the server (within a few seconds), looks whether the training records are there and
 * whether this user may make or write them, and disconnects. Changes nothing on the server.
 */
ServerCheck checkServer(const Location &server, int timeoutSeconds = 5);

/** Where records on a server are, as the teacher reads it: "Records: database "x" on the server y". */
QString recordsOnServerText(const Location &server);
/** A place of records as the teacher reads it: a folder's path, or "database "x" on the server y". */
QString placeText(const Location &where);

/** The teacher's words for a failed connection, from the driver's message (which may span lines). */
ServerCheck explainConnectionFailure(const Location &server, const QString &driverMessage);

} // namespace examora::records
