/*
 * Joins the per-question time rows with the wrong-answer counts into statistics rows and writes
 * them as comma-separated lines. statisticsRows looks up each question's wrong count by number,
 * then uses wrongPercent for the percentage; statisticsCsv writes that result.
 */
#include "StatisticsExport.h"

#include <QHash>

#include "RankingExport.h"

namespace examora::records {

qint64 wrongPercent(qint64 wrong, qint64 answered)
{
    // With no answers the percentage is 0 rather than a division by zero.
    if (answered <= 0)
        return 0;
    // In whole numbers, so that a half is a half: 1 of 8 gives 12, 3 of 8 gives 38.
    const qint64 scaled = wrong * 100;
    const qint64 whole = scaled / answered;
    const qint64 twiceRest = 2 * (scaled % answered);
    // Only an exact half looks at parity: 1 of 3 gives 100/3 = 33 with rest 1, and 2 < 3 keeps 33.
    if (twiceRest > answered || (twiceRest == answered && whole % 2 != 0))
        return whole + 1;
    return whole;
}

QList<StatisticsRow> statisticsRows(const QList<QuestionTimeRow> &times, const QList<WrongCountRow> &wrong)
{
    // If a question number repeats in the wrong counts, the later row's count replaces the earlier
    // one.
    QHash<qint64, qint64> wrongOf;
    for (const WrongCountRow &w : wrong)
        wrongOf.insert(w.FrageNo, w.AnzahlF);
    QList<StatisticsRow> rows;
    rows.reserve(times.size());
    for (const QuestionTimeRow &t : times) {
        StatisticsRow row{t.FrageNo, t.Anzahl, t.FrTime, std::nullopt, 0};
        if (const auto it = wrongOf.constFind(t.FrageNo); it != wrongOf.cend())
            row.AnzahlF = *it;
        // A question never answered wrongly counts as 0 for the percentage, while AnzahlF stays
        // empty.
        row.Prozent = wrongPercent(row.AnzahlF.value_or(0), row.Anzahl);
        rows.append(row);
    }
    return rows;
}

QStringList statisticsCsv(const QList<StatisticsRow> &rows, const QString &questionTitle, const QString &timeTitle,
                          const QString &wrongTitle)
{
    QStringList lines;
    lines << csvField(questionTitle) + u',' + csvField(timeTitle) + u',' + csvField(wrongTitle) +
                 QStringLiteral(",in %");
    // An empty AnzahlF leaves its field blank between the commas.
    for (const StatisticsRow &row : rows)
        lines << QString::number(row.FrageNo) + u',' + QString::number(row.FrTime, 'g', 15) + u',' +
                     (row.AnzahlF ? QString::number(*row.AnzahlF) : QString()) + u',' + QString::number(row.Prozent);
    return lines;
}

} // namespace examora::records
