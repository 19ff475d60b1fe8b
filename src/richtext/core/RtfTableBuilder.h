#pragma once

#include <vector>

#include <QList>
#include <QPointer>
#include <QTextCursor>
#include <QTextTable>

#include "RtfKeywords.h"

namespace examora::richtext::rtf {

class ColorTable;

/**
 * Builds QTextTables, nested ones too, from RTF rows: the row definition (\trowd, \cellx, shading,
 * borders) and the cell and row ends the reader passes on. It moves the document's cursor (which it
 * does not own) into the cell that content goes to. Bounded against hostile input: at most
 * kMaxTableDepth levels, 64 columns (further cells run on in the last), and a table that grows
 * beyond a few hundred rows goes on as a new table, since QTextTable slows down with its size.
 */
class TableBuilder
{
public:
    explicit TableBuilder(QTextCursor &cursor) : m_cursor(cursor) {}

    /** A row definition word. */
    void word(TableOp op, int value, int param);

    /** How many tables are open, the outermost first. */
    int depth() const { return int(m_tables.size()); }

    /**
     * Opens and closes tables until `level` are open and moves the cursor to where the next
     * content of the innermost goes. True when the cursor was moved to a fresh place (a cell or
     * after a table), where no paragraph has begun.
     */
    bool enter(int level);
    /** Closes the innermost table and leaves the cursor after it. True when the cursor moved. */
    bool close();

    /** The current cell has ended: content goes on in the next. False when there is no next: no
     *  table is open, or the row is at its last column, where further cells run on. */
    bool endCell();
    /**
     * The row at `level` has ended (its last paragraph is already finished): nested tables below
     * it close, the first row's definition fixes the column widths, and cells get their shading.
     * True when the cursor moved.
     */
    bool endRow(int level, const ColorTable &colors);

private:
    struct CellDef
    {
        int right = 0;
        int shading = 0;
    };

    struct Context
    {
        QPointer<QTextTable> table;
        int row = 0;
        int col = 0;
        int rowsAllocated = 1;
        bool rowEnded = false;
        bool cellPending = false;
        bool widthsSet = false;
        bool borders = false;
        QList<int> widths; ///< twips
    };

    void open();
    bool settle(Context &t);
    void applyRowDefinition(Context &t, const ColorTable &colors);

    QTextCursor &m_cursor;
    std::vector<Context> m_tables;
    std::vector<CellDef> m_rowDefs;
    int m_rowLeft = 0;
    int m_cellShading = 0;
    bool m_rowBorders = false;
    BorderTarget m_borderTarget = BorderTarget::None;
};

} // namespace examora::richtext::rtf
