#pragma once

#include <optional>

#include <QList>
#include <QString>
#include <QStringList>

#include "Rows.h"

namespace examora::records {

/** One row of the question statistics: how often a question was answered, in what time, how often wrongly. */
struct StatisticsRow
{
    qint64 FrageNo = 0;
    qint64 Anzahl = 0;
    double FrTime = 0;
    /** Empty when the question was never answered wrongly in the range. */
    std::optional<qint64> AnzahlF;
    qint64 Prozent = 0;

    bool operator==(const StatisticsRow &) const = default;
};

/** Wrong answers in percent of the answers, rounded to the nearest integer with a half going to the even one. */
qint64 wrongPercent(qint64 wrong, qint64 answered);

/** The statistics rows: each question's times with its wrong count looked up by question number. */
QList<StatisticsRow> statisticsRows(const QList<QuestionTimeRow> &times, const QList<WrongCountRow> &wrong);

/**
 * The statistics as comma-separated lines: the header from the grid's column titles followed by ",in %",
 * then one line per question. The average time is written with '.' and all its significant digits, so that
 * a file reads back the same on every machine; fields are quoted only where needed.
 */
QStringList statisticsCsv(const QList<StatisticsRow> &rows, const QString &questionTitle, const QString &timeTitle,
                          const QString &wrongTitle);

} // namespace examora::records
