/*
 * Maps between ispell character-set names, Windows language identifiers, code pages and charset
 * numbers, and converts text through ICU converters. Three fixed tables do the lookups: name to
 * charset and code page, code page to charset, and language to code page. A miss falls back to
 * charset 1 or SystemAnsiCodePage. Converters are opened by name, falling back from the given name
 * to the code page its name maps to, and from a windows- name to a cp name. The free functions
 * close their converter before returning, while CharsetCodec keeps one open for its lifetime.
 */
#include "CharsetTables.h"

#include <array>
#include <unicode/locid.h>
#include <unicode/ucnv.h>
#include <unicode/uloc.h>

#include <QLocale>

namespace examora::spelling::charsets {

namespace {

// One row of the ispell name table: the name, matched ignoring case, the charset number, and the
// code page that text in this set is converted through.
struct NamedCharset
{
    const char *name;
    int charset;
    int codePage;
};

// The character-set names ispell configurations use.
constexpr std::array kNamedCharsets{
    NamedCharset{"koi8-r", 204, 1251},         NamedCharset{"iso-ir-111", 204, 1251},
    NamedCharset{"UTF-8", 1, UnicodeCodePage}, NamedCharset{"macroman", 77, MacCodePage},
    NamedCharset{"iso-8859-1", 0, 1252},       NamedCharset{"iso-8859-2", 238, 1250},
    NamedCharset{"iso-8859-3", 162, 1254},     NamedCharset{"iso-8859-4", 186, 1257},
    NamedCharset{"iso-8859-5", 204, 1251},     NamedCharset{"iso-8859-6", 178, 1256},
    NamedCharset{"iso-8859-7", 161, 1253},     NamedCharset{"iso-8859-8", 177, 1255},
    NamedCharset{"iso-8859-9", 162, 1254},     NamedCharset{"iso-8859-10", 186, 1257},
    NamedCharset{"iso-8859-13", 186, 1257},
};

// Returns the first entry whose name equals name ignoring case, so "ISO-8859-2" finds the
// iso-8859-2 row. Empty or unknown names give nullptr, which callers turn into their defaults.
const NamedCharset *findNamed(const QString &name)
{
    for (const NamedCharset &entry : kNamedCharsets) {
        if (name.compare(QLatin1String(entry.name), Qt::CaseInsensitive) == 0)
            return &entry;
    }
    return nullptr;
}

struct CodePageCharset
{
    int codePage;
    int charset;
};

// Code page to charset; charsetOfLanguage scans this table and uses 1 for any code page it does
// not list.
constexpr std::array kCodePageCharsets{
    CodePageCharset{1252, 0},   CodePageCharset{1250, 238}, CodePageCharset{1251, 204}, CodePageCharset{1253, 161},
    CodePageCharset{1254, 162}, CodePageCharset{1255, 177}, CodePageCharset{1256, 178}, CodePageCharset{1257, 186},
    CodePageCharset{1258, 163}, CodePageCharset{874, 222},  CodePageCharset{932, 128},  CodePageCharset{936, 134},
    CodePageCharset{949, 129},  CodePageCharset{950, 136},
};

// Keyed by language or "language_Script". codePageOfLanguage tries every scripted key before any
// bare one, so row order does not decide between "sr_Latn" and "sr".
struct LanguageCodePage
{
    const char *language; ///< ISO 639 code; with a script or region where that decides
    int codePage;
};

// The ANSI code page Windows gives each language; languages written in Unicode only are absent.
constexpr std::array kLanguageCodePages{
    LanguageCodePage{"af", 1252},      LanguageCodePage{"ca", 1252},      LanguageCodePage{"da", 1252},
    LanguageCodePage{"de", 1252},      LanguageCodePage{"en", 1252},      LanguageCodePage{"es", 1252},
    LanguageCodePage{"eu", 1252},      LanguageCodePage{"fi", 1252},      LanguageCodePage{"fo", 1252},
    LanguageCodePage{"fr", 1252},      LanguageCodePage{"ga", 1252},      LanguageCodePage{"gl", 1252},
    LanguageCodePage{"id", 1252},      LanguageCodePage{"is", 1252},      LanguageCodePage{"it", 1252},
    LanguageCodePage{"lb", 1252},      LanguageCodePage{"ms", 1252},      LanguageCodePage{"nb", 1252},
    LanguageCodePage{"nl", 1252},      LanguageCodePage{"nn", 1252},      LanguageCodePage{"no", 1252},
    LanguageCodePage{"pt", 1252},      LanguageCodePage{"rm", 1252},      LanguageCodePage{"sv", 1252},
    LanguageCodePage{"sw", 1252},      LanguageCodePage{"cs", 1250},      LanguageCodePage{"hr", 1250},
    LanguageCodePage{"hu", 1250},      LanguageCodePage{"pl", 1250},      LanguageCodePage{"ro", 1250},
    LanguageCodePage{"sk", 1250},      LanguageCodePage{"sl", 1250},      LanguageCodePage{"sq", 1250},
    LanguageCodePage{"bs", 1250},      LanguageCodePage{"sr_Latn", 1250}, LanguageCodePage{"sr", 1251},
    LanguageCodePage{"be", 1251},      LanguageCodePage{"bg", 1251},      LanguageCodePage{"kk", 1251},
    LanguageCodePage{"ky", 1251},      LanguageCodePage{"mk", 1251},      LanguageCodePage{"mn", 1251},
    LanguageCodePage{"ru", 1251},      LanguageCodePage{"tt", 1251},      LanguageCodePage{"uk", 1251},
    LanguageCodePage{"az_Cyrl", 1251}, LanguageCodePage{"uz_Cyrl", 1251}, LanguageCodePage{"az", 1254},
    LanguageCodePage{"uz", 1254},      LanguageCodePage{"tr", 1254},      LanguageCodePage{"el", 1253},
    LanguageCodePage{"he", 1255},      LanguageCodePage{"yi", 1255},      LanguageCodePage{"ar", 1256},
    LanguageCodePage{"fa", 1256},      LanguageCodePage{"ur", 1256},      LanguageCodePage{"et", 1257},
    LanguageCodePage{"lt", 1257},      LanguageCodePage{"lv", 1257},      LanguageCodePage{"vi", 1258},
    LanguageCodePage{"th", 874},       LanguageCodePage{"ja", 932},       LanguageCodePage{"zh_Hant", 950},
    LanguageCodePage{"zh", 936},       LanguageCodePage{"ko", 949},
};

/** The ICU converter name of a Windows code page. */
QByteArray converterName(int codePage)
{
    // Code pages without a special name become "windows-" plus the number, so 1250 gives
    // "windows-1250"; openCodePage retries with "cp1250" if ICU rejects that name.
    switch (codePage) {
    case UnicodeCodePage:
        return "UTF-16LE";
    case 65001:
        return "UTF-8";
    case MacCodePage:
        return "macintosh";
    default:
        return "windows-" + QByteArray::number(codePage);
    }
}

UConverter *openConverter(const QByteArray &name)
{
    UErrorCode status = U_ZERO_ERROR;
    UConverter *converter = ucnv_open(name.constData(), &status);
    // windows-125x names answer U_AMBIGUOUS_ALIAS_WARNING: only a failure counts.
    if (U_FAILURE(status))
        return nullptr;
    return converter;
}

// Gives nullptr when ICU knows neither name; decodeWith and encodeWith then return empty results.
UConverter *openCodePage(int codePage)
{
    if (UConverter *c = openConverter(converterName(codePage)))
        return c;
    return openConverter("cp" + QByteArray::number(codePage));
}

// Decodes into a UTF-16 buffer of twice the byte count plus two units (10 bytes get 22 units),
// then trims it to the length ICU returns. A null converter, empty input or any ICU failure,
// including output that does not fit, gives an empty string.
QString decodeWith(UConverter *converter, const QByteArray &bytes)
{
    if (!converter || bytes.isEmpty())
        return {};
    QString result(bytes.size() * 2 + 2, Qt::Uninitialized);
    UErrorCode status = U_ZERO_ERROR;
    const int32_t n = ucnv_toUChars(converter, reinterpret_cast<UChar *>(result.data()), int32_t(result.size()),
                                    bytes.constData(), int32_t(bytes.size()), &status);
    if (U_FAILURE(status))
        return {};
    result.truncate(n);
    return result;
}

// Encodes into four bytes per UTF-16 unit plus four (3 units get 16 bytes), trimmed to the length
// ICU reports. A null converter, empty text or a failure such as overflow gives an empty array.
QByteArray encodeWith(UConverter *converter, const QString &text)
{
    if (!converter || text.isEmpty())
        return {};
    QByteArray result(text.size() * 4 + 4, Qt::Uninitialized);
    UErrorCode status = U_ZERO_ERROR;
    const int32_t n = ucnv_fromUChars(converter, result.data(), int32_t(result.size()),
                                      reinterpret_cast<const UChar *>(text.constData()), int32_t(text.size()), &status);
    if (U_FAILURE(status))
        return {};
    result.truncate(n);
    return result;
}

// Closes the held converter when the scope ends, so the one-shot functions below release it on
// every return path; a null pointer is skipped.
struct ConverterCloser
{
    UConverter *c;
    ~ConverterCloser()
    {
        if (c)
            ucnv_close(c);
    }
};

// First tries the name itself as an ICU converter name, such as "koi8-r". If ICU does not know it,
// or the name is empty, the code page the ispell table gives the name is opened; names the table
// lacks get SystemAnsiCodePage.
UConverter *openForCharset(const QString &charsetName)
{
    if (!charsetName.isEmpty()) {
        if (UConverter *c = openConverter(charsetName.toLatin1()))
            return c;
    }
    return openCodePage(codePageOfName(charsetName));
}

} // namespace

// Turns a Windows language identifier into an ICU locale ID. An unknown identifier or an empty
// answer gives an empty string, which the callers below treat as no language.
QString localeOf(quint16 language)
{
    char buffer[ULOC_FULLNAME_CAPACITY] = {};
    UErrorCode status = U_ZERO_ERROR;
    const int32_t n = uloc_getLocaleForLCID(language, buffer, sizeof buffer, &status);
    if (U_FAILURE(status) || n <= 0)
        return {};
    return QString::fromLatin1(buffer, n);
}

quint16 languageOf(const QString &localeName)
{
    // Drops an encoding suffix after '.' and a modifier after '@', and writes hyphens as
    // underscores, so "de-DE.UTF-8@euro" becomes "de_DE" before ICU maps it; an empty remainder
    // gives 0.
    QString name = localeName.section(u'.', 0, 0).section(u'@', 0, 0);
    name.replace(u'-', u'_');
    if (name.isEmpty())
        return 0;
    return quint16(uloc_getLCID(name.toLatin1().constData()));
}

int codePageOfLanguage(quint16 language)
{
    const QString locale = localeOf(language);
    if (locale.isEmpty())
        return SystemAnsiCodePage;
    const icu::Locale loc(locale.toLatin1().constData());
    char likely[ULOC_FULLNAME_CAPACITY] = {};
    UErrorCode status = U_ZERO_ERROR;
    // Likely subtags supply the script where a language has two rows: a Serbian locale whose
    // likely script is Latn matches "sr_Latn" and gets 1250. If ICU cannot add subtags, the locale
    // is used as given; an empty script then makes a key such as "de_" that matches no row.
    uloc_addLikelySubtags(loc.getName(), likely, sizeof likely, &status);
    const icu::Locale full(U_SUCCESS(status) ? likely : loc.getName());
    const QByteArray withScript = QByteArray(full.getLanguage()) + '_' + full.getScript();
    for (const LanguageCodePage &entry : kLanguageCodePages) {
        if (withScript == entry.language)
            return entry.codePage;
    }
    // The bare-language pass catches every locale whose scripted key had no row; for example, a
    // Cyrillic Serbian locale finds no "sr_Cyrl" row and gets 1251 from "sr".
    for (const LanguageCodePage &entry : kLanguageCodePages) {
        if (qstrcmp(full.getLanguage(), entry.language) == 0)
            return entry.codePage;
    }
    return SystemAnsiCodePage;
}

int charsetOfLanguage(quint16 language)
{
    // Chains language to code page to charset; a code page missing from the code-page table gives
    // 1.
    const int codePage = codePageOfLanguage(language);
    for (const CodePageCharset &entry : kCodePageCharsets) {
        if (entry.codePage == codePage)
            return entry.charset;
    }
    return 1;
}

QString languageName(quint16 language, LangOption form)
{
    return localeName(localeOf(language), form);
}

QString localeName(const QString &locale, LangOption form)
{
    if (locale.isEmpty())
        return {};
    const QByteArray loc = locale.toLatin1();
    QString name;
    // loAbbrev is ICU's three-letter ISO 639 code in upper case. Every other form is the display
    // name, written in English, in the locale's own language, or by default in the current
    // QLocale's language.
    if (form == LangOption::loAbbrev) {
        name = QString::fromLatin1(uloc_getISO3Language(loc.constData())).toUpper();
    } else {
        QByteArray display;
        switch (form) {
        case LangOption::loEnglish:
            display = "en";
            break;
        case LangOption::loNative:
            display = loc;
            break;
        default:
            display = QLocale().name().toLatin1();
            break;
        }
        // If the name is longer than the 256-unit buffer, ICU reports an overflow, which counts as
        // a failure, and name stays empty. Any result is cut to at most 255 characters.
        UChar buffer[256];
        UErrorCode status = U_ZERO_ERROR;
        const int32_t n = uloc_getDisplayName(loc.constData(), display.constData(), buffer, 256, &status);
        if (U_SUCCESS(status) && n > 0)
            name = QString(reinterpret_cast<const QChar *>(buffer), qMin(n, 256));
    }
    return name.left(255);
}

// Unknown or empty names give charset 1 here and SystemAnsiCodePage in codePageOfName.
int charsetOfName(const QString &name)
{
    const NamedCharset *entry = findNamed(name);
    return entry ? entry->charset : 1;
}

int codePageOfName(const QString &name)
{
    const NamedCharset *entry = findNamed(name);
    return entry ? entry->codePage : SystemAnsiCodePage;
}

QString toUnicode(const QByteArray &text, int codePage)
{
    // Empty input returns before any converter is opened; an unknown code page gives an empty
    // string.
    if (text.isEmpty())
        return {};
    ConverterCloser converter{openCodePage(codePage)};
    return decodeWith(converter.c, text);
}

// Each call opens and closes its own converter; CharsetCodec avoids this when many strings share
// one character set.
QByteArray encodeForCharset(const QString &text, const QString &charsetName)
{
    ConverterCloser converter{openForCharset(charsetName)};
    return encodeWith(converter.c, text);
}

QString decodeForCharset(const QByteArray &bytes, const QString &charsetName)
{
    ConverterCloser converter{openForCharset(charsetName)};
    return decodeWith(converter.c, bytes);
}

// Opens the converter once, with the same name fallback as encodeForCharset. If nothing can be
// opened it stays null, and encode and decode then return empty results.
CharsetCodec::CharsetCodec(const QString &charsetName) : m_converter(openForCharset(charsetName)) {}

CharsetCodec::~CharsetCodec()
{
    if (m_converter)
        ucnv_close(m_converter);
}

QByteArray CharsetCodec::encode(const QString &text) const
{
    return encodeWith(m_converter, text);
}

QString CharsetCodec::decode(const QByteArray &bytes) const
{
    return decodeWith(m_converter, bytes);
}

} // namespace examora::spelling::charsets
