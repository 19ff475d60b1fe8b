/*
 * Turns web and mail addresses written out in a QTextDocument into links to themselves.
 * markWebAddresses runs a regular expression over each text block, addressLength trims sentence
 * punctuation off the end of each match, and holdsLink skips any range that overlaps an existing
 * anchor. One cursor then merges the link format over each remaining range.
 */
#include "WebAddresses.h"

#include <QGuiApplication>
#include <QPalette>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace examora::quiz {

namespace {

/** The length of an address once the punctuation of the sentence around it is left off: a closing
 *  bracket belongs to it only when it opened one itself. */
qsizetype addressLength(QStringView match)
{
    qsizetype length = match.size();
    while (length > 0) {
        const QChar last = match.at(length - 1);
        if (QStringView(u".,;:!?'\"").contains(last)) {
            --length;
            continue;
        }
        const QChar open = last == u')' ? u'(' : last == u']' ? u'[' : last == u'}' ? u'{' : QChar();
        if (!open.isNull() && match.first(length).count(open) < match.first(length).count(last)) {
            --length;
            continue;
        }
        break;
    }
    return length;
}

bool holdsLink(const QTextBlock &block, int from, int to)
{
    for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        // The fragment [position, position + length) overlaps the range [from, to) and is already
        // an anchor.
        if (fragment.position() < to && fragment.position() + fragment.length() > from &&
            fragment.charFormat().isAnchor())
            return true;
    }
    return false;
}

} // namespace

void markWebAddresses(QTextDocument *document)
{
    // Compiled once. A match stops at whitespace, angle brackets or a double quote.
    static const QRegularExpression address(QStringLiteral("\\b(https?://|mailto:)[^\\s<>\"]+"),
                                            QRegularExpression::CaseInsensitiveOption);
    QTextCursor cursor(document);
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        const QString text = block.text();
        for (QRegularExpressionMatchIterator it = address.globalMatch(text); it.hasNext();) {
            const QRegularExpressionMatch match = it.next();
            const qsizetype length = addressLength(match.capturedView());
            // A scheme alone ("http://.") is no address.
            if (length <= match.capturedLength(1))
                continue;
            const QString target = match.captured().left(length);
            // The match offset is relative to the block, so the block's position makes it a
            // document position.
            const int from = block.position() + int(match.capturedStart());
            const int to = from + int(length);
            if (holdsLink(block, from, to))
                continue;
            QTextCharFormat link;
            link.setAnchor(true);
            link.setAnchorHref(target);
            link.setFontUnderline(true);
            link.setForeground(QGuiApplication::palette().link());
            cursor.setPosition(from);
            cursor.setPosition(to, QTextCursor::KeepAnchor);
            // Merging keeps the text's other formatting, such as its font, and adds the link
            // attributes.
            cursor.mergeCharFormat(link);
        }
    }
}

} // namespace examora::quiz
