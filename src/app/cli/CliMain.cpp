#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#ifdef EXAMORA_CLI_FULL
#include <QGuiApplication>
#endif

#include "Commands.h"

using namespace examora;

namespace {

const char *kUsage = "usage: examora-cli questionnaire check FILE\n"
                     "       examora-cli questionnaire import IN OUT.qze [--format gift|aiken|moodlexml|qti|csv]\n"
                     "       examora-cli questionnaire export IN.qze OUT --format gift|aiken|moodlexml\n"
                     "       examora-cli records init FOLDER\n"
                     "       examora-cli records allocate FOLDER COUNTER N\n"
                     "       examora-cli records export FOLDER OUTDIR | import FOLDER CSVDIR | restructure FOLDER\n"
                     "       examora-cli records copy FROM TO\n"
                     "       examora-cli results DATAROOT --quiz NAME --from DATE --to DATE [--csv OUT]\n"
                     "       examora-cli results DATAROOT --quiz NAME --from DATE --to DATE --pdf OUT\n"
                     "                   [--data-sheet [--password PW]]\n"
                     "       examora-cli stats DATAROOT --quiz NAME --from DATE --to DATE --items\n"
                     "       examora-cli quiz FILE [--data-root DIR] [--seed N] [--no-feedback]\n"
                     "       (records, results, stats and quiz: --database postgresql://user@host:port/db for\n"
                     "       records on a PostgreSQL server in place of FOLDER or DATAROOT)\n"
                     "       examora-cli rtf convert IN OUT\n"
                     "       examora-cli worksheet QUESTIONNAIRE OUT [--cards]\n"
                     "       examora-cli spell FILE [--engine hunspell|ispell] [--language NAME] [--html]\n"
                     "       examora-cli language check FILE\n"
                     "       examora-cli language write english|german OUT\n"
                     "       examora-cli package write QUESTIONNAIRE OUT [--password P] [--documents]\n"
                     "                   [--set KEY=0|1 ...] [--minutes N]\n"
                     "       examora-cli package read PACKAGE [--password P]\n";

/** The groups whose work needs the database, fonts or the spell engines: Qt Sql, Qt Gui, Hunspell and ICU. */
bool needsFullCompanion(const char *group)
{
    for (const char *heavy : {"records", "results", "stats", "quiz", "rtf", "worksheet", "spell"}) {
        if (std::strcmp(group, heavy) == 0)
            return true;
    }
    return false;
}

#ifndef EXAMORA_CLI_FULL
/**
 * Questionnaires, packages and language files need Qt Core only, and a teacher's script may run
 * them hundreds of times; loading the database and drawing libraries as well would triple every
 * start. The other groups live in a companion program, found beside this one or where an
 * installation keeps helper programs, which takes over this process.
 */
[[noreturn]] void runFullCompanion(char *argv[])
{
    char self[4096];
    const ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
    std::string folder = n > 0 ? std::string(self, size_t(n)) : std::string(argv[0]);
    folder.erase(folder.find_last_of('/') == std::string::npos ? 0 : folder.find_last_of('/'));
    if (folder.empty())
        folder = ".";
    for (const std::string &candidate :
         {folder + "/examora-cli-full", folder + "/../libexec/examora/examora-cli-full"}) {
        if (::access(candidate.c_str(), X_OK) == 0) {
            ::execv(candidate.c_str(), argv);
            std::fprintf(stderr, "examora-cli: %s could not be started: %s\n", candidate.c_str(), std::strerror(errno));
            std::exit(cli::ExitFailure);
        }
    }
    std::fprintf(stderr, "examora-cli: the command \"%s\" needs examora-cli-full, which is not installed beside it\n",
                 argv[1]);
    std::exit(cli::ExitFailure);
}
#endif

} // namespace

int main(int argc, char *argv[])
{
    const bool heavy = argc > 1 && needsFullCompanion(argv[1]);
#ifndef EXAMORA_CLI_FULL
    if (heavy)
        runFullCompanion(argv);
#endif
    std::unique_ptr<QCoreApplication> app;
#ifdef EXAMORA_CLI_FULL
    // Documents need fonts, which need a GUI application; a terminal has no display, so the
    // offscreen platform serves unless the caller chose another. Printed results are drawn in fonts as well.
    if (heavy &&
        (qstrcmp(argv[1], "rtf") == 0 || qstrcmp(argv[1], "results") == 0 || qstrcmp(argv[1], "worksheet") == 0)) {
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
    }
#endif
    if (!app)
        app = std::make_unique<QCoreApplication>(argc, argv);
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
    } else if (group == QLatin1String("language")) {
        rc = cli::runLanguage(args, out, err);
    } else if (group == QLatin1String("package")) {
        rc = cli::runPackage(args, out, err);
#ifdef EXAMORA_CLI_FULL
    } else if (group == QLatin1String("records")) {
        rc = cli::runRecords(args, out, err);
    } else if (group == QLatin1String("results")) {
        rc = cli::runResults(args, out, err);
    } else if (group == QLatin1String("stats")) {
        rc = cli::runStats(args, out, err);
    } else if (group == QLatin1String("quiz")) {
        QTextStream in(stdin);
        rc = cli::runQuiz(args, in, out, err);
    } else if (group == QLatin1String("rtf")) {
        rc = cli::runRichText(args, out, err);
    } else if (group == QLatin1String("worksheet")) {
        rc = cli::runWorksheet(args, out, err);
    } else if (group == QLatin1String("spell")) {
        rc = cli::runSpell(args, out, err);
#endif
    } else {
        err << kUsage;
    }
    out.flush();
    err.flush();
    return rc;
}
