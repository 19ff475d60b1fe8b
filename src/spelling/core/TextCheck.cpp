/*
 * Runs a speller over a whole text without a dialog and collects every finding with its line,
 * column, word and suggestions. Each line is cut out and checked piece by piece: the first piece
 * goes to CheckStart, and each rest after a finding goes to CheckContinued, until the speller
 * reports no errors for that line.
 */
#include "TextCheck.h"

#include "HtmlTags.h"

namespace examora::spelling {

QList<SpellFinding> checkText(TAbstractSpeller &speller, const QString &text, bool html, bool suggestions)
{
    QList<SpellFinding> findings;
    const QString visible = html ? html::blankTags(text) : text;
    // The speller gets the same text the pieces are cut from, before the first check.
    speller.prepare(visible);
    qsizetype lineStart = 0;
    int lineNumber = 1;
    // Less-or-equal, so an empty text, or an empty last line after a final break, is still visited
    // once; the break below ends the loop.
    while (lineStart <= visible.size()) {
        qsizetype lineEnd = lineStart;
        while (lineEnd < visible.size() && visible.at(lineEnd) != u'\r' && visible.at(lineEnd) != u'\n')
            ++lineEnd;
        const QString line = visible.mid(lineStart, lineEnd - lineStart);
        qsizetype pos = 0;
        bool first = true;
        while (pos < line.size()) {
            const QString piece = line.mid(pos);
            const CheckResult r = first ? speller.CheckStart(piece) : speller.CheckContinued(piece);
            first = false;
            if (r.code == SpellReturnCode::srNoErrors)
                break;
            SpellFinding f;
            f.line = lineNumber;
            // pos + r.offset is where the finding starts within the line; one is added because
            // columns count from 1.
            f.column = int(pos + r.offset + 1);
            f.word = speller.GetErrorWord();
            f.code = r.code;
            if (r.code == SpellReturnCode::srReturningChangeAlways || r.code == SpellReturnCode::srReturningChangeOnce)
                f.suggestions = QStringList{speller.GetChangeText()};
            else if (suggestions)
                speller.GetSuggestions(f.word, f.suggestions);
            findings.append(f);
            // A finding of length zero still moves on by one unit, so the loop cannot stay at one
            // position.
            pos += r.offset + qMax(1, r.length);
        }
        if (lineEnd >= visible.size())
            break;
        // CR LF is one line break.
        lineStart =
            lineEnd +
            ((visible.at(lineEnd) == u'\r' && lineEnd + 1 < visible.size() && visible.at(lineEnd + 1) == u'\n') ? 2
                                                                                                                : 1);
        ++lineNumber;
    }
    return findings;
}

} // namespace examora::spelling
