/*
 * Implements the "stats" command. runStats reads the range arguments and starts from the DATAROOT
 * folder, which --database replaces with a server. It checks that records exist there and opens a
 * TrainingDb on that location. Without --items, writeStatistics prints or saves the per-question
 * times and wrong answers. With --items, analyseRecords yields item and test figures that are
 * printed as two comma-separated blocks. Each database call returns either a value or an error
 * whose message goes to err with ExitFailure.
 */
#include <QDate>
#include <QFileInfo>

#include "Commands.h"
#include "RecordsPlace.h"
#include "base/core/InterfaceTexts.h"
#include "base/core/TextFile.h"
#include "records/core/ItemAnalysis.h"
#include "records/core/StatisticsExport.h"
#include "records/core/TrainingDb.h"

namespace examora::cli {

namespace {

using records::TrainingDb;

const char *const StatsUsage =
    "usage: examora-cli stats DATAROOT --quiz NAME --from YYYY-MM-DD --to YYYY-MM-DD [--csv OUT]\n"
    "       (--database postgresql://user@host:port/db in place of DATAROOT: the records on that server)\n"
    "       per question of questionnaire NAME: question number, average time in seconds, wrong answers and\n"
    "       their percentage, as the statistics window exports them (printed, or written to OUT).\n"
    "       examora-cli stats DATAROOT --quiz NAME --from YYYY-MM-DD --to YYYY-MM-DD --items\n"
    "       per question of questionnaire NAME: difficulty, discrimination (upper against lower 27 %),\n"
    "       point-biserial correlation with the rest score, a flag for questions that discriminate badly and\n"
    "       how often each answer A to D was clicked wrongly (empty where the records do not tell);\n"
    "       then the number of exercises, the mean and deviation of their scores and KR-20. The exercises\n"
    "       are those of the ranking: finished, ranked, from the start of --from up to the start of --to.\n";

/** Fixed decimals and always '.', whatever the locale, so that the file reads the same everywhere. */
QString number(double value)
{
    // 'f' with 3 decimals always gives three places: 0.5 becomes "0.500" and 12 becomes "12.000".
    // QString::number ignores the locale, so the separator is always '.'.
    return QString::number(value, 'f', 3);
}

/** A figure the data leave undefined is said so, not shown as a number that could be taken for one. */
QString number(const std::optional<double> &value)
{
    // An empty optional prints the word "undefined" in its cell, never 0.
    return value ? number(*value) : QStringLiteral("undefined");
}

int writeStatistics(TrainingDb &db, const RangeArguments &given, const QString &csv, QTextStream &out, QTextStream &err)
{
    // Both queries use the same questionnaire and date range. The first failure stops the command,
    // so wrongAnswerCounts is not asked when questionTimes fails.
    const auto times = db.questionTimes(given.quiz, given.from, given.to);
    if (!times) {
        err << forTerminal(times.error().message) << '\n';
        return ExitFailure;
    }
    const auto wrong = db.wrongAnswerCounts(given.quiz, given.from, given.to);
    if (!wrong) {
        err << forTerminal(wrong.error().message) << '\n';
        return ExitFailure;
    }
    using base::InterfaceTexts;
    // The statistics grid's column titles in the language in force (English in the terminal).
    const QStringList lines = records::statisticsCsv(records::statisticsRows(*times, *wrong),
                                                     InterfaceTexts::line(base::Line::StatisticsColumn0Title),
                                                     InterfaceTexts::line(base::Line::StatisticsColumn1Title),
                                                     InterfaceTexts::line(base::Line::StatisticsColumn2Title));
    // An empty --csv prints the lines to out, one per '\n'. A name instead joins the lines with CR
    // LF, encodes them and saves them through saveFileSafely, which fills reason on failure.
    if (csv.isEmpty()) {
        for (const QString &line : lines)
            out << line << '\n';
        return 0;
    }
    QString reason;
    if (!base::saveFileSafely(csv, base::encodePlainText(base::joinCrLf(lines)), &reason)) {
        err << "Could not save " << csv << ": " << reason << '\n';
        return ExitFailure;
    }
    return 0;
}

} // namespace

int runStats(const QStringList &args, QTextStream &out, QTextStream &err)
{
    // --csv and --database are options that take a value, and --items is a flag.
    // readRangeArguments also gets the usage text and err, and an empty result simply becomes
    // ExitFailure here.
    const std::optional<RangeArguments> given = readRangeArguments(
        args, {QStringLiteral("--csv"), QStringLiteral("--database")}, {QStringLiteral("--items")}, StatsUsage, err);
    if (!given)
        return ExitFailure;
    const bool items = given->flags.contains(QStringLiteral("--items"));
    const QString csv = given->values.value(QStringLiteral("--csv"));
    // --items replaces the statistics table entirely, so it cannot also be written to a CSV file.
    if (items && !csv.isEmpty()) {
        err << "--items and --csv: one at a time\n" << StatsUsage;
        return ExitFailure;
    }
    const QString &folder = given->folder;
    const QString &quiz = given->quiz;
    const QDate &from = given->from;
    const QDate &to = given->to;
    // The folder location is the default. When --database is given, takeDatabaseOption replaces
    // it. By its contract that function has already said why when it returns false.
    std::optional<records::Location> where = records::Location::folder(databaseFolder(folder));
    if (given->values.contains(QStringLiteral("--database"))) {
        // takeDatabaseOption takes its option out of a QStringList, so the already-parsed value is
        // wrapped in a two-item list for it.
        QStringList option{QStringLiteral("--database"), given->values.value(QStringLiteral("--database"))};
        if (!takeDatabaseOption(option, where, err))
            return ExitFailure;
    }
    // By its contract, recordsExist says so on err when a folder holds no records. A server is
    // checked only when it is opened.
    if (!recordsExist(*where, err))
        return ExitFailure;
    TrainingDb db(*where);
    if (!items)
        return writeStatistics(db, *given, csv, out, err);
    // The analysis uses the same questionnaire and range as the statistics path, but it reads the
    // database itself through db.
    const auto analysed = records::analyseRecords(db, quiz, from, to);
    if (!analysed) {
        err << forTerminal(analysed.error().message) << '\n';
        return ExitFailure;
    }
    const records::ItemAnalysis &analysis = *analysed;
    // The header has nine columns. The item rows below print one Wrong cell per element of
    // wrongChoices, so this header lines up only when each item holds four counts.
    out << "Question,Difficulty,Discrimination,Point-biserial,Flag,Wrong A,Wrong B,Wrong C,Wrong D\n";
    for (const records::ItemStatistics &item : analysis.items) {
        // flagged prints "poor" or an empty cell, never "no".
        out << item.FrageNo << ',' << number(item.difficulty) << ',' << number(item.discrimination) << ','
            << number(item.pointBiserial) << ',' << (item.flagged ? "poor" : "");
        // Empty, not 0, where the records do not tell which answers were clicked.
        for (const qint64 n : item.wrongChoices)
            out << ',' << (item.wrongChoicesKnown > 0 ? QString::number(n) : QString());
        out << '\n';
    }
    // The second block is one header line and one row of test-wide figures. The mean, SD and KR-20
    // use number() and may read "undefined".
    out << "Exercises,Mean,SD,KR-20\n"
        << analysis.test.exercises << ',' << number(analysis.test.meanScore) << ','
        << number(analysis.test.scoreDeviation) << ',' << number(analysis.test.kr20) << '\n';
    return 0;
}

} // namespace examora::cli
