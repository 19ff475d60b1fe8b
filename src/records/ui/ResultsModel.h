#pragma once

#include <QAbstractTableModel>
#include <QColor>
#include <QFont>
#include <QList>
#include <QStringList>

#include "records/core/RankingExport.h"

namespace examora::records {

/**
 * The results grid's six columns (rank, learner, % correct, minutes, seconds, date) over the ranked
 * rows, with each column's font, colours and alignment. Texts are made when a cell is shown, so a
 * ranking of many thousand rows fills the grid at once.
 */
class ResultsModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column
    {
        Rang,
        Name,
        Score,
        Min,
        Sec,
        Datum,
        ColumnCount
    };

    explicit ResultsModel(QObject *parent = nullptr);

    void setRows(QList<RankedRow> rows);
    void clear() { setRows({}); }
    const QList<RankedRow> &rows() const { return m_rows; }

    /** The column titles, in column order. */
    void setTitles(const QStringList &titles);
    QStringList titles() const { return m_titles; }

    /** "Money green", the background of the name and date columns. */
    static QColor moneyGreen() { return QColor(192, 220, 192); }

    /** The font of a column's cells. */
    static QFont cellFont(int column);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    QList<RankedRow> m_rows;
    QStringList m_titles;
};

} // namespace examora::records
