/*
 * Converts between text and numeric character references in both directions.
 * withCharacterReferences escapes, one whole code point at a time, each character that
 * base::fitsIn1252 rejects. withoutCharacterReferences scans for "&#", lets referenceAt parse the
 * number and measure its length, and lets characterOf turn the code into text. The two directions
 * share no state.
 */
#include "CharacterReferences.h"

#include <optional>

#include "base/core/TextFile.h"

namespace examora::questionnaire {

namespace {

constexpr char32_t kLastCodePoint = 0x10FFFF;

// Gives the digit's value, or -1. Letters are checked against the base only at the end, so in base
// 10 "a" yields 10, which is not below 10, and becomes -1.
int digitValue(QChar c, int base)
{
    const char16_t u = c.unicode();
    int value = -1;
    if (u >= u'0' && u <= u'9')
        value = u - u'0';
    else if (u >= u'a' && u <= u'f')
        value = u - u'a' + 10;
    else if (u >= u'A' && u <= u'F')
        value = u - u'A' + 10;
    return value < base ? value : -1;
}

struct Reference
{
    char32_t code = 0;
    qsizetype length = 0; ///< from the "&" to the end of the number, or of the ";" behind it
};

/** The reference that starts at text[at] ("&#" there), if it names a character. */
std::optional<Reference> referenceAt(const QString &text, qsizetype at)
{
    // Starts past the "&#" at text[at]; an "x" or "X" right after it switches to base 16.
    qsizetype i = at + 2;
    int base = 10;
    if (i < text.size() && (text.at(i) == u'x' || text.at(i) == u'X')) {
        base = 16;
        ++i;
    }
    const qsizetype digits = i;
    // The whole digit run counts, so a long run cannot wrap into a small number: it saturates.
    char32_t code = 0;
    for (; i < text.size(); ++i) {
        const int d = digitValue(text.at(i), base);
        if (d < 0)
            break;
        // Once code passes 0x10FFFF it stops changing, so later digits cannot bring it back under
        // the limit. The largest value reached, 0x10FFFF * 16 + 15, still fits in char32_t.
        code = code > kLastCodePoint ? code : code * base + d;
    }
    // No digits, zero, a number beyond U+10FFFF, or a surrogate code are not references; the
    // caller then copies the "&" as it stands.
    if (i == digits || code == 0 || code > kLastCodePoint || (code >= 0xD800 && code <= 0xDFFF))
        return std::nullopt;
    if (i < text.size() && text.at(i) == u';')
        ++i;
    // The length runs from "&" to past the ";" when there is one: "&#960;" gives {960, 6}, and
    // "&#960" gives {960, 5}.
    return Reference{code, i - at};
}

QString characterOf(char32_t code)
{
    // Codes 128 to 159 are control characters in Unicode, so they are read as the Windows-1252
    // byte of that value instead.
    if (code >= 0x80 && code <= 0x9F)
        return base::decode1252(QByteArray(1, char(code)));
    return QString::fromUcs4(&code, 1);
}

} // namespace

QString withCharacterReferences(const QString &text)
{
    QString result;
    result.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            // A valid pair becomes one reference to the full code point, and both halves are
            // consumed.
            result += QStringLiteral("&#%1;").arg(QChar::surrogateToUcs4(c, text.at(i + 1)));
            ++i;
        } else if (c.isSurrogate()) {
            // A lone surrogate becomes the reference to U+FFFD, written "&#65533;".
            result += QStringLiteral("&#%1;").arg(int(QChar::ReplacementCharacter));
        } else if (base::fitsIn1252(QString(c))) {
            result += c;
        } else {
            result += QStringLiteral("&#%1;").arg(c.unicode());
        }
    }
    return result;
}

QString withoutCharacterReferences(const QString &text)
{
    QString result;
    result.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) == u'&' && i + 1 < text.size() && text.at(i + 1) == u'#') {
            if (const std::optional<Reference> ref = referenceAt(text, i)) {
                result += characterOf(ref->code);
                // The step is length - 1 because the loop's ++i moves past the last character of
                // the reference.
                i += ref->length - 1;
                continue;
            }
        }
        result += text.at(i);
    }
    return result;
}

} // namespace examora::questionnaire
