#include "Commands.h"
#include "shell/core/LanguageFile.h"

namespace examora::cli {

namespace {

const char *const LanguageUsage = "usage: examora-cli language check FILE\n";

} // namespace

int runLanguage(const QStringList &args, QTextStream &out, QTextStream &err)
{
    if (args.size() != 2 || args.at(0) != QLatin1String("check")) {
        err << LanguageUsage;
        return ExitFailure;
    }
    const shell::LanguageFile file = shell::LanguageFile::read(args.at(1));
    if (!file.ok()) {
        err << forTerminal(file.message()) << '\n';
        return ExitFailure;
    }
    out << file.languageName() << ", " << file.lines().size() << " lines\n";
    return 0;
}

} // namespace examora::cli
