/*
 * Reads and writes question marker lines as a four-bit set of correct answers. "4" stands apart as
 * the typed-answer marker and yields no set.
 */
#include "MarkerLine.h"

namespace examora::questionnaire::marker {

unsigned char correctChoices(const QString &line)
{
    if (isTyped(line))
        return 0;
    unsigned char set = 0;
    for (QChar c : line) {
        const char16_t u = c.unicode();
        if (u >= u'0' && u <= u'3')
            set |= static_cast<unsigned char>(1u << (u - u'0'));
    }
    return set;
}

bool isCorrect(const QString &line, int choice)
{
    return choice >= 0 && choice <= 3 && (correctChoices(line) & (1u << choice)) != 0;
}

bool isInvalid(const QString &line)
{
    if (isTyped(line))
        return false;
    // More than four characters is invalid even when every one of them is a digit from 0 to 3.
    if (line.size() > 4)
        return true;
    for (QChar c : line)
        if (c < u'0' || c > u'3')
            return true;
    return false;
}

QString build(bool typed, unsigned char choices)
{
    if (typed)
        return kTyped;
    QString line;
    // Bits above 3 in choices are never written.
    for (int i = 0; i < 4; ++i)
        if (choices & (1u << i))
            line += QChar(u'0' + i);
    return line;
}

} // namespace examora::questionnaire::marker
