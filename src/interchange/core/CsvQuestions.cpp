#include "interchange/core/CsvQuestions.h"

#include "interchange/core/Interchange.h"

namespace examora::interchange {

QList<DraftQuestion> readCsvQuestions(const QByteArray &, ImportReport &)
{
    return {};
}

} // namespace examora::interchange
