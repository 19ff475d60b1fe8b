/*
 * Builds QTextTables at a shared cursor from RTF table words. word() gathers the current row
 * definition: the left edge, each cell's right edge and shading, and whether borders were given.
 * endCell() and endRow() only mark a cell or row as pending. enter(level) is called before
 * content: it brings the nesting depth to level by closing or opening tables, then settles the
 * pending cell or row by moving the cursor into it. close() trims rows never reached and applies
 * column widths and borders.
 */
#include "RtfTableBuilder.h"

#include <algorithm>

#include <QTextLength>
#include <QTextTableFormat>

#include "RtfColorTable.h"
#include "RtfUnits.h"

namespace examora::richtext::rtf {

namespace {

constexpr int kMaxColumns = 64;    // Word's own limit is 63
constexpr int kMaxRowChunk = 256;  // rows are added in chunks; QTextTable re-indexes per addition
constexpr int kMaxTableRows = 500; // a longer table goes on as a new table: QTextTable slows down
                                   // with every row added or removed in proportion to its size

} // namespace

void TableBuilder::word(TableOp op, int value, int param)
{
    switch (op) {
    case TableOp::RowDefaults:
        m_rowDefs.clear();
        m_rowLeft = 0;
        // Shading and border flags belong to the row definition being built, so a new definition
        // starts without them.
        m_cellShading = 0;
        m_rowBorders = false;
        return;
    case TableOp::RowLeft:
        m_rowLeft = clampTwips(param);
        return;
    case TableOp::CellRight:
        // Each right edge takes the shading given since the previous edge; edges past 64 are
        // dropped, and the shading resets either way.
        if (m_rowDefs.size() < size_t(kMaxColumns))
            m_rowDefs.push_back({clampTwips(param), m_cellShading});
        m_cellShading = 0;
        return;
    case TableOp::CellShading:
        m_cellShading = std::max(0, param);
        return;
    case TableOp::BorderTarget:
        m_borderTarget = BorderTarget(value);
        return;
    case TableOp::BorderStyle:
        // Only borders aimed at cells or rows mark the table as bordered; any border style then
        // counts.
        if (m_borderTarget == BorderTarget::Cell || m_borderTarget == BorderTarget::Row)
            m_rowBorders = true;
        return;
    case TableOp::NoBorder:
        return;
    }
}

// Returns true when the cursor moved. Each new nested table opens only after its parent settles
// its pending cell, so it lands inside that cell.
bool TableBuilder::enter(int level)
{
    bool moved = false;
    while (depth() > level)
        moved |= close();
    while (depth() < level) {
        if (!m_tables.empty())
            moved |= settle(m_tables.back());
        open();
        moved = true;
    }
    if (!m_tables.empty()) {
        const Context &top = m_tables.back();
        // Rows count from 0: once 500 rows have ended, the next one starts a new table right after
        // the closed one.
        if (top.rowEnded && top.row + 1 >= kMaxTableRows) {
            moved |= close();
            open();
        }
        moved |= settle(m_tables.back());
    }
    return moved;
}

void TableBuilder::open()
{
    QTextTableFormat format;
    format.setBorder(0);
    format.setCellSpacing(0);
    format.setCellPadding(3);
    format.setBorderCollapse(true);
    Context t;
    t.table = m_cursor.insertTable(1, 1, format);
    m_tables.push_back(t);
}

bool TableBuilder::settle(Context &t)
{
    if (!t.table)
        return false;
    bool moved = false;
    if (t.rowEnded) {
        ++t.row;
        t.col = 0;
        // With 8 rows allocated a chunk adds 8, with 16 it adds 16, and from 256 on each chunk is
        // 256 rows.
        if (t.row >= t.rowsAllocated) {
            // Rows come in growing chunks (the unused ones go when the table ends): QTextTable
            // re-indexes all its cells whenever rows are added.
            const int add = std::clamp(t.rowsAllocated, 8, kMaxRowChunk);
            t.table->appendRows(add);
            t.rowsAllocated += add;
        }
        m_cursor = t.table->cellAt(t.row, 0).firstCursorPosition();
        t.rowEnded = false;
        t.cellPending = false;
        moved = true;
    }
    if (t.cellPending) {
        // A cell index past the last column widens the whole table: index 3 in a two-column table
        // adds two columns.
        if (t.col >= t.table->columns())
            t.table->appendColumns(t.col - t.table->columns() + 1);
        m_cursor = t.table->cellAt(t.row, t.col).firstCursorPosition();
        t.cellPending = false;
        moved = true;
    }
    return moved;
}

// Rows allocated ahead but never reached are removed. Only columns that got a width from the first
// row definition get a fixed width; the rest stay unconstrained.
bool TableBuilder::close()
{
    Context t = m_tables.back();
    m_tables.pop_back();
    if (!t.table)
        return false;
    QTextTable *table = t.table;
    const int used = t.row + 1;
    if (table->rows() > used)
        table->removeRows(used, table->rows() - used);
    QTextTableFormat format = table->format();
    if (!t.widths.isEmpty()) {
        QList<QTextLength> widths;
        for (int c = 0; c < table->columns(); ++c)
            widths.append(c < t.widths.size() ? QTextLength(QTextLength::FixedLength, twipsToPixels(t.widths.at(c)))
                                              : QTextLength());
        format.setColumnWidthConstraints(widths);
    }
    if (t.borders) {
        format.setBorder(1);
        format.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
        format.setBorderBrush(QColor(Qt::black));
    }
    table->setFormat(format);
    // The cursor continues just past the table, in the enclosing cell or the body.
    m_cursor.setPosition(table->lastPosition() + 1);
    return true;
}

bool TableBuilder::endCell()
{
    if (m_tables.empty())
        return false;
    Context &t = m_tables.back();
    // Cell index 63 is the last; further cell ends are refused and their text stays in that cell.
    if (t.col + 1 >= kMaxColumns)
        return false;
    ++t.col;
    t.cellPending = true;
    return true;
}

bool TableBuilder::endRow(int level, const ColorTable &colors)
{
    if (depth() < level)
        return false; // a row end without cells
    bool moved = false;
    // Deeper tables still open are closed so the row end applies to the table at level.
    while (depth() > level)
        moved |= close();
    Context &t = m_tables.back();
    if (!t.table)
        return moved;
    applyRowDefinition(t, colors);
    t.rowEnded = true;
    t.cellPending = false;
    return moved;
}

void TableBuilder::applyRowDefinition(Context &t, const ColorTable &colors)
{
    // Widths come only from the first row that has a definition. With a left edge of 0 and right
    // edges 2000 and 5000, the widths are 2000 and 3000 twips, each at least 15.
    if (!t.widthsSet && !m_rowDefs.empty()) {
        int left = m_rowLeft;
        for (const CellDef &def : m_rowDefs) {
            t.widths.append(std::max(15, def.right - left));
            left = def.right;
        }
        t.widthsSet = true;
    }
    // Borders are kept once any row has them.
    t.borders = t.borders || m_rowBorders;
    // Shading reaches only cells this row actually ended that also exist in the table; colours the
    // table reports as invalid are skipped.
    const int cells = std::min<int>(t.col, int(m_rowDefs.size()));
    for (int c = 0; c < cells && c < t.table->columns(); ++c) {
        const QColor shade = colors.color(m_rowDefs[size_t(c)].shading);
        if (!shade.isValid())
            continue;
        QTextTableCell cell = t.table->cellAt(t.row, c);
        QTextCharFormat cf = cell.format();
        cf.setBackground(shade);
        cell.setFormat(cf);
    }
}

} // namespace examora::richtext::rtf
