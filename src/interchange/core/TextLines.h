#pragma once

#include <QString>
#include <QStringList>

#include "interchange/core/QuestionDraft.h"

namespace examora::interchange {

/** "<", ">", "&" and '"' as entities. */
QString escapeHtml(const QString &text);
/** Named entities a text of another format commonly carries, and numeric references, as characters. */
QString decodeEntities(const QString &html);
/** The words of some HTML: tags dropped (<br> and paragraph ends as spaces), entities decoded, white space
 * collapsed. */
QString htmlToPlain(const QString &html);

/** The HTML a draft text stands for: plain text escaped with <br> for its line breaks, Markdown rendered. */
QString draftHtml(const DraftText &text);

/**
 * A question or answer line for a draft text. Plain text on one line that Windows-1252 holds stays as it is,
 * and so does HTML whose only markup is one wrapping paragraph; anything else becomes an HTML line without
 * line breaks, with the characters Windows-1252 lacks as numeric references.
 */
QString lineFromText(const DraftText &text);

/**
 * A line shown as plain words (answer text, hint): markup dropped, line breaks as spaces; characters
 * Windows-1252 lacks become numeric references rather than being lost.
 */
QString plainLineFromText(const DraftText &text);

/** The draft text of a questionnaire line: an HTML line as HTML (marker dropped, references as characters),
 * else plain text. */
DraftText textFromLine(const QString &line);

/** The file names an HTML text's pictures and links point to (src and href values), in order, without
 * duplicates. */
QStringList referencedNames(const QString &html);

} // namespace examora::interchange
