/*
 * Builds the export copy on a clone in three passes: hidden fragments are cut out, each form feed
 * becomes a block break that opens a new page, and items of lists starting elsewhere than 1 become
 * plain paragraphs with their label typed in. Labels are taken only after the first two passes
 * have reshaped the text.
 */
#include "ExportCopy.h"

#include <QList>
#include <QPair>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>

#include "ListLabels.h"
#include "TextProperties.h"

namespace examora::richtext {

namespace {

void removeHiddenText(QTextDocument &document)
{
    QTextCursor cursor(&document);
    for (QTextBlock block = document.lastBlock(); block.isValid(); block = block.previous()) {
        // Ranges are collected first, since deleting text while walking the block's fragments
        // would leave the iterator on stale positions.
        QList<QPair<int, int>> hidden;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (fragment.isValid() && isHidden(fragment.charFormat()))
                hidden.append({fragment.position(), fragment.length()});
        }
        // Deleting from the last range back, and walking blocks from the last, keeps every
        // position still to be used in front of the text already removed.
        for (auto it = hidden.crbegin(); it != hidden.crend(); ++it) {
            cursor.setPosition(it->first);
            cursor.setPosition(it->first + it->second, QTextCursor::KeepAnchor);
            cursor.removeSelectedText();
        }
    }
}

// Each found feed is removed and a block inserted where it stood, so "ab", feed, "cd" becomes the
// blocks "ab" and "cd", the second breaking the page before it.
void splitAtFormFeeds(QTextDocument &document)
{
    const QString formFeed(QChar(0x0C));
    QTextCursor cursor = document.find(formFeed);
    while (!cursor.isNull()) {
        const int at = cursor.selectionStart();
        cursor.removeSelectedText();
        cursor.setPosition(at);
        QTextBlockFormat format = cursor.blockFormat();
        format.setPageBreakPolicy(format.pageBreakPolicy() | QTextFormat::PageBreak_AlwaysBefore);
        cursor.insertBlock(format, cursor.charFormat());
        cursor = document.find(formFeed, cursor.position());
    }
}

bool startsElsewhere(const QTextList *list)
{
    const QTextListFormat format = list->format();
    return format.hasProperty(TextProperty::ListStart) && format.intProperty(TextProperty::ListStart) != 1;
}

/** Items of lists that do not start at 1 become paragraphs led by their number and a tab, indented as
 *  the list was. */
void writeOutListNumbers(QTextDocument &document)
{
    // Every label is taken before any block leaves its list, since removing one item renumbers the
    // items after it.
    QList<QPair<QTextBlock, QString>> items;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        if (const QTextList *list = block.textList(); list && startsElsewhere(list))
            items.append({block, listItemLabel(block)});
    for (const auto &[block, label] : std::as_const(items)) {
        QTextList *list = block.textList();
        const int indent = list->format().indent();
        list->remove(block);
        QTextCursor cursor(block);
        QTextBlockFormat format = block.blockFormat();
        format.setIndent(std::max(0, indent - 1));
        format.setTextIndent(0);
        cursor.setBlockFormat(format);
        cursor.setPosition(block.position());
        // The label copies the look of the item's first text, or the block's format when the item
        // is empty; the anchor is cleared so the label joins no link.
        QTextCharFormat text = block.begin().atEnd() ? block.charFormat() : block.begin().fragment().charFormat();
        text.setAnchor(false);
        text.clearProperty(TextProperty::Hidden); // hidden text is gone already; its format may linger

        cursor.insertText(label + u'\t', text);
    }
}

} // namespace

std::unique_ptr<QTextDocument> exportCopy(const QTextDocument &document)
{
    std::unique_ptr<QTextDocument> copy(document.clone());
    copy->setUndoRedoEnabled(false);
    removeHiddenText(*copy);
    splitAtFormFeeds(*copy);
    writeOutListNumbers(*copy);
    return copy;
}

} // namespace examora::richtext
