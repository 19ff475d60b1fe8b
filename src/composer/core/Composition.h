#pragma once

#include <array>

#include <QString>
#include <QStringList>

#include "composer/core/FileCharacters.h"
#include "questionnaire/core/Questionnaire.h"

namespace examora::composer {

/**
 * The ten fields of one question as the composer's controls hold them. The marker line is kept as
 * the state of its controls: "not multiple choice" (typed) or the set of checked boxes, so that a
 * stored line is compared in the form the window would write it back.
 */
struct QuestionFields
{
    QString question;
    std::array<QString, 4> answers;
    bool typed = true;         ///< the "not multiple choice" button
    unsigned char choices = 0; ///< bit i: box of answer i checked (only when not typed)
    bool keepOrder = false;    ///< the order line "C"
    QString answerText;
    QString hint;
    QString explanation;

    /** The marker line the controls stand for: "4", the digits in the order A to D, or empty. */
    QString markerLine() const;
    /** The controls showing a stored marker line: the button first, then every digit "0" to "3" its box. */
    void showMarkerLine(const QString &line);

    bool operator==(const QuestionFields &) const = default;
};

/** The title's dash flags, which decide where a special font goes. */
struct TitleDashes
{
    bool first = false;  ///< the title starts with "-"
    bool second = false; ///< its second character is "-"

    static TitleDashes of(const QString &title);
    bool operator==(const TitleDashes &) const = default;
};

/**
 * One questionnaire being composed: its lines in file order, the question shown, the file it
 * belongs to and whether it holds unsaved work. It knows nothing of windows; the composer window
 * copies its fields in and out and asks the user whatever must be asked.
 *
 * A questionnaire that was never saved is untitled: its name reads "XXX" but is never a file.
 * Names derived by merging and interchanging are proposals: the first save of such a name goes
 * through the save dialog (with the overwrite question) instead of writing silently.
 */
class Composition
{
public:
    static constexpr int MaxQuestion = 10000;
    static const QString UntitledName; ///< "XXX"

    Composition();

    const QStringList &lines() const { return m_doc.lines(); }
    int lineCount() const { return static_cast<int>(m_doc.lines().size()); }
    /** (line count - 4) div 10: lines after the last whole block are kept but not counted. */
    int questionCount() const { return m_doc.questionCount(); }

    int currentQuestion() const { return m_current; }
    /** Clamped to 1..10000. */
    void setCurrentQuestion(int q);
    static int clampQuestion(int q);

    /** Appends empty lines until question q exists (at least 10q + 4 lines). */
    void padLines(int q);
    /** The fields of question q as the window would show them. */
    QuestionFields fields(int q) const;
    QuestionFields currentFields() const { return fields(m_current); }
    /** Writes the fields into the current question and marks the work modified. */
    void storeQuestion(const QuestionFields &shown);

    QString title() const { return m_doc.title(); }
    QString author() const { return m_doc.author(); }
    QString fontLine() const { return m_doc.font(); }
    void setTitle(const QString &text) { m_doc.setTitle(text); }
    void setAuthor(const QString &text) { m_doc.setAuthor(text); }
    /** Line 3; a font other than the one there is a change of the questionnaire. */
    void setFontLine(const QString &font);

    bool modified() const { return m_modified; }
    void setModified(bool modified) { m_modified = modified; }
    /**
     * True when closing or replacing the questionnaire would lose work: it was changed, or the
     * window's title, author or shown question differ from what the lines hold.
     */
    bool hasUnsavedWork(const QString &shownTitle, const QString &shownAuthor, const QuestionFields &shown) const;

    /** The full path; "XXX" while untitled. */
    QString fileName() const { return m_untitled ? UntitledName : m_fileName; }
    /** The name without its folder. */
    QString shortName() const;
    bool isUntitled() const { return m_untitled; }
    /** True while the name was derived (merge, interchange) and no save has confirmed it. */
    bool nameIsProposal() const { return m_untitled || m_proposal; }
    /** The file's folder; empty while untitled. */
    QString folder() const;

    /** The lines holding characters that the file cannot hold (see composer::unencodableText). */
    QList<UnencodableText> unencodableText() const { return composer::unencodableText(lines()); }
    /**
     * Writes those characters as numeric character references in the HTML question and answer lines,
     * where they keep showing; a line changed so is a change. Returns the number of lines changed.
     */
    int referenceUnencodableInHtml();

    /** A new questionnaire: fourteen lines with font "MS Sans Serif" and marker "4", untitled, unmodified. */
    void reset();

    /**
     * Reads a questionnaire. When it is refused (missing, unreadable, wrong header) nothing
     * changes: the lines, the name and the modified state stay those of the questionnaire before.
     * A file shorter than one whole question is padded in memory only, a missing font line with the
     * normal font.
     */
    questionnaire::ReadResult open(const QString &path);

    /**
     * Appends the questions of another questionnaire after the last whole question (leftover lines
     * are padded to a whole question first, so no merged question shifts); title, author and font
     * stay. The name becomes the proposal "<merged file without extension>_<current name>"; an
     * untitled questionnaire has no name to combine and stays untitled.
     */
    questionnaire::ReadResult merge(const QString &path);

    /** False when a counted question's marker line is not exactly "4" (the empty line included). */
    bool canInterchange() const;
    /**
     * Questions and answers A change places in every counted question (B to D become empty); the
     * title (the file name when empty) and the file name toggle a leading "-"; an untitled
     * questionnaire has only its title to toggle. The new name is a proposal; nothing is written. Returns false,
     * changing nothing, when canInterchange() is false.
     */
    bool interchange();

    /** Ten empty lines before the current question, which becomes the next one. */
    void insertQuestion();
    /**
     * Removes the current question unless it is the only one; when the last was removed the
     * previous one becomes current. Returns whether anything was removed.
     */
    bool deleteQuestion();

    /**
     * Writes the lines to path with the version header, replacing the file only when complete.
     * On success the questionnaire carries that name (no longer a proposal) and is unmodified; on
     * failure error receives the system's reason and nothing but line 0 changed.
     */
    bool saveTo(const QString &path, QString *error = nullptr);

private:
    void setFileName(const QString &path, bool proposal);

    questionnaire::Questionnaire m_doc;
    int m_current = 1;
    QString m_fileName;
    bool m_untitled = true;
    bool m_proposal = false;
    bool m_modified = false;
};

} // namespace examora::composer
