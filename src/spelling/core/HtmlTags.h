#pragma once

#include <QString>

namespace examora::spelling {

/**
 * HTML recognition of the spell check: tags and comments are never checked. A tag opens with
 * "<!--", "<%" or "<" and closes with "-->", "%>" or ">"; inside a "<" tag another "<" opens a nested
 * tag, and the outer one closes at the first ">" after it. A comment ends at its first "-->", whatever
 * it holds. A tag without its closing mark runs to the end of the text.
 */
namespace html {

/** The position just after the tag that opens at `start` (where text[start] is '<'). */
qsizetype tagEnd(QStringView text, qsizetype start);

/** The text with every tag and comment replaced by spaces, so positions stay where they were. */
QString blankTags(QStringView text);

} // namespace html
} // namespace examora::spelling
