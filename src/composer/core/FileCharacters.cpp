/*
 * Finds the questionnaire lines that hold characters outside Windows-1252 and names each by its
 * line, question and field, and rewrites such characters as numeric character references in HTML
 * question and answer lines. forEachCharacter keeps surrogate pairs together, so each character
 * outside the first plane is tested and listed as one unit.
 */
#include "FileCharacters.h"

#include "base/core/TextFile.h"
#include "questionnaire/core/Documents.h"
#include "questionnaire/core/Questionnaire.h"

namespace examora::composer {

using questionnaire::Questionnaire;

namespace {

/** The characters of text one by one, a character outside the first plane as its surrogate pair. */
template <typename Visit> void forEachCharacter(const QString &text, Visit visit)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A high surrogate followed by a low one is taken as one character of length 2; an
        // unpaired surrogate is taken alone.
        const qsizetype length =
            (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) ? 2 : 1;
        visit(QStringView(text).mid(i, length));
        i += length - 1;
    }
}

bool fits(QStringView character)
{
    return base::fitsIn1252(character.toString());
}

QString unencodableCharacters(const QString &text)
{
    QString found;
    forEachCharacter(text, [&](QStringView c) {
        // Each unfitting character is added once, in the order of its first appearance.
        if (!fits(c) && !found.contains(c))
            found.append(c);
    });
    return found;
}

TextField fieldOf(int line)
{
    if (line < Questionnaire::HeaderLines)
        return static_cast<TextField>(int(TextField::Title) + line - 1);
    return static_cast<TextField>(int(TextField::Question) +
                                  (line - Questionnaire::HeaderLines) % Questionnaire::BlockSize);
}

/** A question or answer line of a counted question that starts with the HTML marker. */
bool isHtmlQuestionOrAnswer(const QStringList &lines, int line)
{
    // Lines after the last whole question count as no question here, even when they start with the
    // marker.
    if (line < Questionnaire::HeaderLines || line >= Questionnaire::lineIndex(Questionnaire::questionCount(lines) + 1))
        return false;
    const int inBlock = (line - Questionnaire::HeaderLines) % Questionnaire::BlockSize;
    // Only the question line and answers A to D of a block qualify.
    return inBlock <= int(questionnaire::BlockLine::AnswerD) && questionnaire::isHtmlLine(lines.at(line));
}

} // namespace

QList<UnencodableText> unencodableText(const QStringList &lines)
{
    QList<UnencodableText> found;
    for (int i = 1; i < lines.size(); ++i) {
        const QString &text = lines.at(i);
        if (base::fitsIn1252(text))
            continue;
        UnencodableText entry;
        entry.line = i;
        entry.question =
            i < Questionnaire::HeaderLines ? 0 : (i - Questionnaire::HeaderLines) / Questionnaire::BlockSize + 1;
        entry.field = fieldOf(i);
        entry.characters = unencodableCharacters(text);
        entry.html = isHtmlQuestionOrAnswer(lines, i);
        found.append(entry);
    }
    return found;
}

int referenceUnencodableInHtml(QStringList &lines)
{
    int changed = 0;
    for (int i = Questionnaire::HeaderLines; i < lines.size(); ++i) {
        // A line that already fits is left alone and not counted as changed.
        if (!isHtmlQuestionOrAnswer(lines, i) || base::fitsIn1252(lines.at(i)))
            continue;
        lines[i] = questionnaire::withCharacterReferences(lines.at(i));
        ++changed;
    }
    return changed;
}

} // namespace examora::composer
