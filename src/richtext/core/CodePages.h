#pragma once

#include <array>
#include <map>
#include <memory>

#include <QByteArrayView>
#include <QString>

struct UConverter;

namespace examora::richtext {

/** Windows' number for the Symbol font's own byte layout (CP_SYMBOL). */
constexpr int SymbolCodePage = 42;
/** Our number for picture fonts (Wingdings and the like): byte b stands for U+F000 + b, as Windows
 *  maps them, because their pictures have no Unicode letters. */
constexpr int DingbatCodePage = 0xF000;

/**
 * The Windows code page of a font character set (RTF \fcharset): 0 gives 1252, 2 the symbol layout,
 * 161 Greek 1253, 204 Cyrillic 1251, 128/134/136/129 the East Asian double-byte pages, 77 and 78 the Mac
 * Roman and Mac Japanese pages (10000, 10001), and so on.
 * The default set (1) and unknown sets give `documentCodePage`.
 */
int codePageForCharset(int charset, int documentCodePage);

/** The font character set a code page belongs to (the inverse of codePageForCharset); 0 for 1252
 *  and for code pages without a set of their own. */
int charsetForCodePage(int codePage);

/** The character a byte shows in the Symbol font: a → α, b → β, p → π, W → Ω, 0xB7 → •, ... */
char16_t symbolToUnicode(uchar byte);
/** The Symbol font byte that shows ch, or -1 when that font has none. */
int unicodeToSymbol(char16_t ch);
/** A whole Symbol font text as the characters it shows. */
QString decodeSymbol(QByteArrayView bytes);

/**
 * Turns bytes of Windows code pages into Unicode. Single-byte pages decode through a 256-entry
 * table built once per page; double-byte pages (932, 936, 949, 950, 10001) and UTF-8 through ICU. A code page that
 * ICU does not know decodes as Windows-1252, so text is never dropped. Bytes a page leaves undefined
 * become U+FFFD, except in 1252, where they stay the C1 controls of the same value (byte-exact).
 * Not thread-safe: one decoder per reader.
 */
class CodePageDecoder
{
public:
    CodePageDecoder();
    ~CodePageDecoder();
    CodePageDecoder(const CodePageDecoder &) = delete;
    CodePageDecoder &operator=(const CodePageDecoder &) = delete;

    /** True for the East Asian double-byte pages (and UTF-8, 65001), whose characters can span
     *  several bytes. */
    static bool isDoubleByte(int codePage);

    /** The table of a single-byte page (the symbol and picture-font layouts included); nullptr for
     *  a double-byte page. */
    const char16_t *singleByteTable(int codePage);
    QString decode(int codePage, QByteArrayView bytes);

private:
    using Table = std::array<char16_t, 256>;
    UConverter *converter(int codePage);

    std::map<int, std::unique_ptr<Table>> m_tables;
    std::map<int, UConverter *> m_converters;
};

} // namespace examora::richtext
