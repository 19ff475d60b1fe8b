#pragma once

#include <QString>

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

} // namespace examora::quiz
