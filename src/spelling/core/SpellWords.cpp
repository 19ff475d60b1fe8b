#include "SpellWords.h"

#include <QRegularExpression>

namespace examora::spelling {

namespace {

struct DelimiterTable
{
    bool ascii[128] = {};
    constexpr DelimiterTable()
    {
        for (const char c : " <>!.,;:/\\|\"[]{}()+_=`~@&$%^*?#-\t\r\n\v\f")
            ascii[int(c)] = c != '\0';
    }
};
constexpr DelimiterTable kDelimiters;

bool isIspellDelimiter(QChar c)
{
    return c.unicode() < 128 && kDelimiters.ascii[c.unicode()];
}

bool isWordChar(QChar c)
{
    return c.isLetterOrNumber() || c.isMark();
}

bool isInnerJoiner(QChar c)
{
    return c == u'\'' || c == u'\u2019' || c == u'-' || c == u'.';
}

} // namespace

bool nextIspellWord(QStringView piece, qsizetype &pos, WordSpan &word)
{
    const qsizetype n = piece.size();
    while (pos < n && isIspellDelimiter(piece.at(pos)))
        ++pos;
    if (pos >= n)
        return false;
    const qsizetype start = pos;
    while (pos < n && !isIspellDelimiter(piece.at(pos)))
        ++pos;
    word = {start, pos - start};
    return true;
}

QList<WordSpan> ispellWords(QStringView piece)
{
    QList<WordSpan> words;
    qsizetype pos = 0;
    WordSpan w;
    while (nextIspellWord(piece, pos, w))
        words.append(w);
    return words;
}

QList<WordSpan> dictionaryWords(QStringView piece)
{
    QList<WordSpan> words;
    qsizetype i = 0;
    const qsizetype n = piece.size();
    while (i < n) {
        while (i < n && !isWordChar(piece.at(i)))
            ++i;
        if (i >= n)
            break;
        const qsizetype start = i;
        while (i < n) {
            if (isWordChar(piece.at(i))) {
                ++i;
            } else if (isInnerJoiner(piece.at(i)) && i + 1 < n && isWordChar(piece.at(i + 1))) {
                i += 2;
            } else {
                break;
            }
        }
        // An abbreviation keeps its final dot ("z.B.") when a dot already joins it inside.
        qsizetype end = i;
        if (end < n && piece.at(end) == u'.' && piece.mid(start, end - start).contains(u'.'))
            ++end;
        words.append({start, end - start});
        i = end;
    }
    return words;
}

bool isAllCaps(QStringView word)
{
    bool letter = false;
    for (const QChar c : word) {
        if (c.isLower())
            return false;
        letter = letter || c.isLetter();
    }
    return letter;
}

bool hasDigit(QStringView word)
{
    for (const QChar c : word) {
        if (c >= u'0' && c <= u'9')
            return true;
    }
    return false;
}

bool isRomanNumeral(QStringView word)
{
    static const QRegularExpression roman(QStringLiteral("^M{0,4}(CM|CD|D?C{0,3})(XC|XL|L?X{0,3})(IX|IV|V?I{0,3})$"),
                                          QRegularExpression::CaseInsensitiveOption);
    return !word.isEmpty() && roman.match(word).hasMatch();
}

} // namespace examora::spelling
