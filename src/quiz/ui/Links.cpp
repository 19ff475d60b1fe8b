#include "Links.h"

#include <utility>
#include <vector>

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
        if (fragment.position() < to && fragment.position() + fragment.length() > from &&
            fragment.charFormat().isAnchor())
            return true;
    }
    return false;
}

struct Span
{
    int from;
    int to;
    QTextCharFormat format;
};

} // namespace

void showLinks(QTextDocument *document)
{
    QTextCharFormat look;
    look.setFontUnderline(true);
    look.setForeground(QGuiApplication::palette().link());

    // Found first, changed after: a change splits and joins the fragments being walked.
    std::vector<Span> spans;
    static const QRegularExpression address(QStringLiteral("\\b(https?://|mailto:)[^\\s<>\"]+"),
                                            QRegularExpression::CaseInsensitiveOption);
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        // A link of a word processor's field often has no look of its own: nobody would see it.
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat format = fragment.charFormat();
            if (format.isAnchor() && !format.anchorHref().isEmpty() &&
                !format.hasProperty(QTextFormat::ForegroundBrush))
                spans.push_back({fragment.position(), fragment.position() + fragment.length(), look});
        }
        const QString text = block.text();
        for (QRegularExpressionMatchIterator it = address.globalMatch(text); it.hasNext();) {
            const QRegularExpressionMatch match = it.next();
            const qsizetype length = addressLength(match.capturedView());
            // A scheme alone ("http://.") is no address.
            if (length <= match.capturedLength(1))
                continue;
            const int from = block.position() + int(match.capturedStart());
            const int to = from + int(length);
            if (holdsLink(block, from, to))
                continue;
            QTextCharFormat link = look;
            link.setAnchor(true);
            link.setAnchorHref(match.captured().left(length));
            spans.push_back({from, to, link});
        }
    }
    QTextCursor cursor(document);
    for (const Span &span : spans) {
        cursor.setPosition(span.from);
        cursor.setPosition(span.to, QTextCursor::KeepAnchor);
        cursor.mergeCharFormat(span.format);
    }
}

} // namespace examora::quiz
