#include "Commands.h"

#include <QCoreApplication>

#include <cstdio>

using namespace examora;

namespace {

const char *kUsage = "usage: examora-cli questionnaire check FILE\n"
                     "       examora-cli records init FOLDER\n"
                     "       examora-cli records allocate FOLDER COUNTER N\n";

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Examora"));
    QTextStream out(stdout);
    QTextStream err(stderr);
    QStringList args = QCoreApplication::arguments();
    args.removeFirst();
    if (args.isEmpty()) {
        err << kUsage;
        return cli::ExitFailure;
    }
    const QString group = args.takeFirst();
    int rc = cli::ExitFailure;
    if (group == QLatin1String("questionnaire"))
        rc = cli::runQuestionnaire(args, out, err);
    else if (group == QLatin1String("records"))
        rc = cli::runRecords(args, out, err);
    else
        err << kUsage;
    out.flush();
    err.flush();
    return rc;
}
