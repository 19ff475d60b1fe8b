#pragma once

#include <optional>

#include <QSqlError>
#include <QString>
#include <QVariantList>

#include "Rows.h"

class QSqlQuery;

namespace examora::records {

class TrainingDb;

/**
 * One transaction of the training records, handed to the work of TrainingDb::runBooking. Every
 * statement binds its values; the first failing statement ends the booking, which is then rolled
 * back as a whole and either tried again (the database was locked) or reported.
 */
class Booking
{
public:
    enum class Failure
    {
        None,
        Busy,
        Error
    };

    /**
     * Reserves the n numbers after the counter's current value and returns the last of them
     * (the first is the result - n + 1). Never 0: on failure nothing is returned and the booking
     * ends.
     */
    std::optional<qint64> allocateId(Counter counter, qint64 n);

    /** Runs one statement with `values` bound to its "?" in order. */
    bool exec(const QString &sql, const QVariantList &values = {});
    /** The same for a statement run very many times in one booking (an import's rows): straight through
     *  SQLite's C interface where it can, which costs a fraction of Qt's binding of every value. */
    bool execMany(const QString &sql, const QVariantList &values);
    /** The same for a statement whose rows are read: the forward-only query positioned before
     *  its first row, or nullptr when it failed. Read it to the end before the next statement. */
    QSqlQuery *select(const QString &sql, const QVariantList &values = {});

    /** Ends the booking with this message, the error the call returns. Returns false for chaining. */
    bool fail(const QString &message);

    Failure failure() const { return m_failure; }
    /** Something the user should hear of although the booking succeeded (a counter repaired). */
    const QString &notice() const { return m_notice; }
    const QString &message() const { return m_message; }
    /** The server connection broke (or the server ended it): the booking's work is lost, not refused. */
    bool connectionLost() const { return m_lost; }

private:
    friend class TrainingDb;
    explicit Booking(TrainingDb &db) : m_db(db) {}
    bool noteError(const QSqlError &error);
    bool noteFailure(bool busy, const QString &message);

    TrainingDb &m_db;
    Failure m_failure = Failure::None;
    QString m_message;
    QString m_notice;
    bool m_lost = false;
};

} // namespace examora::records
