#include "Commands.h"

namespace examora::cli {

int runRecords(const QStringList &, QTextStream &, QTextStream &err)
{
    err << "not yet available\n";
    return ExitFailure;
}

} // namespace examora::cli
