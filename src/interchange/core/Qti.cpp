#include "interchange/core/Qti.h"

#include "interchange/core/Interchange.h"

namespace examora::interchange {

QList<DraftQuestion> readQti(const QString &, ImportReport &)
{
    return {};
}

} // namespace examora::interchange
