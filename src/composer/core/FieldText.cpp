/*
 * Turns composer field text into what the HTML switch and the single-line fields need: adding or
 * removing the HTML marker with a caret place, and folding line breaks into blanks.
 */
#include "FieldText.h"

#include "questionnaire/core/Documents.h"

namespace examora::composer {

std::optional<SwitchedHtml> switchedHtml(const QString &text, bool html)
{
    const bool marked = questionnaire::isHtmlLine(text);
    // Returns nothing when the text's marker state already matches the switch.
    if (marked == html)
        return std::nullopt;
    if (marked)
        return SwitchedHtml{text.mid(questionnaire::kHtmlMarker.size()), -1};
    return SwitchedHtml{questionnaire::kHtmlMarker + text, int(questionnaire::kHtmlMarker.size())};
}

QString singleLine(const QString &text)
{
    QString line;
    line.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // Example: "a\r\nb" and "a\nb" both give "a b"; a lone CR also becomes one blank.
        if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n')
            continue; // CR LF is one break: its LF gives the blank
        const bool lineBreak = c == u'\r' || c == u'\n' || c == QChar::ParagraphSeparator || c == QChar::LineSeparator;
        line += lineBreak ? QChar(u' ') : c;
    }
    return line;
}

} // namespace examora::composer
