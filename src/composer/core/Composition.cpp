/*
 * Holds one questionnaire being composed: a Questionnaire of lines, the number of the question
 * shown, the file name, and the untitled, proposal and modified flags. fields() and
 * storeQuestion() copy one question's ten block lines into a QuestionFields and back. Merge,
 * interchange, insert and delete edit the line list in place and set the modified flag, while
 * open() and saveTo() clear it. open() and merge() read into a separate Questionnaire first, so a
 * refused read leaves every member as it was. setFileName() is the only place that clears the
 * untitled state.
 */
#include "Composition.h"

#include <QFileInfo>

#include "questionnaire/core/MarkerLine.h"

namespace examora::composer {

using questionnaire::BlockLine;
using questionnaire::Questionnaire;
using questionnaire::ReadResult;

const QString Composition::UntitledName = QStringLiteral("XXX");

namespace {

// The header lines plus one question block, the fourteen lines reset() starts with.
constexpr int NewQuestionnaireLines = Questionnaire::HeaderLines + Questionnaire::BlockSize;

QString toggledDash(const QString &text)
{
    // Adds or removes a single leading dash: "abc" gives "-abc", "-abc" gives "abc", and an empty
    // text gives "-".
    return text.startsWith(u'-') ? text.mid(1) : QLatin1Char('-') + text;
}

} // namespace

QString QuestionFields::markerLine() const
{
    // While the typed button is on, the box bits are passed as 0, so boxes left checked behind
    // that button never reach the line.
    return questionnaire::marker::build(typed, typed ? 0 : choices);
}

void QuestionFields::showMarkerLine(const QString &line)
{
    // Starts as typed with no boxes; each digit 0 to 3 sets its bit and makes the question
    // multiple choice. Example: "20" gives choices 5 (bits 0 and 2). "4", an empty line and other
    // characters leave it typed, and a repeated digit sets the same bit again.
    typed = true;
    choices = 0;
    for (QChar c : line) {
        const char16_t u = c.unicode();
        if (u >= u'0' && u <= u'3') {
            choices |= static_cast<unsigned char>(1u << (u - u'0'));
            typed = false;
        }
    }
}

TitleDashes TitleDashes::of(const QString &title)
{
    TitleDashes d;
    // "--x" sets both flags, "x-" only second, and an empty title neither.
    d.first = !title.isEmpty() && title.at(0) == u'-';
    d.second = title.size() >= 2 && title.at(1) == u'-';
    return d;
}

Composition::Composition()
{
    reset();
}

int Composition::clampQuestion(int q)
{
    // Example: 0 or a negative number gives 1, and 20000 gives MaxQuestion.
    return std::clamp(q, 1, MaxQuestion);
}

void Composition::setCurrentQuestion(int q)
{
    m_current = clampQuestion(q);
}

void Composition::padLines(int q)
{
    m_doc.padToQuestion(clampQuestion(q));
}

QuestionFields Composition::fields(int q) const
{
    QuestionFields f;
    // The marker goes through showMarkerLine, so the result has the form the controls would
    // produce and compares with them field by field.
    f.question = m_doc.question(q);
    for (int i = 0; i < 4; ++i)
        f.answers[i] = m_doc.answer(q, i);
    f.showMarkerLine(m_doc.marker(q));
    f.keepOrder = m_doc.keepsOrder(q);
    f.answerText = m_doc.answerText(q);
    f.hint = m_doc.hint(q);
    f.explanation = m_doc.explanation(q);
    return f;
}

void Composition::storeQuestion(const QuestionFields &shown)
{
    const int q = m_current;
    // Padding comes first, so a current question beyond the last block gets its lines before
    // setLine writes into them.
    m_doc.padToQuestion(q);
    m_doc.setLine(q, BlockLine::Question, shown.question);
    for (int i = 0; i < 4; ++i)
        m_doc.setLine(Questionnaire::lineIndex(q, static_cast<int>(BlockLine::AnswerA) + i), shown.answers[i]);
    m_doc.setLine(q, BlockLine::Marker, shown.markerLine());
    m_doc.setLine(q, BlockLine::Order, shown.keepOrder ? QStringLiteral("C") : QString());
    m_doc.setLine(q, BlockLine::AnswerText, shown.answerText);
    m_doc.setLine(q, BlockLine::Hint, shown.hint);
    m_doc.setLine(q, BlockLine::Explanation, shown.explanation);
    // The work is marked modified even when every field equals what was stored.
    m_modified = true;
}

void Composition::setFontLine(const QString &font)
{
    if (font == m_doc.font())
        return;
    m_doc.setFont(font);
    m_modified = true;
}

int Composition::referenceUnencodableInHtml()
{
    const int changed = composer::referenceUnencodableInHtml(m_doc.lines());
    // A call that changes no line leaves the modified flag as it was.
    if (changed > 0)
        m_modified = true;
    return changed;
}

bool Composition::hasUnsavedWork(const QString &shownTitle, const QString &shownAuthor,
                                 const QuestionFields &shown) const
{
    // Both sides of the field comparison come through showMarkerLine, so a stored "20" and shown
    // boxes A and C compare equal (choices 5 each).
    return m_modified || shownTitle != title() || shownAuthor != author() || shown != currentFields();
}

QString Composition::shortName() const
{
    return m_untitled ? UntitledName : QFileInfo(m_fileName).fileName();
}

QString Composition::folder() const
{
    return m_untitled ? QString() : QFileInfo(m_fileName).absolutePath();
}

void Composition::setFileName(const QString &path, bool proposal)
{
    m_fileName = path;
    // Any name given here ends the untitled state; proposal records whether a save must still
    // confirm it.
    m_untitled = false;
    m_proposal = proposal;
}

void Composition::reset()
{
    // All lines start empty; only the font line and question 1's marker line get values.
    QStringList lines(NewQuestionnaireLines);
    lines[3] = questionnaire::kNormalFont;
    lines[Questionnaire::lineIndex(1, BlockLine::Marker)] = questionnaire::marker::kTyped;
    m_doc.setLines(std::move(lines));
    m_current = 1;
    m_fileName.clear();
    m_untitled = true;
    m_proposal = false;
    m_modified = false;
}

ReadResult Composition::open(const QString &path)
{
    Questionnaire read;
    // The file goes into a local object, and m_doc is replaced only after the read succeeded.
    const ReadResult result = read.read(path);
    if (!result.ok())
        return result;
    // The window expects title, author, font and one whole question; a shorter file gets them
    // in memory, and only a save writes them.
    const qsizetype readLines = read.lines().size();
    if (readLines < NewQuestionnaireLines)
        read.padToQuestion(1);
    // An empty font line would be taken for a font of that name, and the composer would carry it on.
    if (readLines <= 3)
        read.setFont(questionnaire::kNormalFont);
    m_doc = std::move(read);
    m_current = 1;
    setFileName(path, false);
    m_modified = false;
    return result;
}

ReadResult Composition::merge(const QString &path)
{
    Questionnaire other;
    const ReadResult result = other.read(path);
    if (!result.ok())
        return result;

    // Leftover lines after the last whole question would otherwise shift every merged question
    // by their number; they become a (partly empty) question of their own instead.
    const int leftover = (lineCount() - Questionnaire::HeaderLines) % Questionnaire::BlockSize;
    // Example: 17 lines give (17 - 4) % 10 = 3 leftover lines; questionCount() is 1, so padding to
    // question 2 fills the list out to 24 lines.
    if (leftover > 0)
        m_doc.padToQuestion(questionCount() + 1);

    QStringList &lines = m_doc.lines();
    const QStringList &incoming = other.lines();
    // The incoming header lines are skipped; all lines after them are appended, its own leftover
    // lines included.
    for (qsizetype i = Questionnaire::HeaderLines; i < incoming.size(); ++i)
        lines.append(incoming.at(i));

    // The merged file's path without its extension (the last four characters), then the current name.
    if (!m_untitled)
        setFileName(path.left(path.size() - 4) + QLatin1Char('_') + shortName(), true);
    // The work is marked modified even when the other file adds no lines.
    m_modified = true;
    return result;
}

bool Composition::canInterchange() const
{
    const int n = questionCount();
    // With no counted question the loop never runs and interchanging is allowed.
    for (int q = 1; q <= n; ++q)
        if (m_doc.marker(q) != questionnaire::marker::kTyped)
            return false;
    return true;
}

bool Composition::interchange()
{
    if (!canInterchange())
        return false;

    QString newTitle = title();
    // An untitled questionnaire with an empty title keeps it empty, so the toggle makes it "-".
    if (newTitle.isEmpty() && !m_untitled)
        newTitle = shortName();
    m_doc.setTitle(toggledDash(newTitle));

    if (!m_untitled) {
        // Only the name's last part changes: the folder stays exactly as it was written.
        const QString name = QFileInfo(m_fileName).fileName();
        // Example: "/x/quiz.txt" becomes "/x/-quiz.txt", and "/x/-quiz.txt" becomes "/x/quiz.txt".
        setFileName(m_fileName.left(m_fileName.size() - name.size()) + toggledDash(name), true);
    }

    const int n = questionCount();
    for (int q = 1; q <= n; ++q) {
        // The question is copied first because the next line overwrites it with answer A.
        const QString question = m_doc.question(q);
        m_doc.setLine(q, BlockLine::Question, m_doc.answer(q, 0));
        m_doc.setLine(q, BlockLine::AnswerA, question);
        m_doc.setLine(q, BlockLine::AnswerB, QString());
        m_doc.setLine(q, BlockLine::AnswerC, QString());
        m_doc.setLine(q, BlockLine::AnswerD, QString());
    }
    m_modified = true;
    return true;
}

void Composition::insertQuestion()
{
    // Padding makes sure the block index exists; the empty block inserted there pushes the old
    // current question one number on, and m_current, unchanged, now shows the new empty block.
    m_doc.padToQuestion(m_current);
    QStringList &lines = m_doc.lines();
    const int at = Questionnaire::lineIndex(m_current);
    for (int i = 0; i < Questionnaire::BlockSize; ++i)
        lines.insert(at, QString());
    m_modified = true;
}

bool Composition::deleteQuestion()
{
    // Counted by whole questions: one question followed by leftover lines is still the only one.
    if (questionCount() <= 1 || m_current > questionCount())
        return false;
    QStringList &lines = m_doc.lines();
    lines.remove(Questionnaire::lineIndex(m_current), Questionnaire::BlockSize);
    // Example: with three questions and the third removed, question 2 becomes current.
    if (m_current > questionCount())
        m_current = std::max(1, questionCount());
    m_modified = true;
    return true;
}

bool Composition::saveTo(const QString &path, QString *error)
{
    // The current question number is passed to the save; on failure the function returns before
    // the name or modified flag change.
    if (!m_doc.save(path, m_current, error))
        return false;
    setFileName(path, false);
    m_modified = false;
    return true;
}

} // namespace examora::composer
