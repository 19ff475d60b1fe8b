#pragma once

#include <QList>
#include <QString>

namespace examora::spelling {

/** A word of a piece: where it starts and how long it is, in UTF-16 units. */
struct WordSpan
{
    qsizetype start = 0;
    qsizetype length = 0;
};

/**
 * The words of a piece as the ispell speller sees them: maximal runs of characters that are none of
 * the delimiters (space < > ! . , ; : / \ | " [ ] { } ( ) + _ = ` ~ @ & $ % ^ * ? # -). Digits and
 * apostrophes belong to words. Tabs and line breaks separate words too: ispell would split a word
 * at them, and answers for the halves would no longer match the word sent.
 */
QList<WordSpan> ispellWords(QStringView piece);
/** The next of those words at or after `pos`, which moves past it; false when there is none. */
bool nextIspellWord(QStringView piece, qsizetype &pos, WordSpan &word);

/**
 * The words of a piece for a dictionary engine: runs of letters, marks and digits, with apostrophes,
 * hyphens and dots inside a run ("don't", "E-Mail", "z.B.") kept, except at its ends.
 */
QList<WordSpan> dictionaryWords(QStringView piece);

/** Whether the options let a word pass unchecked: all capitals, holding a digit, a Roman numeral. */
bool isAllCaps(QStringView word);
bool hasDigit(QStringView word);
bool isRomanNumeral(QStringView word);

} // namespace examora::spelling
