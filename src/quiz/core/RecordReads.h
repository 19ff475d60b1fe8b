#pragma once

#include "records/core/Rows.h"

#include <QList>
#include <QString>

#include <optional>

namespace examora::records {
class TrainingDb;
}

namespace examora::quiz {

/** The learner key stored in `Name`: the name, a comma and the ID number, nothing trimmed. */
QString playerKey(const QString &name, const QString &id);

/** A key split at its first comma into name and ID; a key without one is all ID. */
struct KnownName
{
    QString name;
    QString id;

    static KnownName fromKey(const QString &key);
    bool operator==(const KnownName &) const = default;
};

/**
 * The training records' reads in the form the quiz engine uses them. They are plain reads of the
 * records: a booking of another program does not hold them up; on failure the message has been
 * shown and nothing is returned.
 */
class RecordReads
{
public:
    explicit RecordReads(records::TrainingDb &db) : m_db(db) {}

    /** Every distinct learner key of the name table, in key order, split into name and ID. */
    std::optional<QList<KnownName>> knownNames();

    /** How many state rows an exercise has. */
    std::optional<qint64> stateCount(qint64 datNr);

    /**
     * The first state row (lowest `SpielStandNr`) of the exercise for question frageNo, open or not
     * or only among the open ones. `found` is empty when there is none; false when the read failed.
     */
    bool firstState(qint64 datNr, qint64 frageNo, bool openOnly, std::optional<records::StateRow> &found);

private:
    records::TrainingDb &m_db;
};

} // namespace examora::quiz
