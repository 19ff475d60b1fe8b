#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include "Rows.h"

namespace examora::records {

/** One row of the results table: the ranking row with its rank and its time split into minutes and seconds. */
struct RankedRow
{
    qint64 Rang = 0;
    RankingRow row;
    qint64 Min = 0;
    qint64 Sec = 0;

    bool operator==(const RankedRow &) const = default;
};

/**
 * The rows of a ranking (already in ranking order) with their ranks: the position in the result,
 * counted from 1, so rows equal in score and time still get consecutive, distinct ranks.
 */
QList<RankedRow> rankRows(const QList<RankingRow> &rows);

/**
 * The results table as comma-separated lines: the header from the grid's column titles (rank, % correct
 * and date, in the language in force) and one line per row. A field is quoted (RFC 4180) only when it
 * holds a comma, a quote or a line break, so ordinary files stay as they always were; the learner key is
 * split at its first comma into the Name and ID columns. Dates are written "MM/dd/yyyy HH:mm:ss" (the
 * date alone at midnight), whatever date format is in force, so that a file reads back.
 */
QStringList rankingCsv(const QList<RankedRow> &rows, const QString &rankTitle, const QString &correctTitle,
                       const QString &dateTitle);

/** A field as the export writes it. */
QString csvField(const QString &text);
/** An exercise's date as the export writes it. */
QString csvDate(const QDateTime &datum);

} // namespace examora::records
