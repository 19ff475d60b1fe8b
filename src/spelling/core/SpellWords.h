#pragma once

#include <vector>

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
/** Whether ispell's words end at this character. */
bool isIspellDelimiter(QChar c);
/** The next of those words at or after `pos`, which moves past it; false when there is none. */
bool nextIspellWord(QStringView piece, qsizetype &pos, WordSpan &word);

/**
 * The words of a piece for a dictionary engine: runs of letters, marks and digits, with apostrophes,
 * hyphens and dots inside a run ("don't", "E-Mail", "z.B.") kept, except at its ends.
 */
QList<WordSpan> dictionaryWords(QStringView piece);

/**
 * The distinct words of a text: each word's number in order of first appearance. The table holds
 * hash codes and places in the text only, so a long text is counted without a copy of every word.
 */
class DistinctWords
{
public:
    explicit DistinctWords(QStringView text) : m_text(text) { m_slots.resize(1024); }

    /** The number of the word at this place, new or seen before. */
    qsizetype add(WordSpan word);
    /** The number of a word counted before, -1 when it was not. */
    qsizetype find(QStringView word) const;
    /** The first appearance of each distinct word. */
    const QList<WordSpan> &words() const { return m_words; }

private:
    struct Slot
    {
        size_t hash = 0;
        qsizetype number = -1;
    };
    void grow();
    static size_t hashOf(QStringView word);

    QStringView m_text;
    QList<WordSpan> m_words;
    std::vector<Slot> m_slots;
};

/** Whether the options let a word pass unchecked: all capitals, holding a digit, a Roman numeral. */
bool isAllCaps(QStringView word);
bool hasDigit(QStringView word);
bool isRomanNumeral(QStringView word);

} // namespace examora::spelling
