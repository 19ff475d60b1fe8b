#pragma once

#include <QByteArray>
#include <QString>

struct UConverter;

namespace examora::spelling {

/** Which form of a language's name the language list shows (`TLangOption`). */
enum class LangOption
{
    loLocalized, ///< in the interface language ("German (Germany)")
    loEnglish,   ///< in English
    loNative,    ///< in the language itself ("Deutsch (Deutschland)")
    loAbbrev,    ///< three letters ("DEU")
};

/**
 * Languages are Windows locale identifiers and code pages Windows code page numbers, as the settings
 * and questionnaires of Windows installations carry them; ICU's locale data answers for them.
 */
namespace charsets {

/** The code page that single-byte text of this program is in (Windows-1252). */
constexpr int SystemAnsiCodePage = 1252;
/** The Macintosh code page's stand-in number ("the system's Macintosh code page"). */
constexpr int MacCodePage = 2;
/** UTF-16 little endian. */
constexpr int UnicodeCodePage = 1200;

/** The ICU locale ("de_DE") of a locale identifier; empty when ICU knows none. */
QString localeOf(quint16 language);
/** The locale identifier of an ICU or POSIX locale name ("de_DE", "de-DE", "de_DE.UTF-8"); 0 when unknown. */
quint16 languageOf(const QString &localeName);
/** The identifier with its default sublanguage: (language AND 3FF hex) OR 400 hex. */
constexpr quint16 defaultSublanguage(quint16 language)
{
    return quint16((language & 0x3FF) | 0x400);
}

/** The language's ANSI code page; SystemAnsiCodePage for languages written in Unicode only, or unknown. */
int codePageOfLanguage(quint16 language);
/** The font character set assigned to the language's code page (0 ANSI, 204 Russian, …; 1 when none). */
int charsetOfLanguage(quint16 language);
/** The language's name in the chosen form, at most 255 characters; empty for an unknown identifier. */
QString languageName(quint16 language, LangOption form);
/** The same for a locale name ("de_BE"), for languages that have no identifier of their own. */
QString localeName(const QString &locale, LangOption form);

/** The font character set of an ispell character-set name (compared without regard to case). */
int charsetOfName(const QString &name);
/** The code page of an ispell character-set name; SystemAnsiCodePage for names not in the table. */
int codePageOfName(const QString &name);

/** 8-bit text in a code page as Unicode; empty text or an unknown code page gives an empty result. */
QString toUnicode(const QByteArray &text, int codePage);

/**
 * Text encoded in the character set an ispell configuration names ("koi8-r", "iso-8859-2", "UTF-8",
 * "macroman", …), by the name itself: a KOI8-R dictionary gets KOI8-R bytes, never Windows-1251 ones.
 * A name ICU does not know falls back to the code page the table gives for it.
 */
QByteArray encodeForCharset(const QString &text, const QString &charsetName);
QString decodeForCharset(const QByteArray &bytes, const QString &charsetName);

/** encodeForCharset and decodeForCharset with the converter kept open, for a conversation of many words. */
class CharsetCodec
{
public:
    explicit CharsetCodec(const QString &charsetName);
    ~CharsetCodec();
    CharsetCodec(const CharsetCodec &) = delete;
    CharsetCodec &operator=(const CharsetCodec &) = delete;

    QByteArray encode(const QString &text) const;
    QString decode(const QByteArray &bytes) const;

private:
    UConverter *m_converter = nullptr;
};

} // namespace charsets
} // namespace examora::spelling
