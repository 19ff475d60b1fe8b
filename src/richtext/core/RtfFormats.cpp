#include "RtfFormats.h"

#include <cstdlib>

#include <QStringList>

#include "RtfColorTable.h"
#include "RtfFontTable.h"
#include "RtfUnits.h"
#include "TextProperties.h"

namespace examora::richtext::rtf {

namespace {

constexpr size_t kFormatCache = 16;

} // namespace

CharFormats::CharFormats(const FontTable &fonts, const ColorTable &colors) : m_fonts(fonts), m_colors(colors)
{
    m_formats.reserve(kFormatCache);
}

const QTextCharFormat &CharFormats::format(const CharState &chr)
{
    // Building a format costs more than looking through the few made last.
    for (const auto &[key, format] : m_formats)
        if (key == chr)
            return format;
    QTextCharFormat f = build(chr);
    if (m_formats.size() < kFormatCache) {
        m_formats.emplace_back(chr, f);
        return m_formats.back().second;
    }
    auto &slot = m_formats[m_next++ % kFormatCache];
    slot = {chr, f};
    return slot.second;
}

void CharFormats::clear()
{
    m_formats.clear();
    m_next = 0;
}

QTextCharFormat CharFormats::build(const CharState &chr) const
{
    QTextCharFormat f;
    if (const FontEntry *entry = m_fonts.font(chr.font); entry && !entry->name.isEmpty()) {
        f.setFontFamilies(QStringList{entry->name});
        // The family again as a plain string: Qt hashes formats by their properties but gives every
        // list of families the same hash, so documents with many fonts would look up their formats
        // one by one. Qt 6.4 draws with the list and ignores the string.
        f.setProperty(QTextFormat::FontFamily, entry->name);
    }
    f.setFontPointSize(chr.size / 2.0);
    if (chr.bold)
        f.setFontWeight(QFont::Bold);
    if (chr.italic)
        f.setFontItalic(true);
    if (chr.underline != QTextCharFormat::NoUnderline)
        f.setUnderlineStyle(chr.underline);
    if (chr.strike)
        f.setFontStrikeOut(true);
    if (const QColor fg = m_colors.color(chr.fg); fg.isValid())
        f.setForeground(fg);
    if (const QColor bg = m_colors.color(chr.highlight > 0 ? chr.highlight : chr.bg); bg.isValid())
        f.setBackground(bg);
    if (chr.vertical != QTextCharFormat::AlignNormal)
        f.setVerticalAlignment(chr.vertical);
    if (chr.caps)
        f.setFontCapitalization(QFont::AllUppercase);
    else if (chr.smallCaps)
        f.setFontCapitalization(QFont::SmallCaps);
    if (chr.hidden)
        f.setProperty(TextProperty::Hidden, true);
    if (chr.protect)
        f.setProperty(TextProperty::Protected, true);
    if (chr.disabled)
        f.setProperty(TextProperty::Disabled, true);
    if (!chr.href.isEmpty()) {
        f.setAnchor(true);
        f.setAnchorHref(chr.href);
    }
    return f;
}

QTextBlockFormat blockFormat(const ParaState &p)
{
    QTextBlockFormat f;
    // Left is where a left-to-right paragraph starts anyway; only right-to-left ones need it said.
    if (p.align && (p.align != Qt::AlignLeft || p.rtl))
        f.setAlignment(p.align);
    if (p.ri)
        f.setRightMargin(twipsToPixels(p.ri));
    if (p.sb)
        f.setTopMargin(twipsToPixels(p.sb));
    if (p.sa)
        f.setBottomMargin(twipsToPixels(p.sa));
    if (p.sl) {
        if (p.slmult)
            f.setLineHeight(std::abs(p.sl) * 100.0 / 240.0, QTextBlockFormat::ProportionalHeight);
        else if (p.sl > 0)
            f.setLineHeight(twipsToPixels(p.sl), QTextBlockFormat::MinimumHeight);
        else
            f.setLineHeight(twipsToPixels(-p.sl), QTextBlockFormat::FixedHeight);
    }
    if (!p.tabs.isEmpty())
        f.setTabPositions(p.tabs);
    if (p.pagebb)
        f.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    if (p.rtl)
        f.setLayoutDirection(Qt::RightToLeft);
    return f;
}

} // namespace examora::richtext::rtf
