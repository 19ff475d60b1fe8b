#pragma once

#include <QString>
#include <QTextListFormat>

class QTextBlock;

namespace examora::richtext {

/** A number in a list style: 3 → "3", "c", "C", "iii", "III"; bullet styles give "•" (disc and
 *  square) or "o" (circle). Roman numerals above 3999 fall back to decimal. */
QString listNumberText(QTextListFormat::Style style, int number);

/** The label a reader sees before a list item: prefix, number and suffix ("1.", "a)", "•"), counting
 *  from the list's start value; empty for a block outside any list. */
QString listItemLabel(const QTextBlock &block);

} // namespace examora::richtext
