/*
 * Joins a name and an ID with a comma into one key, and splits such a key back at its first comma.
 */
#include "LearnerKey.h"

namespace examora::quiz {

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

} // namespace examora::quiz
