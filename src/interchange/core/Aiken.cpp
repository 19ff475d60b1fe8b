#include "interchange/core/Aiken.h"

#include "interchange/core/Interchange.h"

namespace examora::interchange {

QList<DraftQuestion> readAiken(const QString &, ImportReport &)
{
    return {};
}

QString writeAiken(const QList<DraftQuestion> &, ImportReport &)
{
    return {};
}

} // namespace examora::interchange
