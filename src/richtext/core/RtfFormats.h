#pragma once

#include <utility>
#include <vector>

#include <QTextBlockFormat>
#include <QTextCharFormat>

#include "RtfState.h"

namespace examora::richtext::rtf {

class ColorTable;
class FontTable;

/**
 * Turns the reader's character state into QTextCharFormats, looking fonts and colours up in the
 * document's tables (which it only reads). The last few formats are kept, since documents switch
 * between a handful of them over and over.
 */
class CharFormats
{
public:
    CharFormats(const FontTable &fonts, const ColorTable &colors);

    /** The format of text with these properties; valid until the next call. */
    const QTextCharFormat &format(const CharState &chr);
    /** Forgets the formats made so far, after a change to the tables they were made from. */
    void clear();

private:
    QTextCharFormat build(const CharState &chr) const;

    const FontTable &m_fonts;
    const ColorTable &m_colors;
    std::vector<std::pair<CharState, QTextCharFormat>> m_formats;
    size_t m_next = 0;
};

/** The block format of a paragraph, without its left margin and first-line indent (those depend on
 *  whether it is a list item). */
QTextBlockFormat blockFormat(const ParaState &para);

} // namespace examora::richtext::rtf
