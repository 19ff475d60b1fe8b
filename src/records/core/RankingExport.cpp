/*
 * Turns ranking rows into ranked rows, then into CSV lines. rankRows numbers rows by position and
 * splits Zeit into minutes and seconds; rankingCsv writes one header from the caller's titles,
 * then one line per ranked row, quoting text through csvField and dating through csvDate after
 * TrainingDb::datumFromText reads the stored date.
 */
#include "RankingExport.h"

#include "TrainingDb.h"

namespace examora::records {

QList<RankedRow> rankRows(const QList<RankingRow> &rows)
{
    QList<RankedRow> ranked;
    ranked.reserve(rows.size());
    for (const RankingRow &row : rows)
        ranked.append(RankedRow{ranked.size() + 1, row, row.Zeit / 60, row.Zeit % 60});
    return ranked;
}

QString csvField(const QString &text)
{
    if (!text.contains(u',') && !text.contains(u'"') && !text.contains(u'\r') && !text.contains(u'\n'))
        return text;
    // Inner quotes are doubled inside the wrapping quotes: a"b,c becomes "a""b,c".
    return u'"' + QString(text).replace(QStringLiteral("\""), QStringLiteral("\"\"")) + u'"';
}

QString csvDate(const QDateTime &datum)
{
    if (!datum.isValid())
        return {};
    // A time of exactly 00:00:00 is written as the date alone, which parseDate reads back as
    // midnight.
    return datum.time() == QTime(0, 0) ? datum.toString(QStringLiteral("MM/dd/yyyy"))
                                       : datum.toString(QStringLiteral("MM/dd/yyyy HH:mm:ss"));
}

QStringList rankingCsv(const QList<RankedRow> &rows, const QString &rankTitle, const QString &correctTitle,
                       const QString &dateTitle)
{
    QStringList lines;
    lines.reserve(rows.size() + 1);
    lines << QStringList{csvField(rankTitle),   QStringLiteral("Name"), QStringLiteral("ID"), csvField(correctTitle),
                         QStringLiteral("Min"), QStringLiteral("Sec"),  csvField(dateTitle)}
                 .join(u',');
    for (const RankedRow &r : rows) {
        // The key is the learner's name, a comma and the ID: it fills the two columns Name and ID.
        const qsizetype comma = r.row.Name.indexOf(u',');
        // Only the first comma splits: key A,B,C gives Name A and ID B,C; a key without a comma
        // gives an empty ID.
        const QString name = comma < 0 ? r.row.Name : r.row.Name.left(comma);
        const QString id = comma < 0 ? QString() : r.row.Name.mid(comma + 1);
        lines << QStringList{QString::number(r.Rang),
                             csvField(name),
                             csvField(id),
                             QString::number(r.row.Score),
                             QString::number(r.Min),
                             QString::number(r.Sec),
                             csvDate(TrainingDb::datumFromText(r.row.Datum))}
                     .join(u',');
    }
    return lines;
}

} // namespace examora::records
