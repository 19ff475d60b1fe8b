#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace examora::interchange {

/** How a text of another format is written; Markdown is kept as such until the mapping renders it. */
enum class TextFormat
{
    Plain,
    Html,
    Markdown,
};

/** A text as another format holds it: Unicode, never yet squeezed into a questionnaire line. */
struct DraftText
{
    QString text;
    TextFormat format = TextFormat::Plain;

    bool isEmpty() const { return text.trimmed().isEmpty(); }
};

struct DraftAnswer
{
    DraftText text;
    /** Credit as a share of the question's mark: 1 full, 0 none, between partial, below 0 a penalty. */
    double fraction = 0.0;
    DraftText feedback;
};

/** A file a question's HTML refers to by name (a picture), to go into "rtfQuestions" beside the questionnaire. */
struct DraftFile
{
    QString name;
    QByteArray data;
};

enum class DraftKind
{
    MultipleChoice, ///< answers with fraction > 0 are right; `singleAnswer` says whether one or several
    TrueFalse,      ///< two answers, "True" then "False", the right one with fraction 1
    ShortAnswer,    ///< the learner types; answers with fraction 1 are accepted spellings
    Unsupported,    ///< a kind the questionnaire cannot hold (matching, numerical, essay, …): refused
};

/**
 * One question as read from another format, before it is mapped onto the ten lines of a question block
 * (or after it was taken from them, for writing another format). Every reader fills what its format
 * says and leaves the rest empty; the mapping decides what fits and reports what does not.
 */
struct DraftQuestion
{
    /** Where the question stands in its file, for the report: "line 12", "item q7.xml", "row 5". */
    QString origin;
    QString title;
    DraftKind kind = DraftKind::MultipleChoice;
    /** The format's own name of an unsupported kind ("matching", "numerical"). */
    QString kindName;
    DraftText text;
    QList<DraftAnswer> answers;
    /** Multiple choice: the format allows only one right answer (radio buttons). */
    bool singleAnswer = true;
    /** Short answer: the format compares with regard to case. */
    bool caseSensitive = false;
    DraftText generalFeedback;
    QList<DraftText> hints;
    QList<DraftFile> files;
    /** Things the reader itself had to leave out of this question, in a person's words. */
    QStringList leftOut;
};

} // namespace examora::interchange
