#pragma once

#include <QString>
#include <QStringList>

class QTextDocument;

namespace examora::richtext {

enum class QuizLayout
{
    Worksheet, ///< all questions, then all solutions
    Cards      ///< every question and every solution on a page of its own
};

/**
 * Fills `document` (cleared first) with the worksheet or the cards of the questionnaire whose lines
 * and path are given; questionHeading is the interface text "Question" for the cards.
 *
 * The headings and connecting words follow the questionnaire's language, taken from the extension of
 * `path` exactly as written (".qzd" German, ".qzf" French, ".qzs" Spanish, anything else English). HTML
 * questions and answers are rendered in place; a question or answer naming an RTF or HTML document in
 * the "rtfQuestions" folder beside the questionnaire brings that document's content after its line,
 * closed by a line of three em dashes (pictures only from that folder). Nothing is read from elsewhere
 * and the lines are not checked: the caller has applied the header test. The document keeps its
 * default font except where the questionnaire's special font is set; it is left modified, with its undo
 * history empty.
 */
void buildQuizDocument(QTextDocument &document, const QStringList &lines, const QString &path, QuizLayout layout,
                       const QString &questionHeading);

/**
 * The name proposed for the document of a questionnaire: Verbs.qzd gives Verbs.rtf in the same folder
 * (a name without an extension gets ".rtf" added). Only a proposal: the first save still asks.
 */
QString quizDocumentName(const QString &questionnairePath);

} // namespace examora::richtext
