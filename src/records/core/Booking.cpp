#include "Booking.h"

#include <algorithm>
#include <limits>

#include <QSqlQuery>

#include "DirectReader.h"
#include "Schema.h"
#include "TrainingDb.h"

namespace examora::records {

namespace {

// SQLite's primary result codes for "another connection holds the lock" (busy) and "a statement
// of this connection is in the way" (locked); extended codes keep them in the low byte.
constexpr int SqliteBusy = 5;
constexpr int SqliteLocked = 6;

// PostgreSQL's SQLSTATEs that the same booking may well pass when tried again: a serialization
// failure, a deadlock, and a lock not granted within lock_timeout (a counter row another booking holds).
bool isServerLockError(const QSqlError &error)
{
    const QString code = error.nativeErrorCode();
    return code == QLatin1String("40001") || code == QLatin1String("40P01") || code == QLatin1String("55P03");
}

// A broken connection has no SQLSTATE at all; class 08 is a connection failure, 57P01 to 57P03 a
// server that is shutting down or starting.
bool isConnectionLoss(const QSqlError &error)
{
    const QString code = error.nativeErrorCode();
    return code.isEmpty() || code.startsWith(QLatin1String("08")) || code.startsWith(QLatin1String("57P"));
}

bool isLockError(const QSqlError &error)
{
    bool ok = false;
    const int code = error.nativeErrorCode().toInt(&ok) & 0xff;
    return ok && (code == SqliteBusy || code == SqliteLocked);
}

/** The engine's own message followed by its code, as the user is to read it. */
QString engineMessage(const QSqlError &error)
{
    QString text = error.databaseText();
    if (text.isEmpty())
        text = error.driverText();
    return text + QStringLiteral(" (") + error.nativeErrorCode() + QStringLiteral("). ");
}

/** The server's message without its severity and the statement it quotes after it ("LINE 1: ..."). */
QString serverMessage(const QSqlError &error)
{
    return TrainingDb::serverText(error) + QStringLiteral(" (") + error.nativeErrorCode() + QStringLiteral("). ");
}

} // namespace

std::optional<qint64> Booking::allocateId(Counter counter, qint64 n)
{
    const QString table = Schema::tableName(counter);
    const QString field = Schema::fieldName(counter);
    if (n < 1) {
        fail(QStringLiteral("%1: cannot reserve %2 numbers. ").arg(table).arg(n));
        return std::nullopt;
    }
    // The table and field names are ours; only values are bound. On the server the counter row stays
    // locked to this booking until it ends: nobody reads the same value meanwhile, and a booking that
    // fails gives nothing away.
    QSqlQuery *q = select(QStringLiteral("SELECT %1 FROM %2%3")
                              .arg(field, table, m_db.isServer() ? QStringLiteral(" FOR UPDATE") : QString()));
    if (!q)
        return std::nullopt;
    QList<QVariant> values;
    while (q->next())
        values.append(q->value(0));
    if (q->lastError().isValid()) {
        noteError(q->lastError());
        return std::nullopt;
    }
    q->finish();
    if (values.size() != 1) {
        fail(QStringLiteral("%1 holds %2 rows instead of one. ").arg(table).arg(values.size()));
        return std::nullopt;
    }
    bool readable = false;
    const qint64 current = values.first().toLongLong(&readable);

    // A damaged or restored counter must never hand out a number that is already in use: the
    // numbers go on after the larger of the counter and the highest number in its table.
    const QString numbered = Schema::numberedTableName(counter);
    q = select(QStringLiteral("SELECT MAX(%1) FROM %2").arg(Schema::numberedFieldName(counter), numbered));
    if (!q)
        return std::nullopt;
    const qint64 highest = q->next() ? q->value(0).toLongLong() : 0;
    if (q->lastError().isValid()) {
        noteError(q->lastError());
        return std::nullopt;
    }
    q->finish();

    qint64 base = std::max<qint64>(highest, 0);
    if (!readable || current < highest) {
        // A booking may repair several counters (a new exercise takes two): each repair is said.
        m_notice +=
            QStringLiteral("The counter %1 held %2, below the highest number in %3: the numbers go on after %4. ")
                .arg(table,
                     readable ? QString::number(current) : QStringLiteral("\"%1\"").arg(values.first().toString()),
                     numbered)
                .arg(highest);
    } else {
        base = current;
    }
    if (base > std::numeric_limits<qint64>::max() - n) {
        fail(QStringLiteral("%1 holds %2, which cannot be counted on. ").arg(table).arg(base));
        return std::nullopt;
    }
    const qint64 last = base + n;
    if (!exec(QStringLiteral("UPDATE %1 SET %2 = ?").arg(table, field), {last}))
        return std::nullopt;
    return last;
}

bool Booking::exec(const QString &sql, const QVariantList &values)
{
    QSqlQuery *q = select(sql, values);
    if (!q)
        return false;
    q->finish();
    return true;
}

bool Booking::execMany(const QString &sql, const QVariantList &values)
{
    if (m_failure != Failure::None)
        return false;
    if (m_db.m_direct) {
        const DirectReader::Outcome outcome = m_db.m_direct->read(sql, values, [](const RowReader &) {});
        return outcome.ok || noteFailure(outcome.busy, outcome.message);
    }
    return exec(sql, values);
}

QSqlQuery *Booking::select(const QString &sql, const QVariantList &values)
{
    if (m_failure != Failure::None)
        return nullptr;
    // The server prepares only reads and row changes: a statement without values runs as its text.
    const bool plain = m_db.isServer() && values.isEmpty();
    QSqlError error;
    QSqlQuery *q = plain ? m_db.plainStatement(sql) : m_db.statement(sql, error);
    if (!q) {
        noteError(error);
        return nullptr;
    }
    for (int i = 0; i < values.size(); ++i)
        q->bindValue(i, values.at(i));
    if (!(plain ? q->exec(m_db.forEngine(sql)) : q->exec())) {
        noteError(q->lastError());
        return nullptr;
    }
    return q;
}

bool Booking::fail(const QString &message)
{
    if (m_failure == Failure::None) {
        m_failure = Failure::Error;
        m_message = message;
    }
    return false;
}

bool Booking::noteError(const QSqlError &error)
{
    if (!m_db.isServer())
        return noteFailure(isLockError(error), engineMessage(error));
    if (m_failure == Failure::None && isConnectionLoss(error)) {
        m_lost = true;
        return noteFailure(false, TrainingDb::serverText(error));
    }
    return noteFailure(isServerLockError(error), serverMessage(error));
}

bool Booking::noteFailure(bool busy, const QString &message)
{
    if (m_failure == Failure::None) {
        m_failure = busy ? Failure::Busy : Failure::Error;
        m_message = message;
    }
    return false;
}

} // namespace examora::records
