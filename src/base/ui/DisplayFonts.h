#pragma once

#include <QFont>
#include <QString>

namespace examora::base {

/**
 * The family that draws a questionnaire's special font on this machine. A line in the Greek
 * ("Symbol") font is shown as Greek letters, but the fonts called "Symbol" on Linux either do not
 * exist (fontconfig substitutes anything) or draw their glyphs at private code points and leave the
 * Greek letters blank. So the Greek set is drawn in a font that holds the Greek letters (DejaVu Sans
 * where installed); every other family is used as it is named.
 */
QString displayFamily(const QString &family, bool symbolCharset);

/** font with its family replaced by displayFamily(family, symbolCharset). */
QFont displayFont(QFont font, const QString &family, bool symbolCharset);

/** True when the machine has a font of that family whose glyphs cover the Greek letters α–ω. */
bool familyDrawsGreek(const QString &family);

} // namespace examora::base
