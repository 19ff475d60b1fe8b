#pragma once

#include <QString>

namespace examora::questionnaire {

/**
 * Where a questionnaire's special font (line 3) applies, by the dash rule on the title's first two
 * characters: a dash second means questions and answers, else a dash first means the answers only
 * (with the typed-answer field), else the question only. The font "MS Sans Serif" means no special
 * font at all. "Symbol" is shown with the symbol (Greek) character set, every other font with the
 * default set; "HebrewTH" is just a font (no reading-order change).
 */
struct SpecialFont
{
    QString family;             ///< empty when there is no special font
    bool question = false;      ///< the question view uses it
    bool answers = false;       ///< the answer views and the typed-answer field use it
    bool symbolCharset = false; ///< the family is "Symbol"

    bool any() const { return question || answers; }
};

SpecialFont specialFont(const QString &title, const QString &fontLine);

} // namespace examora::questionnaire
