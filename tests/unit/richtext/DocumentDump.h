/*
 * Writes a QTextDocument out as indented text lines so tests can compare documents. dump starts
 * dumpFrame at the root frame. dumpFrame gives each table a heading line, lists its cells, and
 * recurses into nested frames. Each block goes through dumpBlock, which adds the paragraph format
 * from dumpBlockFormat and, for each fragment, either its character format from dumpCharFormat or
 * an image summary. Numbers pass through number and colours through colorName, so equal layouts
 * give equal strings. blockTexts, formatAt and blockWith fetch text, formats and blocks for checks
 * made outside the dump.
 */
#pragma once

// Test helpers: a document written out as text, so two documents compare in one QCOMPARE and a
// difference shows where it is.

#include <QFile>
#include <QStringList>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>

#include "common/FileBytes.h"
#include "richtext/core/TextProperties.h"

namespace examora::richtext::test {

inline QString number(double v)
{
    return QString::number(std::round(v * 100) / 100, 'g', 8);
}

// Any brush with a style keeps only its colour's #rrggbb name, so two brushes that differ only in
// pattern or gradient dump the same.
inline QString colorName(const QBrush &brush)
{
    return brush.style() == Qt::NoBrush ? QStringLiteral("none") : brush.color().name();
}

/** The effective font family: the format's own, else the document's default. */
inline QString familyOf(const QTextDocument &doc, const QTextCharFormat &f)
{
    const QStringList families = f.fontFamilies().toStringList();
    return families.isEmpty() ? doc.defaultFont().family() : families.first();
}

inline double sizeOf(const QTextDocument &doc, const QTextCharFormat &f)
{
    // An unset point size reads as 0, so anything not positive falls back to the document's
    // default, and the dump shows the size actually used.
    return f.fontPointSize() > 0 ? f.fontPointSize() : doc.defaultFont().pointSizeF();
}

// Family and size always come first. Other entries appear only when they differ from the default
// or their property is set, so a plain fragment dumps as just "family,size".
inline QString dumpCharFormat(const QTextDocument &doc, const QTextCharFormat &f)
{
    QStringList parts;
    parts << familyOf(doc, f) << number(sizeOf(doc, f));
    if (f.fontWeight() != QFont::Normal)
        parts << QStringLiteral("w%1").arg(f.fontWeight());
    if (f.fontItalic())
        parts << "i";
    if (f.underlineStyle() != QTextCharFormat::NoUnderline)
        parts << QStringLiteral("u%1").arg(int(f.underlineStyle()));
    if (f.fontStrikeOut())
        parts << "s";
    // Colours appear only when the property is present, so an explicitly set brush and an
    // inherited one dump differently even when they look alike.
    if (f.hasProperty(QTextFormat::ForegroundBrush))
        parts << "fg" + colorName(f.foreground());
    if (f.hasProperty(QTextFormat::BackgroundBrush))
        parts << "bg" + colorName(f.background());
    if (f.verticalAlignment() != QTextCharFormat::AlignNormal)
        parts << QStringLiteral("va%1").arg(int(f.verticalAlignment()));
    if (f.hasProperty(QTextFormat::FontCapitalization) && f.fontCapitalization() != QFont::MixedCase)
        parts << QStringLiteral("caps%1").arg(int(f.fontCapitalization()));
    if (isHidden(f))
        parts << "hidden";
    if (isProtected(f))
        parts << "protected";
    if (isDisabled(f))
        parts << "disabled";
    if (f.isAnchor())
        parts << "href=" + f.anchorHref();
    return parts.join(u',');
}

// Alignment always prints as its integer flags. Margins and indent print only when non-zero, so a
// left margin of 36 and a first-line indent of -18 add "l36,fi-18".
inline QString dumpBlockFormat(const QTextDocument &doc, const QTextBlock &block)
{
    const QTextBlockFormat f = block.blockFormat();
    QStringList parts;
    parts << QStringLiteral("align%1").arg(int(f.alignment()));
    for (const auto &[name, value] : {std::pair{"l", f.leftMargin()},
                                      {"r", f.rightMargin()},
                                      {"fi", f.textIndent()},
                                      {"sb", f.topMargin()},
                                      {"sa", f.bottomMargin()}})
        if (value != 0)
            parts << name + number(value);
    if (f.lineHeightType() != QTextBlockFormat::SingleHeight)
        parts << QStringLiteral("lh%1:%2").arg(f.lineHeightType()).arg(number(f.lineHeight()));
    for (const QTextOption::Tab &tab : f.tabPositions())
        parts << QStringLiteral("tab%1@%2").arg(int(tab.type)).arg(number(tab.position));
    if (f.pageBreakPolicy() != QTextFormat::PageBreak_Auto)
        parts << QStringLiteral("pb%1").arg(int(f.pageBreakPolicy()));
    if (f.layoutDirection() == Qt::RightToLeft)
        parts << "rtl";
    if (const QTextList *list = block.textList()) {
        const QTextListFormat lf = list->format();
        // Style, indent, prefix, suffix and this block's item number go in one entry. The second
        // item of an indent-1 list with suffix "." gives "list<style>:1[|.]#2".
        parts << QStringLiteral("list%1:%2[%3|%4]#%5")
                     .arg(int(lf.style()))
                     .arg(lf.indent())
                     .arg(lf.numberPrefix(), lf.numberSuffix())
                     .arg(list->itemNumber(block));
        if (lf.hasProperty(TextProperty::ListStart))
            parts << QStringLiteral("start%1").arg(lf.intProperty(TextProperty::ListStart));
    }
    Q_UNUSED(doc)
    return parts.join(u',');
}

inline QString dumpBlock(const QTextDocument &doc, const QTextBlock &block)
{
    QString out = QStringLiteral("P(%1)").arg(dumpBlockFormat(doc, block));
    for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        const QTextCharFormat f = fragment.charFormat();
        // Images print their size, whether the document returns a resource under the image's name,
        // and the byte count of any OpaqueRtf data (never the bytes). continue keeps their
        // character format off the line.
        if (f.isImageFormat()) {
            const QTextImageFormat image = f.toImageFormat();
            const bool hasResource = !doc.resource(QTextDocument::ImageResource, QUrl(image.name())).isNull();
            const QByteArray opaque = image.property(TextProperty::OpaqueRtf).toByteArray();
            out += QStringLiteral(" [image %1x%2 %3%4]")
                       .arg(number(image.width()), number(image.height()),
                            hasResource ? QStringLiteral("shown") : QStringLiteral("missing"),
                            opaque.isEmpty() ? QString() : QStringLiteral(" opaque:%1").arg(opaque.size()));
            continue;
        }
        // The two-argument arg fills %1 and %2 in one pass, so fragment text that itself contains
        // "%2" is not replaced by the format.
        out += QStringLiteral(" \"%1\"{%2}").arg(fragment.text(), dumpCharFormat(doc, f));
    }
    return out;
}

