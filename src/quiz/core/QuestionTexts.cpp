/*
 * Builds the five shown texts of a question, the question and answers A to D, from its
 * questionnaire lines. A named RTF document is read as its plain text, so a typed answer is
 * compared with what the learner saw.
 */
#include "QuestionTexts.h"

#include <QFile>
#include <QTextDocument>

#include "base/core/TextFile.h"
#include "richtext/core/RtfReader.h"

namespace examora::quiz {

using questionnaire::DocumentReference;

bool ShownText::operator==(const ShownText &other) const
{
    // Compares every field, the document by its kind, path and link text, so two resolutions of
    // the same question compare equal.
    return line == other.line && html == other.html && document.kind == other.document.kind &&
           document.path == other.document.path && document.linkText == other.document.linkText && text == other.text;
}

std::array<bool, 4> QuestionTexts::usableAnswers() const
{
    return {true, true, !answer(2).text.isEmpty(), !answer(3).text.isEmpty()};
}

QString rtfDocumentText(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened gives no bytes and ends as empty text.
    const QByteArray bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    QTextDocument document;
    if (!richtext::RtfReader::read(bytes, &document).ok())
        document.setPlainText(base::decode1252(bytes));
    return document.toPlainText();
}

QuestionTexts QuestionTexts::resolve(const QString &quizFolder, const questionnaire::Questionnaire &questionnaire,
                                     int k)
{
    QuestionTexts result;
    result.number = k;
    // i runs over the question (0) and answers A to D (1 to 4), matching the layout of texts.
    for (int i = 0; i < 5; ++i) {
        ShownText &shown = result.texts[i];
        shown.line = questionnaire.line(questionnaire::Questionnaire::lineIndex(k, i));
        shown.html = questionnaire::isHtmlLine(shown.line);
        // An HTML or empty line is not looked up as a document, so its document keeps its default.
        if (!shown.html && !shown.line.isEmpty())
            shown.document = questionnaire::documentReference(quizFolder, shown.line);
        switch (shown.document.kind) {
        case DocumentReference::Kind::Rtf:
            shown.text = rtfDocumentText(shown.document.path);
            break;
        case DocumentReference::Kind::Other:
            shown.text = shown.document.linkText;
            break;
        case DocumentReference::Kind::None:
        case DocumentReference::Kind::Html:
            // A page is judged by its source line, as it was written.
            shown.text = shown.line;
            break;
        }
    }
    return result;
}

} // namespace examora::quiz
