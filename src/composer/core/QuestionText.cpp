/*
 * Searches, copies and spell-checks one question's fields as lines of text. findText finds one
 * match with the case and whole-word options; QuestionFind runs it over the searched lines of each
 * question, starting at the last question and going back to question 1, and gets each question's
 * fields from its m_show callback. questionClipText and questionFromClipText turn the ten fields
 * into CR LF lines and back, and spellLines and takeSpellLines do the same for the seven lines a
 * spell check covers.
 */
#include "QuestionText.h"

namespace examora::composer {

namespace {

bool isWordCharacter(QChar c)
{
    return c.isLetterOrNumber();
}

/** Lines as a multi-line text control takes them: CR LF, LF or CR end a line; a final break adds none. */
QStringList memoLines(const QString &text)
{
    QStringList lines;
    QString current;
    // open tells whether text follows the last break: "ab\r\n" gives one line "ab", "\r\n" gives
    // one empty line, and an empty text gives no line.
    bool open = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'\r' || c == u'\n') {
            if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n')
                ++i;
            lines << current;
            current.clear();
            open = false;
        } else {
            current += c;
            open = true;
        }
    }
    if (open)
        lines << current;
    return lines;
}

} // namespace

QStringList searchedLines(const QuestionFields &fields)
{
    // Seven lines in block order up to the hint; the explanation is not searched.
    return {fields.question,   fields.answers[0], fields.answers[1], fields.answers[2],
            fields.answers[3], fields.answerText, fields.hint};
}

int findText(const QString &text, const QString &what, int from, FindOptions options)
{
    if (what.isEmpty())
        return -1;
    const Qt::CaseSensitivity cs = options.matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
    // A negative start is taken as 0, and each further try starts one character past the previous
    // match, so overlapping matches are tried too.
    for (qsizetype p = text.indexOf(what, std::max(from, 0), cs); p >= 0; p = text.indexOf(what, p + 1, cs)) {
        if (!options.wholeWord)
            return int(p);
        const qsizetype end = p + what.size();
        const bool startsWord = p == 0 || !isWordCharacter(text.at(p - 1));
        // Example: "cat" is rejected inside "cats" but accepted in "cat." because the dot is no
        // letter or digit.
        const bool endsWord = end == text.size() || !isWordCharacter(text.at(end));
        if (startsWord && endsWord)
            return int(p);
    }
    return -1;
}

void QuestionFind::start(int questionCount)
{
    // The search starts at the last question; a count of 0 still takes question 1.
    take(std::max(1, questionCount));
}

void QuestionFind::take(int q)
{
    m_question = q;
    // The lines are joined with LF, so the line of a match is the number of LFs before it.
    m_text = searchedLines(m_show(q)).join(u'\n');
    m_caret = 0;
}

std::optional<QuestionFind::Match> QuestionFind::next(const QString &what, FindOptions options)
{
    if (!started())
        return std::nullopt;
    for (;;) {
        const int p = findText(m_text, what, m_caret, options);
        if (p >= 0) {
            // A search backwards from -1 would start at the end.
            const int lineStart = p == 0 ? 0 : int(m_text.lastIndexOf(u'\n', p - 1)) + 1;
            Match match{m_question, int(m_text.left(p).count(u'\n')), p - lineStart, int(what.size())};
            // The caret moves past the match, so the next call finds the following occurrence.
            m_caret = p + int(what.size());
            return match;
        }
        // After question 1 (or with an empty search text) the search is reset and reports nothing.
        if (m_question < 2 || what.isEmpty()) {
            m_question = 0;
            m_text.clear();
            m_caret = 0;
            return std::nullopt;
        }
        take(m_question - 1);
    }
}

QString questionClipText(const QuestionFields &fields)
{
    const QStringList lines{fields.question,
                            fields.answers[0],
                            fields.answers[1],
                            fields.answers[2],
                            fields.answers[3],
                            fields.markerLine(),
                            fields.keepOrder ? QStringLiteral("C") : QString(),
                            fields.answerText,
                            fields.hint,
                            fields.explanation};
    QString text;
    for (const QString &line : lines)
        text += line + QStringLiteral("\r\n");
    return text;
}

std::optional<QuestionFields> questionFromClipText(const QString &text)
{
    const QStringList lines = memoLines(text);
    // Any text that does not split into exactly ten lines is refused.
    if (lines.size() != 10)
        return std::nullopt;
    QuestionFields f;
    f.question = lines[0];
    for (int i = 0; i < 4; ++i)
        f.answers[i] = lines[1 + i];
    f.showMarkerLine(lines[5]);
    // Only an exact "C" keeps the order.
    f.keepOrder = lines[6] == u"C";
    f.answerText = lines[7];
    f.hint = lines[8];
    f.explanation = lines[9];
    return f;
}

QStringList spellLines(const QuestionFields &fields, SpellParts parts)
{
    QStringList lines = searchedLines(fields);
    for (int i = 0; i < 7; ++i) {
        const bool chosen = i == 0 ? parts.questions : i <= 4 ? parts.answers : parts.hintEtc;
        if (!chosen)
            lines[i].clear();
    }
    return lines;
}

bool hasSpellText(const QStringList &lines)
{
    return std::any_of(lines.begin(), lines.end(), [](const QString &line) { return !line.isEmpty(); });
}

bool takeSpellLines(QuestionFields &fields, const QString &checked, SpellParts parts)
{
    const QStringList lines = memoLines(checked);
    // Anything other than seven lines leaves the fields unchanged and returns false.
    if (lines.size() != 7)
        return false;
    if (parts.questions)
        fields.question = lines[0];
    if (parts.answers)
        for (int i = 0; i < 4; ++i)
            fields.answers[i] = lines[1 + i];
    if (parts.hintEtc) {
        fields.answerText = lines[5];
        fields.hint = lines[6];
    }
    return true;
}

} // namespace examora::composer
