#pragma once

#include "records/core/Rows.h"

#include <QList>
#include <QString>
#include <QVariantList>

#include <functional>
#include <optional>

class QSqlQuery;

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
 * The reads of a quiz window that the training records do not offer, written so that they stay
 * within one exercise's rows however large the tables grow.
 *
 * Each read runs as one booking of the records, so a busy database is tried again (and the
 * learner asked) as for every other booking; on failure the message has been shown and nothing
 * is returned.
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
    /** Runs sql, handing each row to `each`; `restart` forgets the rows of an attempt that failed. */
    bool read(const QString &sql, const QVariantList &values, const std::function<void(const QSqlQuery &)> &each,
              const std::function<void()> &restart);

    records::TrainingDb &m_db;
};

} // namespace examora::quiz
