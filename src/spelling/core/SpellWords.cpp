/*
 * Splits a piece of text into words in two ways, both giving WordSpan offsets into the piece. The
 * ispell way splits on a fixed table of ASCII delimiters; the dictionary way uses Unicode letters,
 * digits and marks joined by inner apostrophes, hyphens and dots. DistinctWords numbers each
 * distinct word of its text once, using an open-addressing hash table whose slots hold a hash and
 * an index into m_words. isAllCaps, hasDigit and isRomanNumeral are single-word tests for the
 * options.
 */
#include "SpellWords.h"

#include <algorithm>

#include <QRegularExpression>

namespace examora::spelling {

namespace {

struct DelimiterTable
{
    bool ascii[128] = {};
    constexpr DelimiterTable()
    {
        // The loop also visits the literal's terminating '\0', which the c != '\0' test leaves
        // unmarked.
        for (const char c : " <>!.,;:/\\|\"[]{}()+_=`~@&$%^*?#-\t\r\n\v\f")
            ascii[int(c)] = c != '\0';
    }
};
constexpr DelimiterTable kDelimiters;

bool isWordChar(QChar c)
{
    return c.isLetterOrNumber() || c.isMark();
}

bool isInnerJoiner(QChar c)
{
    return c == u'\'' || c == u'\u2019' || c == u'-' || c == u'.';
}

} // namespace

bool isIspellDelimiter(QChar c)
{
    // Units from 128 up are never delimiters, so "naïve" or a Cyrillic word stays one ispell word.
    return c.unicode() < 128 && kDelimiters.ascii[c.unicode()];
}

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
    // Example: " foo, bar" gives spans {1,3} and {6,3}; the comma and the space are both skipped
    // as delimiters.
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
        // Example: "z.B." scans to "z.B" (i=3), and since that text already holds a dot, end
        // becomes 4. "etc." stays "etc", because it has no inner dot.
        if (end < n && piece.at(end) == u'.' && piece.mid(start, end - start).contains(u'.'))
            ++end;
        words.append({start, end - start});
        i = end;
    }
    return words;
}

size_t DistinctWords::hashOf(QStringView word)
{
    // FNV-1a over the UTF-16 units: words are short, and a call per word would cost more than this.
    size_t hash = 14695981039346656037ull;
    for (const QChar c : word)
        hash = (hash ^ c.unicode()) * 1099511628211ull;
    return hash;
}

qsizetype DistinctWords::find(QStringView word) const
{
    const size_t hash = hashOf(word);
    // Probing starts at hash & mask and steps one slot at a time, wrapping through the mask. An
    // empty slot (number < 0) means the word is absent, so the loop relies on add keeping at least
    // one slot empty.
    const size_t mask = m_slots.size() - 1;
    for (size_t i = hash & mask;; i = (i + 1) & mask) {
        const Slot &slot = m_slots[i];
        if (slot.number < 0)
            return -1;
        if (slot.hash == hash && m_text.mid(m_words[slot.number].start, m_words[slot.number].length) == word)
            return slot.number;
    }
}

qsizetype DistinctWords::add(WordSpan word)
{
    const QStringView text = m_text.mid(word.start, word.length);
    const size_t hash = hashOf(text);
    const size_t mask = m_slots.size() - 1;
    for (size_t i = hash & mask;; i = (i + 1) & mask) {
        Slot &slot = m_slots[i];
        if (slot.number < 0) {
            slot = {hash, m_words.size()};
            m_words.append(word);
            // The table grows as soon as more than half its slots are used, so probing always
            // reaches an empty slot.
            if (size_t(m_words.size()) * 2 > m_slots.size())
                grow();
            return m_words.size() - 1;
        }
        if (slot.hash == hash) {
            const WordSpan &seen = m_words[slot.number];
            // Equal hashes are confirmed by comparing length and units, so colliding words still
            // get separate numbers.
            if (seen.length == word.length && std::equal(text.begin(), text.end(), m_text.begin() + seen.start))
                return slot.number;
        }
    }
}

void DistinctWords::grow()
{
    // The new slot vector is twice the size. Old entries are placed again by their stored hash, so
    // no word is hashed again and word numbers stay unchanged.
    std::vector<Slot> old(m_slots.size() * 2);
    old.swap(m_slots);
    const size_t mask = m_slots.size() - 1;
    for (const Slot &slot : old) {
        if (slot.number < 0)
            continue;
        size_t i = slot.hash & mask;
        while (m_slots[i].number >= 0)
            i = (i + 1) & mask;
        m_slots[i] = slot;
    }
}

bool isAllCaps(QStringView word)
{
    bool letter = false;
    for (const QChar c : word) {
        // Example: "NATO2" passes, having no lowercase letter and at least one letter. "123" fails
        // because it holds no letter, and "NATo" fails at the 'o'.
        if (c.isLower())
            return false;
        letter = letter || c.isLetter();
    }
    return letter;
}

bool hasDigit(QStringView word)
{
    for (const QChar c : word) {
        // Only ASCII 0-9 count, so digits of other scripts do not make a word mixed.
        if (c >= u'0' && c <= u'9')
            return true;
    }
    return false;
}

bool isRomanNumeral(QStringView word)
{
    // The pattern ignores case and allows up to MMMM, so "xiv" and "MCDXLIV" match. Every part of
    // it is optional, so it would also match an empty word, which the isEmpty test excludes.
    static const QRegularExpression roman(QStringLiteral("^M{0,4}(CM|CD|D?C{0,3})(XC|XL|L?X{0,3})(IX|IV|V?I{0,3})$"),
                                          QRegularExpression::CaseInsensitiveOption);
    return !word.isEmpty() && roman.match(word).hasMatch();
}

} // namespace examora::spelling
