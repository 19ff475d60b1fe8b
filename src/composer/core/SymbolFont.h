#pragma once

#include <QString>

namespace examora::composer {

/**
 * A field in the Greek ("Symbol") font shows the letters that font draws for the line's bytes, as
 * the quiz windows show them: "a" appears as α, "p" as π. The line itself keeps the bytes, so a
 * questionnaire written anywhere reads the same.
 */
namespace symbolfont {

/** What a line shows in the Symbol font. */
QString display(const QString &line);
/**
 * The line whose Symbol font rendering is the text shown: each shown character goes back to its byte
 * (typing α or a both give "a"); characters the font cannot draw stay as they are.
 */
QString line(const QString &shown);

} // namespace symbolfont

} // namespace examora::composer
