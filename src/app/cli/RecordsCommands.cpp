#include <optional>

#include <QDir>
#include <QFileInfo>

#include "Commands.h"
#include "base/core/Folders.h"
#include "records/core/Schema.h"
#include "records/core/TrainingDb.h"

namespace examora::cli {

namespace {

using records::Counter;
using records::TrainingDb;

constexpr int ExitSuccess = 0;

const char *const RecordsUsage = "usage: examora-cli records init FOLDER\n"
                                 "       examora-cli records allocate FOLDER COUNTER N\n"
                                 "FOLDER is the database folder \"Tallyrix\" or a data root holding one.\n";

/**
 * The database folder a command works on: a folder named "Tallyrix" is the database folder itself,
 * any other folder is a data root, as for `examora-cli quiz --data-root`, so that the same path
 * given to both commands means the same records.
 */
QString databaseFolder(const QString &folder)
{
    QString path = QDir::cleanPath(folder);
    if (QFileInfo(path).fileName().compare(QLatin1String("Tallyrix"), Qt::CaseInsensitive) == 0)
        return path;
    return base::Folders::withSlash(path) + QStringLiteral("Tallyrix");
}

/** Says on stderr what the records have to say (a repaired counter, why a call failed); true when it succeeded.
 *  Nobody is at the keyboard: a locked database is given up after the tries, not asked about. */
template <typename Result> bool told(const Result &result, QTextStream &err)
{
    if (!result.notice().isEmpty())
        err << result.notice() << '\n';
    if (!result && !result.error().message.isEmpty())
        err << result.error().message << '\n';
    err.flush();
    return result.ok();
}

std::optional<Counter> counterNamed(const QString &name)
{
    for (const Counter c : {Counter::NamenID, Counter::DatID, Counter::SplStandID})
        if (records::Schema::tableName(c) == name)
            return c;
    return std::nullopt;
}

} // namespace

int runRecords(const QStringList &args, QTextStream &out, QTextStream &err)
{
    const QString command = args.value(0);
    if (command == QLatin1String("init") && args.size() == 2) {
        TrainingDb db(databaseFolder(args.at(1)));
        return told(db.createMissingTables(), err) ? ExitSuccess : ExitFailure;
    }
    if (command == QLatin1String("allocate") && args.size() == 4) {
        const std::optional<Counter> counter = counterNamed(args.at(2));
        if (!counter) {
            err << "unknown counter: " << args.at(2) << " (NamenID, DatID or SplStandID)\n";
            return ExitFailure;
        }
        bool ok = false;
        const qint64 n = args.at(3).toLongLong(&ok);
        if (!ok || n < 1) {
            err << "N must be a whole number of at least 1: " << args.at(3) << '\n';
            return ExitFailure;
        }
        // Like a quiz window: the tables are made ready before the first number is taken.
        TrainingDb db(databaseFolder(args.at(1)));
        if (!told(db.createMissingTables(), err))
            return ExitFailure;
        const records::Result<qint64> last = db.AllocateId(*counter, n);
        if (!told(last, err))
            return ExitFailure;
        out << *last << '\n';
        return ExitSuccess;
    }
    err << RecordsUsage;
    return ExitFailure;
}

} // namespace examora::cli
