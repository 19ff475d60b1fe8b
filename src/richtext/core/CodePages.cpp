/*
 * Maps RTF font character sets to Windows code pages and turns bytes in those pages into Unicode.
 * The static table functions translate in both directions between charset numbers and code pages,
 * and between the Symbol font layout and Unicode. CodePageDecoder caches one 256-entry table per
 * single-byte page and one ICU converter per page, both created on first use. decode tries the
 * table first and uses ICU only for pages that return no table.
 */
#include "CodePages.h"

#include <unicode/ucnv.h>
#include <vector>

#include "base/core/TextFile.h"

namespace examora::richtext {

namespace {

/** The Symbol font from 0x20 to 0xFF. Bytes the font leaves empty map into the private use area
 *  at U+F000 + byte, where Windows puts them as well. */
constexpr char16_t kSymbol[224] = {
    // 0x20
    u' ',
    u'!',
    u'\u2200',
    u'#',
    u'\u2203',
    u'%',
    u'&',
    u'\u220B',
    u'(',
    u')',
    u'\u2217',
    u'+',
    u',',
    u'\u2212',
    u'.',
    u'/',
    // 0x30
    u'0',
    u'1',
    u'2',
    u'3',
    u'4',
    u'5',
    u'6',
    u'7',
    u'8',
    u'9',
    u':',
    u';',
    u'<',
    u'=',
    u'>',
    u'?',
    // 0x40
    u'\u2245',
    u'\u0391',
    u'\u0392',
    u'\u03A7',
    u'\u0394',
    u'\u0395',
    u'\u03A6',
    u'\u0393',
    u'\u0397',
    u'\u0399',
    u'\u03D1',
    u'\u039A',
    u'\u039B',
    u'\u039C',
    u'\u039D',
    u'\u039F',
    // 0x50
    u'\u03A0',
    u'\u0398',
    u'\u03A1',
    u'\u03A3',
    u'\u03A4',
    u'\u03A5',
    u'\u03C2',
    u'\u03A9',
    u'\u039E',
    u'\u03A8',
    u'\u0396',
    u'[',
    u'\u2234',
    u']',
    u'\u22A5',
    u'_',
    // 0x60
    u'\u203E',
    u'\u03B1',
    u'\u03B2',
    u'\u03C7',
    u'\u03B4',
    u'\u03B5',
    u'\u03C6',
    u'\u03B3',
    u'\u03B7',
    u'\u03B9',
    u'\u03D5',
    u'\u03BA',
    u'\u03BB',
    u'\u03BC',
    u'\u03BD',
    u'\u03BF',
    // 0x70
    u'\u03C0',
    u'\u03B8',
    u'\u03C1',
    u'\u03C3',
    u'\u03C4',
    u'\u03C5',
    u'\u03D6',
    u'\u03C9',
    u'\u03BE',
    u'\u03C8',
    u'\u03B6',
    u'{',
    u'|',
    u'}',
    u'\u223C',
    u'\uF07F',
    // 0x80
    u'\uF080',
    u'\uF081',
    u'\uF082',
    u'\uF083',
    u'\uF084',
    u'\uF085',
    u'\uF086',
    u'\uF087',
    u'\uF088',
    u'\uF089',
    u'\uF08A',
    u'\uF08B',
    u'\uF08C',
    u'\uF08D',
    u'\uF08E',
    u'\uF08F',
    // 0x90
    u'\uF090',
    u'\uF091',
    u'\uF092',
    u'\uF093',
    u'\uF094',
    u'\uF095',
    u'\uF096',
    u'\uF097',
    u'\uF098',
    u'\uF099',
    u'\uF09A',
    u'\uF09B',
    u'\uF09C',
    u'\uF09D',
    u'\uF09E',
    u'\uF09F',
    // 0xA0
    u'\u20AC',
    u'\u03D2',
    u'\u2032',
    u'\u2264',
    u'\u2044',
    u'\u221E',
    u'\u0192',
    u'\u2663',
    u'\u2666',
    u'\u2665',
    u'\u2660',
    u'\u2194',
    u'\u2190',
    u'\u2191',
    u'\u2192',
    u'\u2193',
    // 0xB0
    u'\u00B0',
    u'\u00B1',
    u'\u2033',
    u'\u2265',
    u'\u00D7',
    u'\u221D',
    u'\u2202',
    u'\u2022',
    u'\u00F7',
    u'\u2260',
    u'\u2261',
    u'\u2248',
    u'\u2026',
    u'\u23D0',
    u'\u23AF',
    u'\u21B5',
    // 0xC0
    u'\u2135',
    u'\u2111',
    u'\u211C',
    u'\u2118',
    u'\u2297',
    u'\u2295',
    u'\u2205',
    u'\u2229',
    u'\u222A',
    u'\u2283',
    u'\u2287',
    u'\u2284',
    u'\u2282',
    u'\u2286',
    u'\u2208',
    u'\u2209',
    // 0xD0
    u'\u2220',
    u'\u2207',
    u'\u00AE',
    u'\u00A9',
    u'\u2122',
    u'\u220F',
    u'\u221A',
    u'\u22C5',
    u'\u00AC',
    u'\u2227',
    u'\u2228',
    u'\u21D4',
    u'\u21D0',
    u'\u21D1',
    u'\u21D2',
    u'\u21D3',
    // 0xE0
    u'\u25CA',
    u'\u2329',
    u'\u00AE',
    u'\u00A9',
    u'\u2122',
    u'\u2211',
    u'\u239B',
    u'\u239C',
    u'\u239D',
    u'\u23A1',
    u'\u23A2',
    u'\u23A3',
    u'\u23A7',
    u'\u23A8',
    u'\u23A9',
    u'\u23AA',
    // 0xF0
    u'\uF0F0',
    u'\u232A',
    u'\u222B',
    u'\u2320',
    u'\u23AE',
    u'\u2321',
    u'\u239E',
    u'\u239F',
    u'\u23A0',
    u'\u23A4',
    u'\u23A5',
    u'\u23A6',
    u'\u23AB',
    u'\u23AC',
    u'\u23AD',
    u'\uF0FF',
};

// One row of the bidirectional charset and code page lookup.
struct CharsetCodePage
{
    int charset;
    int codePage;
};

// Searched linearly from the front in both directions, so the first matching row wins.
constexpr CharsetCodePage kCharsets[] = {
    {0, 1252},   {2, SymbolCodePage}, {77, 10000}, {78, 10001}, {79, 10003}, {80, 10008}, {81, 10002},
    {85, 10006}, {86, 10081},         {88, 10029}, {89, 10007}, {128, 932},  {129, 949},  {130, 1361},
    {134, 936},  {136, 950},          {161, 1253}, {162, 1254}, {163, 1258}, {177, 1255}, {178, 1256},
    {186, 1257}, {204, 1251},         {222, 874},  {238, 1250}, {255, 437},
};

/** ICU's names for a code page, the most fitting first. Mac Japanese (10001), Korean (10003) and Chinese
 *  (10002, 10008) have no converters of their own in ICU; their text is Shift-JIS, EUC-KR, Big5 and GB2312,
 *  which the Windows variants read (they add only rarely used rows). */
std::vector<QByteArray> icuNames(int codePage)
{
    // Each list is tried in order by converter(), and the first name ICU opens successfully is
    // used.
    switch (codePage) {
    case 10000:
        return {"macintosh", "x-mac-roman"};
    case 932:
    case 10001:
        return {"ibm-943_P15A-2003", "windows-932", "Shift_JIS"};
    // The Mac's Korean and Chinese sets are the same double-byte standards as the Windows ones.
    case 10003:
        return {"windows-949", "EUC-KR"};
    case 10008:
        return {"windows-936", "GB2312"};
    case 10002:
        return {"windows-950", "Big5"};
    case 10006:
        return {"x-mac-greek", "macgr"};
    case 10007:
        return {"x-mac-cyrillic", "maccy"};
    case 10029:
        return {"x-mac-centraleurroman", "macce"};
    case 10081:
        return {"x-mac-turkish", "mactr"};
    case 65001:
        return {"UTF-8"};
    case 437:
    case 850:
    case 852:
    case 866:
        // These DOS pages are named with ICU's ibm- prefix, for example 850 becomes "ibm-850".
        return {"ibm-" + QByteArray::number(codePage)};
    default:
        // Any other page is guessed as a windows- name, for example 1251 becomes "windows-1251".
        // If ICU has no such converter, the page ends up decoded as 1252.
        return {"windows-" + QByteArray::number(codePage)};
    }
}

} // namespace

// Charset 1 and any charset not listed in the table fall back to the page the document declares.
int codePageForCharset(int charset, int documentCodePage)
{
    for (const CharsetCodePage &entry : kCharsets)
        if (entry.charset == charset)
            return entry.codePage;
    return documentCodePage;
}

int charsetForCodePage(int codePage)
{
    for (const CharsetCodePage &entry : kCharsets)
        if (entry.codePage == codePage)
            return entry.charset;
    // Zero doubles as the answer for pages without a row, so it cannot tell 1252 apart from an
    // unknown page.
    return 0;
}

char16_t symbolToUnicode(uchar byte)
{
    // Control bytes below 0x20 pass through unchanged, and all higher bytes index the table, which
    // starts at 0x20.
    return byte < 0x20 ? char16_t(byte) : kSymbol[byte - 0x20];
}

int unicodeToSymbol(char16_t ch)
{
    if (ch < 0x20)
        return -1;
    // Private-use characters in this range convert straight back to their byte, so picture-font
    // and unmapped Symbol characters round-trip without a table search.
    if (ch >= 0xF020 && ch <= 0xF0FF)
        return ch - 0xF000;
    // The search runs upward, so when two bytes show the same character, the lower byte is
    // returned.
    for (int i = 0; i < 224; ++i)
        if (kSymbol[i] == ch)
            return i + 0x20;
    return -1;
}

QString decodeSymbol(QByteArrayView bytes)
{
    QString text;
    // Each byte becomes exactly one UTF-16 unit, so the reserved size is the final size.
    text.reserve(bytes.size());
    for (const char c : bytes)
        text.append(QChar(symbolToUnicode(uchar(c))));
    return text;
}

CodePageDecoder::CodePageDecoder() = default;

CodePageDecoder::~CodePageDecoder()
{
    // Failed lookups are cached as null, so those entries are skipped here.
    for (auto &[cp, conv] : m_converters)
        if (conv)
            ucnv_close(conv);
}

bool CodePageDecoder::isDoubleByte(int codePage)
{
    // UTF-8 is listed with the East Asian pages because its characters can also span several
    // bytes, which rules out a byte table.
    return codePage == 932 || codePage == 936 || codePage == 949 || codePage == 950 || codePage == 1361 ||
           codePage == 10001 || codePage == 10002 || codePage == 10003 || codePage == 10008 || codePage == 65001;
}

UConverter *CodePageDecoder::converter(int codePage)
{
    // A cached null is returned as well, so a page ICU lacks is looked up only once.
    auto it = m_converters.find(codePage);
    if (it != m_converters.end())
        return it->second;
    UConverter *conv = nullptr;
    for (const QByteArray &name : icuNames(codePage)) {
        UErrorCode status = U_ZERO_ERROR;
        // ICU answers U_AMBIGUOUS_ALIAS_WARNING for the windows-125x names: a warning, not a failure.
        conv = ucnv_open(name.constData(), &status);
        // U_SUCCESS also accepts warnings, which is what lets the ambiguous windows- aliases
        // through.
        if (U_SUCCESS(status))
            break;
        // A failed open may still return a handle, so it is closed before the next name is tried.
        if (conv)
            ucnv_close(conv);
        conv = nullptr;
    }
    // The result is cached even when it is null, and the destructor owns and closes every non-null
    // converter.
    m_converters.emplace(codePage, conv);
    return conv;
}

const char16_t *CodePageDecoder::singleByteTable(int codePage)
{
    // Only a multi-byte page with a working converter skips the table. A multi-byte page that ICU
    // cannot open gets a 1252 table instead, so its text still decodes one byte at a time.
    if (isDoubleByte(codePage) && converter(codePage))
        return nullptr;
    auto it = m_tables.find(codePage);
    if (it != m_tables.end())
        return it->second->data();

    // Each table is kept on the heap behind a unique_ptr, so the pointer returned to callers stays
    // valid for the decoder's lifetime.
    auto table = std::make_unique<Table>();
    if (codePage == SymbolCodePage) {
        for (int b = 0; b < 256; ++b)
            (*table)[b] = symbolToUnicode(uchar(b));
    } else if (codePage == DingbatCodePage) {
        for (int b = 0; b < 256; ++b)
            (*table)[b] = b < 0x20 ? char16_t(b) : char16_t(0xF000 + b);
    } else {
        // For 1252 the table comes entirely from decode1252, so its undefined bytes keep their own
        // values instead of becoming U+FFFD.
        UConverter *conv = codePage == 1252 ? nullptr : converter(codePage);
        // All 256 byte values are decoded in one pass to get the 1252 baseline.
        QByteArray all(256, Qt::Uninitialized);
        for (int b = 0; b < 256; ++b)
            all[b] = char(b);
        // Bytes below 0x80 always keep their 1252 value. Only the upper half is replaced from the
        // page's converter.
        const QString latin = base::decode1252(all);
        for (int b = 0; b < 256; ++b) {
            char16_t ch = latin.at(b).unicode();
            // When ICU is unavailable for this page, the upper half also stays as 1252.
            if (conv && b >= 0x80) {
                UChar out[4];
                UErrorCode status = U_ZERO_ERROR;
                const char in = char(b);
                // The converter is reset before each byte so that no state left over from an
                // earlier call or byte affects the result.
                ucnv_resetToUnicode(conv);
                const int32_t n = ucnv_toUChars(conv, out, 4, &in, 1, &status);
                // A single-byte converter substitutes SUB (U+001A) for bytes it does not map.
                ch = (U_FAILURE(status) || n != 1 || out[0] == 0x1A) ? u'\uFFFD' : char16_t(out[0]);
            }
            (*table)[b] = ch;
        }
    }
    // The pointer is taken before the move, because the moved-from unique_ptr no longer holds it.
    const char16_t *data = table->data();
    m_tables.emplace(codePage, std::move(table));
    return data;
}

QString CodePageDecoder::decode(int codePage, QByteArrayView bytes)
{
    // Empty input returns before any table or converter is created.
    if (bytes.isEmpty())
        return {};
    // The table path produces exactly one character per byte.
    if (const char16_t *table = singleByteTable(codePage)) {
        QString text(bytes.size(), Qt::Uninitialized);
        QChar *out = text.data();
        for (const char c : bytes)
            *out++ = QChar(table[uchar(c)]);
        return text;
    }
    // This point is only reached when the page is multi-byte and its converter is not null,
    // because singleByteTable returned null.
    UConverter *conv = converter(codePage);
    // Two units per byte plus slack is assumed to be room enough. If ICU needs more, that counts
    // as a failure and the text falls back to 1252.
    QString text(bytes.size() * 2 + 4, Qt::Uninitialized);
    UErrorCode status = U_ZERO_ERROR;
    ucnv_resetToUnicode(conv);
    const int32_t n = ucnv_toUChars(conv, reinterpret_cast<UChar *>(text.data()), int32_t(text.size()), bytes.data(),
                                    int32_t(bytes.size()), &status);
    // A conversion failure does not lose the text: the whole input is decoded again as 1252.
    if (U_FAILURE(status))
        return base::decode1252(bytes.toByteArray());
    // The result is cut to the number of units ICU actually wrote.
    text.truncate(n);
    return text;
}

} // namespace examora::richtext
