/*
 * Adapts the training database's reads for the quiz engine. Learner keys are written as name,
 * comma and ID, and split back at the first comma. The optional results are passed on or reshaped.
 */
#include "RecordReads.h"

#include "records/core/TrainingDb.h"

namespace examora::quiz {

QString playerKey(const QString &name, const QString &id)
{
    return name + u',' + id;
}

// Only the first comma splits, so "Anna,12,3" gives name "Anna" and ID "12,3". A key without a
// comma, such as "123", gives an empty name and ID "123".
KnownName KnownName::fromKey(const QString &key)
{
    const qsizetype comma = key.indexOf(u',');
    if (comma < 0)
        return KnownName{QString(), key};
    return KnownName{key.left(comma), key.mid(comma + 1)};
}

std::optional<QList<KnownName>> RecordReads::knownNames()
{
    const std::optional<QStringList> keys = m_db.learnerKeys();
    if (!keys)
        return std::nullopt;
    QList<KnownName> names;
    names.reserve(keys->size());
    for (const QString &key : *keys)
        names.append(KnownName::fromKey(key));
    return names;
}

std::optional<qint64> RecordReads::stateCount(qint64 datNr)
{
    return m_db.stateCount(datNr);
}

bool RecordReads::firstState(qint64 datNr, qint64 frageNo, bool openOnly, std::optional<records::StateRow> &found)
{
    // An empty outer value means the read failed. An empty inner value means no such row; it is
    // still copied into found and true is returned.
    const std::optional<std::optional<records::StateRow>> row = m_db.firstState(datNr, frageNo, openOnly);
    if (!row)
        return false;
    found = *row;
    return true;
}

} // namespace examora::quiz
