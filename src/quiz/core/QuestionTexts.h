#pragma once

#include <array>

#include <QString>

#include "questionnaire/core/Documents.h"
#include "questionnaire/core/Questionnaire.h"

namespace examora::quiz {

/** One text of a question, the question itself or one of its answers, as the quiz shows and judges it. */
struct ShownText
{
    /** The questionnaire's line. */
    QString line;
    /** The line is HTML ("<!--html-->" first): it is its own page. */
    bool html = false;
    /** The document the line names in "rtfQuestions", if it names one (never for an HTML line). */
    questionnaire::DocumentReference document;
    /**
     * What the text says: the plain text of an RTF document (its bytes as Windows-1252 text when
     * they are no RTF), "file:rtfQuestions/" + the line for a document of another kind, and the line
     * itself otherwise. A typed answer is compared with this; an answer button is usable when its
     * answer says something.
     */
    QString text;

    bool operator==(const ShownText &other) const;
};

/** The question and its answers A to D as the quiz shows and judges them. */
struct QuestionTexts
{
    /** The question's number (from 1); 0 before the first question. */
    int number = 0;
    /** The question (0) and answers A to D (1 to 4). */
    std::array<ShownText, 5> texts;

    const ShownText &question() const { return texts[0]; }
    /** Answer 0 (A) to 3 (D). */
    const ShownText &answer(int i) const { return texts.at(i + 1); }
    /** Buttons A and B are always usable; C and D when their answers say something. */
    std::array<bool, 4> usableAnswers() const;

    /**
     * The texts of question k of the questionnaire, whose folder is quizFolder: the documents its
     * lines name are looked up below that folder's "rtfQuestions" and read. A document that cannot be
     * read says nothing.
     */
    static QuestionTexts resolve(const QString &quizFolder, const questionnaire::Questionnaire &questionnaire, int k);

    bool operator==(const QuestionTexts &) const = default;
};

/** The plain text of an RTF document file; its bytes as Windows-1252 text when they are no RTF. */
QString rtfDocumentText(const QString &path);

} // namespace examora::quiz
