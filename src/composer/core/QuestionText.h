#pragma once

#include <functional>
#include <optional>

#include <QString>
#include <QStringList>

#include "composer/core/Composition.h"

namespace examora::composer {

// ----- finding a text across the questions -----

struct FindOptions
{
    bool wholeWord = false;
    bool matchCase = false;
};

/** The seven lines of a question that a search looks through: question, answers A to D, answer text, hint. */
QStringList searchedLines(const QuestionFields &fields);

/**
 * The first occurrence of what in text at or after from, or -1. A whole word has neither a letter
 * nor a digit right before or after it; an empty what is never found.
 */
int findText(const QString &text, const QString &what, int from, FindOptions options);

/**
 * A search that walks from the last question back to the first and, within a question, through its
 * searched lines from the question to the hint. Each find continues behind the previous match; when
 * question 1 holds no further match the walk ends and the next find starts again at the last question.
 */
class QuestionFind
{
public:
    struct Match
    {
        int question = 0;
        int line = 0;   ///< 0 question, 1 to 4 answers A to D, 5 answer text, 6 hint
        int column = 0; ///< in that line
        int length = 0;

        bool operator==(const Match &) const = default;
    };

    /** Makes question q the shown one and gives its fields (the window stores the question it leaves). */
    using ShowQuestion = std::function<QuestionFields(int q)>;

    explicit QuestionFind(ShowQuestion show) : m_show(std::move(show)) {}

    /** Goes to the last question and searches it from its beginning on the next find. */
    void start(int questionCount);
    bool started() const { return m_question > 0; }
    int question() const { return m_question; }
    /** The searched text of the question being searched, its lines joined by line feeds. */
    const QString &text() const { return m_text; }

    /** The next match, or nothing when the walk reached question 1 without one (and is over). */
    std::optional<Match> next(const QString &what, FindOptions options);

private:
    void take(int q);

    ShowQuestion m_show;
    int m_question = 0;
    int m_caret = 0;
    QString m_text;
};

// ----- a whole question on the clipboard -----

/** The ten lines of a question in file order, each followed by CR LF. */
QString questionClipText(const QuestionFields &fields);

/**
 * The question a clipboard text holds: exactly ten lines (line breaks CR LF, LF or CR; an empty
 * line after the last break does not count), in file order. Any other count gives nothing.
 */
std::optional<QuestionFields> questionFromClipText(const QString &text);

// ----- the lines handed to the spell checker -----

struct SpellParts
{
    bool questions = true; ///< "All" or "Questions only"
    bool answers = true;   ///< "All" or "Answers only"
    bool hintEtc = true;   ///< "Hint etc.": answer text and hint
};

/** Seven lines: question, answers A to D, answer text, hint; the parts not chosen empty. */
QStringList spellLines(const QuestionFields &fields, SpellParts parts);
/** True when at least one of the lines holds text, so there is something to check. */
bool hasSpellText(const QStringList &lines);
/**
 * Puts the checked lines back into the chosen parts. A correction that added or removed a line
 * break leaves the lines no longer matching the fields: then nothing is written and false returned.
 */
bool takeSpellLines(QuestionFields &fields, const QString &checked, SpellParts parts);

} // namespace examora::composer
