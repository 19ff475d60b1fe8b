/*
 * Turns a questionnaire's title and font line into a SpecialFont: the normal font leaves it empty,
 * and any other font names the family and, by the dashes in the title, where it applies.
 */
#include "SpecialFont.h"

#include "Questionnaire.h"

namespace examora::questionnaire {

SpecialFont specialFont(const QString &title, const QString &fontLine)
{
    SpecialFont font;
    if (fontLine == kNormalFont)
        return font;
    font.family = fontLine;
    font.symbolCharset = fontLine == QLatin1String("Symbol");
    const QChar dash(u'-');
    // A dash as the second character wins over one in first place: "--x" and "a-x" both give
    // question and answers.
    if (title.size() >= 2 && title.at(1) == dash) {
        font.question = true;
        font.answers = true;
    } else if (!title.isEmpty() && title.at(0) == dash) {
        font.answers = true;
    } else {
        font.question = true;
    }
    return font;
}

} // namespace examora::questionnaire
