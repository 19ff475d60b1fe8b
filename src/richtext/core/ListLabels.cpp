/*
 * Turns a block's place in a list into its visible label: listItemLabel adds the block's index in
 * the list to the start value and passes the sum to listNumberText, which spells it in the list's
 * style with the alphabetic or Roman helpers and uses decimal wherever those cannot express it.
 */
#include "ListLabels.h"

#include <QTextBlock>
#include <QTextList>

#include "TextProperties.h"

namespace examora::richtext {

namespace {

QString alphabetic(int number, char16_t first)
{
    // Bijective base 26: 1 → a, 26 → z, 27 → aa.
    QString text;
    // 28 runs as: 27 gives 'b' and leaves 1, then 0 gives 'a', so "ab".
    while (number > 0) {
        --number;
        text.prepend(QChar(char16_t(first + number % 26)));
        number /= 26;
    }
    return text;
}

QString roman(int number, bool upper)
{
    static const struct
    {
        int value;
        const char *digits;
    } kRoman[] = {{1000, "m"}, {900, "cm"}, {500, "d"}, {400, "cd"}, {100, "c"}, {90, "xc"}, {50, "l"},
                  {40, "xl"},  {10, "x"},   {9, "ix"},  {5, "v"},    {4, "iv"},  {1, "i"}};
    QString text;
    // Greedy from the largest value: 1994 takes m, cm, xc, iv, giving "mcmxciv".
    for (const auto &r : kRoman)
        while (number >= r.value) {
            text += QLatin1String(r.digits);
            number -= r.value;
        }
    return upper ? text.toUpper() : text;
}

} // namespace

QString listNumberText(QTextListFormat::Style style, int number)
{
    switch (style) {
    case QTextListFormat::ListDisc:
    case QTextListFormat::ListSquare:
        return QStringLiteral("\u2022");
    case QTextListFormat::ListCircle:
        return QStringLiteral("o");
    case QTextListFormat::ListLowerAlpha:
        // Zero and negative numbers, say from a start of 0, stay decimal.
        return number > 0 ? alphabetic(number, u'a') : QString::number(number);
    case QTextListFormat::ListUpperAlpha:
        return number > 0 ? alphabetic(number, u'A') : QString::number(number);
    case QTextListFormat::ListLowerRoman:
        return number > 0 && number < 4000 ? roman(number, false) : QString::number(number);
    case QTextListFormat::ListUpperRoman:
        return number > 0 && number < 4000 ? roman(number, true) : QString::number(number);
    default:
        return QString::number(number);
    }
}

QString listItemLabel(const QTextBlock &block)
{
    const QTextList *list = block.textList();
    if (!list)
        return {};
    const QTextListFormat format = list->format();
    const QTextListFormat::Style style = format.style();
    // Bullets take no number, prefix or suffix.
    if (style == QTextListFormat::ListDisc || style == QTextListFormat::ListCircle ||
        style == QTextListFormat::ListSquare)
        return listNumberText(style, 0);
    const int start = format.hasProperty(TextProperty::ListStart) ? format.intProperty(TextProperty::ListStart) : 1;
    // itemNumber counts from 0: with a start of 3 the second item is 4.
    const int number = start + list->itemNumber(block);
    // Lists that never said how to end a number (HTML's <ol>) end it with a full stop, as Qt draws them.
    const QString suffix =
        format.hasProperty(QTextFormat::ListNumberSuffix) ? format.numberSuffix() : QStringLiteral(".");
    return format.numberPrefix() + listNumberText(style, number) + suffix;
}

} // namespace examora::richtext
