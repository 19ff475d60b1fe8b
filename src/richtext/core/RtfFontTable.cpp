/*
 * Builds the \fonttbl entries. Each entry gathers its name from raw bytes and Unicode characters,
 * decoded in the entry's own code page. On ';' or the table's end, the entry settles the code page
 * its text uses, including the symbol and dingbat layouts. A lookup of a negative index goes to
 * the default font, and an unknown font falls back to the ANSI code page.
 */
#include "RtfFontTable.h"

#include "CodePages.h"

namespace examora::richtext::rtf {

const FontEntry *FontTable::font(int index) const
{
    const auto it = m_fonts.constFind(index < 0 ? m_defaultFont : index);
    return it == m_fonts.constEnd() ? nullptr : &it.value();
}

int FontTable::codePageOf(int index) const
{
    const FontEntry *entry = font(index);
    return entry ? entry->codePage : m_ansiCodePage;
}

void FontTable::beginEntry(int index)
{
    // An entry whose ';' never came is finished before the next one starts.
    if (!m_name.isEmpty() || !m_nameText.isEmpty())
        finishEntry();
    m_entry = index;
    m_fonts[index] = FontEntry();
    // Until finishEntry settles it, the new font uses the document's ANSI code page.
    m_fonts[index].codePage = m_ansiCodePage;
}

void FontTable::setCharset(int charset)
{
    if (m_entry >= 0)
        m_fonts[m_entry].charset = charset;
}

void FontTable::setCodePage(int cpg)
{
    if (m_entry >= 0)
        m_fonts[m_entry].cpg = cpg;
}

void FontTable::addByte(char byte)
{
    if (byte == ';')
        finishEntry();
    else
        m_name.append(byte);
}

void FontTable::addChar(char16_t ch)
{
    if (m_entry < 0 || ch < 0x20)
        return;
    if (!m_name.isEmpty()) {
        // Bytes gathered so far are decoded before the Unicode character is added, so the name
        // keeps its order.
        m_nameText += m_decoder.decode(nameCodePage(), m_name);
        m_name.clear();
    }
    m_nameText.append(QChar(ch));
}

void FontTable::end()
{
    if (!m_name.isEmpty() || !m_nameText.isEmpty())
        finishEntry();
}

int FontTable::nameCodePage() const
{
    const auto it = m_fonts.constFind(m_entry);
    if (it == m_fonts.constEnd())
        return m_ansiCodePage;
    // \cpg wins over \fcharset, which wins over the ANSI code page.
    const int cp = it->cpg > 0        ? it->cpg
                   : it->charset >= 0 ? codePageForCharset(it->charset, m_ansiCodePage)
                                      : m_ansiCodePage;
    // Font names are written in the font's own code page; the symbol layouts only concern the text.
    return (cp == SymbolCodePage || cp == DingbatCodePage) ? 1252 : cp;
}

void FontTable::finishEntry()
{
    // Name text outside any entry is dropped.
    if (m_entry < 0) {
        m_name.clear();
        m_nameText.clear();
        return;
    }
    const QString name = (m_nameText + m_decoder.decode(nameCodePage(), m_name)).trimmed();
    FontEntry &entry = m_fonts[m_entry];
    int cp = entry.cpg > 0        ? entry.cpg
             : entry.charset >= 0 ? codePageForCharset(entry.charset, m_ansiCodePage)
                                  : m_ansiCodePage;
    entry.name = name;
    const QString lower = name.toLower();
    // A font named Symbol always uses the symbol layout; a symbol-page font named like Wingdings,
    // Webdings, Marlett or a dingbat font uses the dingbat layout.
    if (lower == QLatin1String("symbol"))
        cp = SymbolCodePage;
    else if (cp == SymbolCodePage &&
             (lower.startsWith(QLatin1String("wingdings")) || lower.startsWith(QLatin1String("webdings")) ||
              lower.startsWith(QLatin1String("marlett")) || lower.contains(QLatin1String("dingbat"))))
        cp = DingbatCodePage;
    entry.codePage = cp;
    m_name.clear();
    m_nameText.clear();
    // Characters that follow are dropped until beginEntry starts the next font.
    m_entry = -1;
}

} // namespace examora::richtext::rtf
