#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

namespace examora::richtext {
class CodePageDecoder;
}

namespace examora::richtext::rtf {

struct FontEntry
{
    QString name;
    int charset = -1;
    int cpg = 0;
    int codePage = 1252;
};

/**
 * The \fonttbl destination and the document's character set: which font a number names and which
 * code page its text is written in. Font names are collected byte by byte (and as \uN characters)
 * and decoded in the font's own code page when the entry ends. An entry without a number is
 * dropped; a font the table does not name falls back to the document's code page.
 */
class FontTable
{
public:
    explicit FontTable(CodePageDecoder &decoder) : m_decoder(decoder) {}

    /** The document's code page (\ansi, \ansicpg, ...), for text in fonts without one of their own. */
    int ansiCodePage() const { return m_ansiCodePage; }
    void setAnsiCodePage(int codePage) { m_ansiCodePage = codePage; }
    void setDefaultFont(int index) { m_defaultFont = index; }

    /** The entry of a font number; -1 is the default font. Null when the table has none. */
    const FontEntry *font(int index) const;
    /** The code page text in a font is written in. */
    int codePageOf(int index) const;

    /** \fN inside the table: ends the entry being read and starts the next. */
    void beginEntry(int index);
    void setCharset(int charset);
    void setCodePage(int cpg);
    /** A byte of the table's text: part of a font name, or the ';' that ends the entry. */
    void addByte(char byte);
    /** A character of a font name given as Unicode. */
    void addChar(char16_t ch);
    /** The table's group closes: an entry without its ';' still counts. */
    void end();

private:
    void finishEntry();
    int nameCodePage() const;

    CodePageDecoder &m_decoder;
    int m_ansiCodePage = 1252;
    int m_defaultFont = 0;
    QHash<int, FontEntry> m_fonts;
    int m_entry = -1;
    QByteArray m_name;
    QString m_nameText;
};

} // namespace examora::richtext::rtf
