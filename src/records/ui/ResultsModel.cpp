/*
 * Presents ranked rows as a flat six-column table model. data() computes each cell's text, font,
 * colour and alignment per role when a view asks, and stores none of them. setRows replaces the
 * whole list inside a model reset, so views drop every index they held. setTitles pads the titles
 * to one per column and tells views that every header changed. Fonts are the application font at
 * fixed pixel sizes.
 */
#include "ResultsModel.h"

#include <QBrush>
#include <QFont>
#include <QGuiApplication>
#include <QPalette>

#include "records/core/ResultsReport.h"

namespace examora::records {

namespace {

// Starts from the application font, so only size and weight differ from the rest of the program.
QFont fontOf(int pixels, bool bold = false)
{
    QFont font = QGuiApplication::font();
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

} // namespace

QFont ResultsModel::cellFont(int column)
{
    // Rank is 17 px bold, name and date are 13 px, and score, minutes and seconds are 17 px plain.
    if (column == Rang)
        return fontOf(17, true);
    return fontOf(column == Name || column == Datum ? 13 : 17);
}

// Titles start as ColumnCount empty strings, so headerData has an entry for every column before
// setTitles is called.
ResultsModel::ResultsModel(QObject *parent) : QAbstractTableModel(parent), m_titles(ColumnCount) {}

void ResultsModel::setRows(QList<RankedRow> rows)
{
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

void ResultsModel::setTitles(const QStringList &titles)
{
    m_titles = titles;
    // A short list is padded with empty titles. A longer list keeps its extra entries, which
    // headerData never reads because it stops at ColumnCount.
    while (m_titles.size() < ColumnCount)
        m_titles.append(QString());
    emit headerDataChanged(Qt::Horizontal, 0, ColumnCount - 1);
}

int ResultsModel::rowCount(const QModelIndex &parent) const
{
    // A flat table has no child rows, so any valid parent gets zero.
    return parent.isValid() ? 0 : int(m_rows.size());
}

int ResultsModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant ResultsModel::data(const QModelIndex &index, int role) const
{
    // A row past the end of the list answers with an empty variant for every role.
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const int column = index.column();
    switch (role) {
    case Qt::DisplayRole: {
        const RankedRow &r = m_rows.at(index.row());
        switch (column) {
        case Rang:
            return QString::number(r.Rang);
        case Name:
            return r.row.Name;
        case Score:
            return QString::number(r.row.Score);
        case Min:
            return QString::number(r.Min);
        case Sec:
            return QString::number(r.Sec);
        case Datum:
            return datumDisplayText(r.row.Datum);
        }
        return {};
    }
    case Qt::FontRole:
        return cellFont(column);
    case Qt::BackgroundRole:
        switch (column) {
        case Rang:
            return QBrush(QColor(240, 202, 166));
        case Score:
            return QBrush(QColor(240, 251, 255));
        case Min:
        case Sec:
            // Minutes and seconds take the palette's tooltip background, so they follow the system
            // colours while the other columns use fixed colours.
            return QGuiApplication::palette().brush(QPalette::ToolTipBase);
        default:
            return QBrush(moneyGreen());
        }
    case Qt::ForegroundRole:
        return QBrush(column == Min || column == Sec ? QColor(0, 0, 128) : QColor(Qt::black));
    case Qt::TextAlignmentRole:
        // Date is centred; every other column is left-aligned and vertically centred.
        return int(column == Datum ? Qt::AlignCenter : (Qt::AlignLeft | Qt::AlignVCenter));
    }
    return {};
}

QVariant ResultsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Vertical headers and sections outside 0..ColumnCount-1 get the base class's default answer.
    if (orientation != Qt::Horizontal || section < 0 || section >= ColumnCount)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role == Qt::DisplayRole)
        return m_titles.value(section);
    if (role == Qt::FontRole)
        return fontOf(15, true);
    return {};
}

} // namespace examora::records
