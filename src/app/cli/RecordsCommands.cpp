#include <optional>

#include <QDate>
#include <QDir>
#include <QFileInfo>

#include "Commands.h"
#include "base/core/Folders.h"
#include "base/core/TextFile.h"
#include "records/core/RankingExport.h"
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

const char *const ResultsUsage =
    "usage: examora-cli results DATAROOT --quiz NAME --from YYYY-MM-DD --to YYYY-MM-DD [--csv OUT]\n"
    "       the ranking of questionnaire NAME for exercises from the start of --from up to the start of --to\n";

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

int runResults(const QStringList &args, QTextStream &out, QTextStream &err)
{
    QString folder;
    QString quiz;
    QString csv;
    QDate from;
    QDate to;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &a = args.at(i);
        const bool hasValue = i + 1 < args.size();
        if (a == QLatin1String("--quiz") && hasValue) {
            quiz = args.at(++i);
        } else if ((a == QLatin1String("--from") || a == QLatin1String("--to")) && hasValue) {
            const QDate date = QDate::fromString(args.at(++i), Qt::ISODate);
            if (!date.isValid()) {
                err << "not a date (YYYY-MM-DD): " << args.at(i) << '\n';
                return ExitFailure;
            }
            (a == QLatin1String("--from") ? from : to) = date;
        } else if (a == QLatin1String("--csv") && hasValue) {
            csv = args.at(++i);
        } else if (!a.startsWith(QLatin1String("--")) && folder.isEmpty()) {
            folder = a;
        } else {
            err << ResultsUsage;
            return ExitFailure;
        }
    }
    if (folder.isEmpty() || quiz.isEmpty() || !from.isValid() || !to.isValid()) {
        err << ResultsUsage;
        return ExitFailure;
    }
    const QString database = databaseFolder(folder);
    if (!QFileInfo::exists(database + u'/' + TrainingDb::fileName())) {
        err << "No training records in " << database << '\n';
        return ExitFailure;
    }
    TrainingDb db(database);
    const auto ranking = db.ranking(quiz, from, to);
    if (!ranking) {
        err << ranking.error().message << '\n';
        return ExitFailure;
    }
    // The grid's column titles in English, until the catalogue brings the other languages' titles.
    const QStringList lines = records::rankingCsv(records::rankRows(*ranking), QStringLiteral("Rank"),
                                                  QStringLiteral("% correct"), QStringLiteral("Date"));
    if (csv.isEmpty()) {
        for (const QString &line : lines)
            out << line << '\n';
        return ExitSuccess;
    }
    QString reason;
    if (!base::saveFileSafely(csv, base::encodePlainText(base::joinCrLf(lines)), &reason)) {
        err << "Could not save " << csv << ": " << reason << '\n';
        return ExitFailure;
    }
    return ExitSuccess;
}

} // namespace examora::cli
