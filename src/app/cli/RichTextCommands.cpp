#include "Commands.h"

namespace examora::cli {

int runRichText(const QStringList &, QTextStream &, QTextStream &err)
{
    err << "not yet available\n";
    return ExitFailure;
}

} // namespace examora::cli
