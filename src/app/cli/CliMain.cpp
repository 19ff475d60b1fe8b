#include <cstdio>
#include <memory>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>

#include "Commands.h"

using namespace examora;

namespace {

const char *kUsage = "usage: examora-cli questionnaire check FILE\n"
                     "       examora-cli records init FOLDER\n"
                     "       examora-cli records allocate FOLDER COUNTER N\n"
                     "       examora-cli records export FOLDER OUTDIR | import FOLDER CSVDIR | restructure FOLDER\n"
                     "       examora-cli results DATAROOT --quiz NAME --from DATE --to DATE [--csv OUT]\n"
                     "       examora-cli results DATAROOT --quiz NAME --from DATE --to DATE --pdf OUT\n"
                     "                   [--data-sheet [--password PW]]\n"
                     "       examora-cli stats DATAROOT --quiz NAME --from DATE --to DATE --items\n"
                     "       examora-cli quiz FILE [--data-root DIR] [--seed N] [--no-feedback]\n"
                     "       examora-cli rtf convert IN OUT\n"
                     "       examora-cli language check FILE\n"
                     "       examora-cli language write english|german OUT\n"
                     "       examora-cli package write QUESTIONNAIRE OUT [--password P] [--documents]\n"
                     "                   [--set KEY=0|1 ...] [--minutes N]\n"
                     "       examora-cli package read PACKAGE [--password P]\n";

} // namespace

int main(int argc, char *argv[])
{
    // Documents need fonts, which need a GUI application; a terminal has no display, so the
    // offscreen platform serves unless the caller chose another.
    std::unique_ptr<QCoreApplication> app;
    // Printed results are drawn in fonts as well.
    if (argc > 1 && (qstrcmp(argv[1], "rtf") == 0 || qstrcmp(argv[1], "results") == 0)) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        // Without a session the platform warns on stderr, which is reserved for our own messages.
        if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
            const QByteArray dir = QDir::tempPath().toLocal8Bit() + "/examora-runtime-" + QByteArray::number(getuid());
            QDir().mkpath(QString::fromLocal8Bit(dir));
            QFile::setPermissions(QString::fromLocal8Bit(dir),
                                  QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
            qputenv("XDG_RUNTIME_DIR", dir);
        }
        app = std::make_unique<QGuiApplication>(argc, argv);
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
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
    if (group == QLatin1String("questionnaire")) {
        rc = cli::runQuestionnaire(args, out, err);
    } else if (group == QLatin1String("records")) {
        rc = cli::runRecords(args, out, err);
    } else if (group == QLatin1String("results")) {
        rc = cli::runResults(args, out, err);
    } else if (group == QLatin1String("stats")) {
        rc = cli::runStats(args, out, err);
    } else if (group == QLatin1String("quiz")) {
        QTextStream in(stdin);
        rc = cli::runQuiz(args, in, out, err);
    } else if (group == QLatin1String("language")) {
        rc = cli::runLanguage(args, out, err);
    } else if (group == QLatin1String("package")) {
        rc = cli::runPackage(args, out, err);
    } else if (group == QLatin1String("rtf")) {
        rc = cli::runRichText(args, out, err);
    } else {
        err << kUsage;
    }
    out.flush();
    err.flush();
    return rc;
}
