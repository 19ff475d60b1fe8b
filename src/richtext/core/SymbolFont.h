#pragma once

#include <QString>

namespace examora::richtext {

/**
 * A text in the Greek ("Symbol") font shows the letters that font draws for the line's bytes, in the
 * quiz windows and the composer alike: "a" appears as α, "p" as π. The line itself keeps the bytes, so a
 * questionnaire written anywhere reads the same.
 */
namespace symbolfont {

/** What a line shows in the Symbol font, in a field that is edited: line(display(x)) gives x back. */
QString display(const QString &line);
/**
 * What a line shows in the Symbol font where it is only read: as display(), but the font's second ®, ©
 * and ™ look like the first instead of standing as private characters that no font draws.
 */
QString drawn(const QString &line);
/**
 * The line whose Symbol font rendering is the text shown: each shown character goes back to its byte
 * (typing α or a both give "a"); characters the font cannot draw stay as they are.
 */
QString line(const QString &shown);

} // namespace symbolfont

} // namespace examora::richtext
