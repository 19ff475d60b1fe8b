#include "interchange/core/MoodleXml.h"

#include "interchange/core/Interchange.h"

namespace examora::interchange {

QList<DraftQuestion> readMoodleXml(const QByteArray &, ImportReport &)
{
    return {};
}

QByteArray writeMoodleXml(const QList<DraftQuestion> &, ImportReport &)
{
    return {};
}

} // namespace examora::interchange
