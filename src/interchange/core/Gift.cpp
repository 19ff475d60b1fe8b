#include "interchange/core/Gift.h"

#include "interchange/core/Interchange.h"

namespace examora::interchange {

QList<DraftQuestion> readGift(const QString &, ImportReport &)
{
    return {};
}

QString writeGift(const QList<DraftQuestion> &, ImportReport &)
{
    return {};
}

} // namespace examora::interchange
