#include "ItemAnalysis.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <tuple>
#include <unordered_map>

#include "TrainingDb.h"

namespace examora::records {

namespace {

/** Kelley's groups: 27 % of the learners at each end, at least one. */
qsizetype groupSize(qsizetype n)
{
    return std::max<qsizetype>(1, qsizetype(std::lround(0.27 * double(n))));
}

double mean(const QList<double> &values)
{
    double sum = 0;
    for (const double v : values)
        sum += v;
    return values.isEmpty() ? 0.0 : sum / double(values.size());
}

/** Population variance: the exercises are the whole group analysed, not a sample of one. */
double variance(const QList<double> &values)
{
    if (values.isEmpty())
        return 0;
    const double m = mean(values);
    double sum = 0;
    for (const double v : values)
        sum += (v - m) * (v - m);
    return sum / double(values.size());
}

qsizetype rightCount(const QList<const ExerciseResponses *> &group, qint64 frageNo)
{
    return std::count_if(group.begin(), group.end(),
                         [frageNo](const ExerciseResponses *e) { return e->rightFirstTry.at(frageNo); });
}

qint64 totalRight(const ExerciseResponses &e)
{
    return std::count_if(e.rightFirstTry.begin(), e.rightFirstTry.end(), [](const auto &item) { return item.second; });
}

} // namespace

/*
 * The formulas are those of classical test theory:
 *  - difficulty p = right / asked;
 *  - discrimination D = p(upper) - p(lower) with the upper and lower 27 % of the learners ranked by
 *    score (Kelley, T. L. 1939, "The selection of upper and lower groups for the validation of test
 *    items", J. Educ. Psychol. 30): 27 % balances the gap between the groups against their size;
 *  - point-biserial r_pb = (M1 - M0) / s * sqrt(p q) with M1, M0 the mean rest scores (right answers
 *    without this question) of those right and wrong on it and s the population deviation of the rest
 *    scores; the rest score keeps the item from correlating with itself;
 *  - KR-20 = k / (k - 1) * (1 - sum(p q) / var) with var the population variance of the totals
 *    (Kuder, G. F. & Richardson, M. W. 1937, "The theory of the estimation of test reliability",
 *    Psychometrika 2).
 */
ItemAnalysis analyseItems(const QList<ExerciseResponses> &exercises)
{
    ItemAnalysis result;
    // Best first; a stable sort so that equal scores stay in the order given.
    QList<const ExerciseResponses *> ranked;
    ranked.reserve(exercises.size());
    for (const ExerciseResponses &e : exercises)
        ranked.append(&e);
    std::stable_sort(ranked.begin(), ranked.end(),
                     [](const ExerciseResponses *a, const ExerciseResponses *b) { return a->Score > b->Score; });

    std::set<qint64> questions;
    for (const ExerciseResponses &e : exercises)
        for (const auto &item : e.rightFirstTry)
            questions.insert(item.first);
    // Each exercise's total once, not once per question.
    std::unordered_map<const ExerciseResponses *, qint64> totalOf;
    totalOf.reserve(size_t(exercises.size()));
    for (const ExerciseResponses &e : exercises)
        totalOf.emplace(&e, totalRight(e));

    double sumPq = 0;
    for (const qint64 frageNo : questions) {
        QList<const ExerciseResponses *> asked;
        for (const ExerciseResponses *e : ranked)
            if (e->rightFirstTry.count(frageNo))
                asked.append(e);
        const qsizetype n = asked.size();
        ItemStatistics item;
        item.FrageNo = frageNo;
        item.asked = n;
        item.difficulty = double(rightCount(asked, frageNo)) / double(n);
        const qsizetype g = groupSize(n);
        item.discrimination =
            (double(rightCount(asked.mid(0, g), frageNo)) - double(rightCount(asked.mid(n - g, g), frageNo))) /
            double(g);

        QList<double> rest;
        QList<double> restRight;
        QList<double> restWrong;
        for (const ExerciseResponses *e : asked) {
            const bool right = e->rightFirstTry.at(frageNo);
            const double r = double(totalOf.at(e) - (right ? 1 : 0));
            rest.append(r);
            (right ? restRight : restWrong).append(r);
        }
        const double s = std::sqrt(variance(rest));
        const double p = item.difficulty;
        if (!restRight.isEmpty() && !restWrong.isEmpty() && s > 0)
            item.pointBiserial = (mean(restRight) - mean(restWrong)) / s * std::sqrt(p * (1 - p));
        // A correlation that cannot be measured flags nothing by itself: everyone right or wrong already
        // gives D = 0, and a lone question has no rest score at all.
        item.flagged =
            item.discrimination < BadDiscrimination || (item.pointBiserial && *item.pointBiserial < BadPointBiserial);
        sumPq += p * (1 - p);
        result.items.append(item);
    }

    QList<double> scores;
    QList<double> totals;
    for (const ExerciseResponses &e : exercises) {
        scores.append(double(e.Score));
        totals.append(double(totalOf.at(&e)));
    }
    result.test.exercises = exercises.size();
    result.test.meanScore = mean(scores);
    result.test.scoreDeviation = std::sqrt(variance(scores));
    const double k = double(questions.size());
    const double totalVariance = variance(totals);
    if (k >= 2 && totalVariance > 0)
        result.test.kr20 = k / (k - 1) * (1 - sumPq / totalVariance);
    return result;
}

void addWrongChoices(ItemAnalysis &analysis, const QList<RecordedChoice> &choices)
{
    std::map<qint64, ItemStatistics *> byQuestion;
    for (ItemStatistics &item : analysis.items)
        byQuestion.emplace(item.FrageNo, &item);
    std::map<qint64, std::set<qint64>> rowsOf;
    std::set<std::tuple<qint64, qint64, int>> counted; // exercise, question, answer
    for (const RecordedChoice &c : choices) {
        const auto found = byQuestion.find(c.FrageNo);
        if (found == byQuestion.end() || c.choice < 0 || c.choice > 3)
            continue;
        if (counted.emplace(c.DatNr, c.FrageNo, c.choice).second)
            ++found->second->wrongChoices[size_t(c.choice)];
        rowsOf[c.FrageNo].insert(c.SpielStandNr);
        if (c.exerciseDay.isValid() &&
            (!analysis.test.wrongChoicesSince || c.exerciseDay < *analysis.test.wrongChoicesSince))
            analysis.test.wrongChoicesSince = c.exerciseDay;
    }
    for (const auto &[frageNo, rows] : rowsOf)
        byQuestion.at(frageNo)->wrongChoicesKnown = qint64(rows.size());
}

Result<ItemAnalysis> analyseRecords(TrainingDb &db, const QString &datei, const QDate &von, const QDate &bis)
{
    const auto responses = db.exerciseResponses(datei, von, bis);
    if (!responses)
        return responses.error();
    const auto choices = db.wrongChoices(datei, von, bis);
    if (!choices)
        return choices.error();
    ItemAnalysis analysis = analyseItems(*responses);
    addWrongChoices(analysis, *choices);
    return analysis;
}

} // namespace examora::records