// A table becomes a TABLE line, then one CELL line per position in row-major order, with the cell
// content indented four more spaces. Any other frame adds no line of its own and lists its content
// at the caller's indent.
inline void dumpFrame(const QTextDocument &doc, QTextFrame *frame, const QString &indent, QStringList &out)
{
    if (auto *table = qobject_cast<QTextTable *>(frame)) {
        const QTextTableFormat tf = table->format();
        QStringList widths;
        for (const QTextLength &w : tf.columnWidthConstraints())
            widths << QStringLiteral("%1:%2").arg(int(w.type())).arg(number(w.rawValue()));
        out << indent + QStringLiteral("TABLE %1x%2 border%3 widths[%4]")
                            .arg(table->rows())
                            .arg(table->columns())
                            .arg(number(tf.border()), widths.join(u' '));
        for (int r = 0; r < table->rows(); ++r)
            for (int c = 0; c < table->columns(); ++c) {
                // cellAt returns the spanning cell for every position it covers, so a merged cell
                // and its content are listed under each of those positions.
                const QTextTableCell cell = table->cellAt(r, c);
                QString head = indent + QStringLiteral("  CELL %1,%2").arg(r).arg(c);
                if (cell.format().hasProperty(QTextFormat::BackgroundBrush))
                    head += " bg" + colorName(cell.format().background());
                out << head;
                for (QTextFrame::iterator it = cell.begin(); !it.atEnd(); ++it) {
                    if (it.currentFrame())
                        dumpFrame(doc, it.currentFrame(), indent + "    ", out);
                    else
                        out << indent + "    " + dumpBlock(doc, it.currentBlock());
                }
            }
        // A table is a frame too, so returning here keeps its cell content from being listed again
        // by the loop below.
        return;
    }
    for (QTextFrame::iterator it = frame->begin(); !it.atEnd(); ++it) {
        if (it.currentFrame())
            dumpFrame(doc, it.currentFrame(), indent, out);
        else
            out << indent + dumpBlock(doc, it.currentBlock());
    }
}

/** Every block with its paragraph format and its fragments with their character formats,
 *  tables with their cells, pictures with their size. */
inline QString dump(const QTextDocument &doc)
{
    QStringList out;
    dumpFrame(doc, doc.rootFrame(), QString(), out);
    return out.join(u'\n');
}

/** The text of every block (raw: hidden text, line separators and all), blocks joined by '\n'. */
inline QString blockTexts(const QTextDocument &doc)
{
    QStringList texts;
    // Walking from begin() with next() visits every block in document order, including blocks
    // inside table cells.
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        texts << b.text();
    return texts.join(u'\n');
}

/** The character format of the first character of the first occurrence of needle. */
inline QTextCharFormat formatAt(const QTextDocument &doc, const QString &needle)
{
    // find without flags ignores case and searches from the start. No match gives a
    // default-constructed format.
    const QTextCursor found = doc.find(needle);
    if (found.isNull())
        return {};
    // The cursor only reads, but QTextCursor needs a non-const document. charFormat reports the
    // character before the cursor: "abc" found at 2 puts the cursor at 3, which gives the format
    // of 'a'.
    QTextCursor c(const_cast<QTextDocument *>(&doc));
    c.setPosition(found.selectionStart() + 1);
    return c.charFormat();
}

/** The block whose text is needle, else the first block containing it. */
inline QTextBlock blockWith(const QTextDocument &doc, const QString &needle)
{
    // A block whose whole text equals needle wins over earlier blocks that merely contain it. If
    // neither is found, an invalid QTextBlock is returned.
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        if (b.text() == needle)
            return b;
    const QTextCursor found = doc.find(needle);
    return found.isNull() ? QTextBlock() : found.block();
}

} // namespace examora::richtext::test
