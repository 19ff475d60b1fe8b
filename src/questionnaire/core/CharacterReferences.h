#pragma once

#include <QString>

namespace examora::questionnaire {

/**
 * text with each character Windows-1252 lacks written as a decimal numeric character reference, by
 * whole code points: "Ł" becomes "&#321;", "😀" (a surrogate pair) "&#128512;". Characters Windows-1252
 * holds stay as they are, also those above 255 ("€", "…", "“"). A lone surrogate, which stands for no
 * character, becomes the replacement character's reference.
 */
QString withCharacterReferences(const QString &text);

/**
 * text with every numeric character reference ("&#960;", "&#x3C0;", "&#X3c0") turned into its
 * character; a ";" right behind the number belongs to the reference, anything else stays. A reference
 * to 128..159 gives the Windows-1252 character of that byte, as browsers read it. References that name
 * no character are left as they stand: "&#0;", surrogates, numbers beyond U+10FFFF (however many
 * digits), and "&#" without digits.
 */
QString withoutCharacterReferences(const QString &text);

} // namespace examora::questionnaire
