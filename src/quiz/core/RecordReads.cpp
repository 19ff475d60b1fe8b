#include "RecordReads.h"

#include "records/core/TrainingDb.h"

#include <QSqlQuery>

namespace examora::quiz {

using records::StateRow;

namespace {

// The unary plus keeps the planner off the index of that field: a yes/no field (or a question
// number) is shared by a large part of the table, while `DatNr` and `NameNr` narrow the search to
// a few rows.
const QString StateColumns = QStringLiteral("SpielStandNr, DatNr, FrageNo, FrZeit, falsch, notsolved");

StateRow stateFrom(const QSqlQuery &q)
{
    return StateRow{q.value(0).toLongLong(), q.value(1).toLongLong(),      q.value(2).toLongLong(),
                    q.value(3).toLongLong(), q.value(4).toLongLong() != 0, q.value(5).toLongLong() != 0};
}

} // namespace

QString playerKey(const QString &name, const QString &id)
{
    return name + u',' + id;
}

KnownName KnownName::fromKey(const QString &key)
{
    const qsizetype comma = key.indexOf(u',');
    if (comma < 0)
        return KnownName{QString(), key};
    return KnownName{key.left(comma), key.mid(comma + 1)};
}

bool RecordReads::read(const QString &sql, const QVariantList &values,
                       const std::function<void(const QSqlQuery &)> &each, const std::function<void()> &restart)
{
    return m_db.runBooking([&](records::Booking &b) {
        // A booking is run again from the start while another program holds the database.
        restart();
        QSqlQuery *q = b.select(sql, values);
        if (!q)
            return false;
        while (q->next())
            each(*q);
        return true;
    });
}

std::optional<QList<KnownName>> RecordReads::knownNames()
{
    QList<KnownName> names;
    const bool ok = read(
        QStringLiteral("SELECT DISTINCT Name FROM Namen ORDER BY Name"), {},
        [&](const QSqlQuery &q) { names.append(KnownName::fromKey(q.value(0).toString())); }, [&] { names.clear(); });
    if (!ok)
        return std::nullopt;
    return names;
}

std::optional<qint64> RecordReads::stateCount(qint64 datNr)
{
    qint64 count = 0;
    const bool ok = read(
        QStringLiteral("SELECT COUNT(*) FROM SplStand WHERE DatNr = ?"), {datNr},
        [&](const QSqlQuery &q) { count = q.value(0).toLongLong(); }, [&] { count = 0; });
    if (!ok)
        return std::nullopt;
    return count;
}

bool RecordReads::firstState(qint64 datNr, qint64 frageNo, bool openOnly, std::optional<StateRow> &found)
{
    // A question has one row in an exercise, or a few in a repetition of everything: the lowest
    // number is chosen here, so the search runs on the index of exercise and question alone.
    const QString sql = QStringLiteral("SELECT %1 FROM SplStand WHERE DatNr = ? AND FrageNo = ?%2")
                            .arg(StateColumns, openOnly ? QStringLiteral(" AND +notsolved = 1") : QString());
    return read(
        sql, {datNr, frageNo},
        [&](const QSqlQuery &q) {
            const StateRow row = stateFrom(q);
            if (!found || row.SpielStandNr < found->SpielStandNr)
                found = row;
        },
        [&] { found.reset(); });
}

} // namespace examora::quiz
