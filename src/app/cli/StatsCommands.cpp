#include <QDate>
#include <QFileInfo>

#include "Commands.h"
#include "records/core/ItemAnalysis.h"
#include "records/core/TrainingDb.h"

namespace examora::cli {

namespace {

using records::TrainingDb;

const char *const StatsUsage =
    "usage: examora-cli stats DATAROOT --quiz NAME --from YYYY-MM-DD --to YYYY-MM-DD --items\n"
    "       per question of questionnaire NAME: difficulty, discrimination (upper against lower 27 %),\n"
    "       point-biserial correlation with the rest score and a flag for questions that discriminate badly;\n"
    "       then the number of exercises, the mean and deviation of their scores and KR-20. The exercises\n"
    "       are those of the ranking: finished, ranked, from the start of --from up to the start of --to.\n";

/** Fixed decimals and always '.', whatever the locale, so that the file reads the same everywhere. */
QString number(double value)
{
    return QString::number(value, 'f', 3);
}

/** A figure the data leave undefined is said so, not shown as a number that could be taken for one. */
QString number(const std::optional<double> &value)
{
    return value ? number(*value) : QStringLiteral("undefined");
}

} // namespace

int runStats(const QStringList &args, QTextStream &out, QTextStream &err)
{
    const std::optional<RangeArguments> given =
        readRangeArguments(args, {}, {QStringLiteral("--items")}, StatsUsage, err);
    if (!given)
        return ExitFailure;
    // The item analysis is the only statistic so far; the word is asked for so that others can follow.
    if (!given->flags.contains(QStringLiteral("--items"))) {
        err << "missing: --items\n" << StatsUsage;
        return ExitFailure;
    }
    const QString &folder = given->folder;
    const QString &quiz = given->quiz;
    const QDate &from = given->from;
    const QDate &to = given->to;
    const QString database = databaseFolder(folder);
    if (!QFileInfo::exists(database + u'/' + TrainingDb::fileName())) {
        err << "No training records in " << database << '\n';
        return ExitFailure;
    }
    TrainingDb db(database);
    const auto responses = db.exerciseResponses(quiz, from, to);
    if (!responses) {
        err << forTerminal(responses.error().message) << '\n';
        return ExitFailure;
    }
    const records::ItemAnalysis analysis = records::analyseItems(*responses);
    out << "Question,Difficulty,Discrimination,Point-biserial,Flag\n";
    for (const records::ItemStatistics &item : analysis.items)
        out << item.FrageNo << ',' << number(item.difficulty) << ',' << number(item.discrimination) << ','
            << number(item.pointBiserial) << ',' << (item.flagged ? "poor" : "") << '\n';
    out << "Exercises,Mean,SD,KR-20\n"
        << analysis.test.exercises << ',' << number(analysis.test.meanScore) << ','
        << number(analysis.test.scoreDeviation) << ',' << number(analysis.test.kr20) << '\n';
    return 0;
}

} // namespace examora::cli
