/*
 * Converts between a rich text document and plain lines: reading decodes the bytes, splits them
 * into lines and puts each line into its own paragraph, and writing walks the document's frames to
 * produce what a reader sees, then encodes the lines. The walk recurses through frames, turning
 * each ordinary paragraph into one or more lines and each table row into a single tab-separated
 * line. Cells are flattened to one line each so that row lines keep their column count.
 */
#include "PlainText.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

#include "ListLabels.h"
#include "TextProperties.h"
#include "base/core/TextFile.h"

namespace examora::richtext {

namespace {

/** The visible text of a block, with its list label; line breaks inside it stay U+2028. */
QString blockText(const QTextBlock &block)
{
    QString text;
    // A list item's label and a tab lead its text, so "1." or a bullet stays visible in plain
    // text.
    const QString label = listItemLabel(block);
    if (!label.isEmpty())
        text = label + u'\t';
    for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        // Hidden runs and pictures have no readable text, so they are left out rather than turned
        // into placeholders.
        if (!fragment.isValid() || isHidden(fragment.charFormat()) || fragment.charFormat().isImageFormat())
            continue;
        text += fragment.text();
    }
    // Any object replacement characters left in the remaining runs are dropped, so embedded
    // objects leave no stray character.
    text.remove(QChar::ObjectReplacementCharacter);
    return text;
}

// Declared ahead because cells may hold nested frames, making cellText and frameLines call each
// other.
void frameLines(QTextFrame *frame, QStringList &lines);

/** A cell on one line: its paragraphs (and nested tables) joined by spaces. */
QString cellText(const QTextTableCell &cell)
{
    QStringList parts;
    for (QTextFrame::iterator it = cell.begin(); !it.atEnd(); ++it) {
        if (QTextFrame *child = it.currentFrame()) {
            QStringList inner;
            frameLines(child, inner);
            parts += inner;
        } else {
            parts += blockText(it.currentBlock());
        }
    }
    // Empty paragraphs are dropped so they add no doubled spaces between a cell's parts.
    parts.removeAll(QString());
    QString text = parts.join(u' ');
    // Line breaks and tabs become spaces: either would break the one-line, tab-separated shape of
    // the row.
    text.replace(QChar::LineSeparator, u' ');
    text.replace(u'\t', u' ');
    return text;
}

void frameLines(QTextFrame *frame, QStringList &lines)
{
    // A table is handled entirely here and its frame's blocks are not walked again below.
    if (auto *table = qobject_cast<QTextTable *>(frame)) {
        for (int r = 0; r < table->rows(); ++r) {
            QStringList cells;
            for (int c = 0; c < table->columns(); ++c) {
                const QTextTableCell cell = table->cellAt(r, c);
                // A spanned cell is answered for every position it covers; only its top-left
                // position gets the text and the others stay empty, so columns line up. A row of
                // three columns whose first cell spans two gives "A\t\tC".
                cells += (cell.row() == r && cell.column() == c) ? cellText(cell) : QString();
            }
            lines += cells.join(u'\t');
        }
        return;
    }
    // Non-table frames are walked in order; each paragraph yields one line per line break inside
    // it.
    for (QTextFrame::iterator it = frame->begin(); !it.atEnd(); ++it) {
        if (QTextFrame *child = it.currentFrame())
            frameLines(child, lines);
        else
            lines += blockText(it.currentBlock()).split(QChar::LineSeparator);
    }
}

} // namespace

void PlainText::read(const QByteArray &bytes, QTextDocument *document)
{
    const bool undo = document->isUndoRedoEnabled();
    // Turning undo off while loading keeps the load out of the undo history and discards earlier
    // history; the previous setting is restored afterwards.
    document->setUndoRedoEnabled(false);
    document->clear();
    QTextCursor cursor(document);
    cursor.beginEditBlock();
    const QStringList lines = base::splitLines(base::decodePlainText(bytes));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // The first line goes into the block the cleared document already has; each later line
        // opens a new block, so n lines make exactly n paragraphs.
        if (i > 0)
            cursor.insertBlock();
        cursor.insertText(lines.at(i));
    }
    cursor.endEditBlock();
    document->setUndoRedoEnabled(undo);
    // The freshly loaded text counts as saved, matching the bytes it came from.
    document->setModified(false);
}

QStringList PlainText::lines(const QTextDocument &document)
{
    QStringList lines;
    frameLines(document.rootFrame(), lines);
    return lines;
}

QByteArray PlainText::write(const QTextDocument &document)
{
    const QStringList all = lines(document);
    // An empty document walks to a single empty line; it writes no bytes instead of a lone CR LF.
    if (all.size() == 1 && all.first().isEmpty())
        return {};
    return base::encodePlainText(base::joinCrLf(all));
}

} // namespace examora::richtext
