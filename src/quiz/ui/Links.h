#pragma once

class QTextDocument;

namespace examora::quiz {

/**
 * Shows the links of a text as a rich edit control does: every web and mail address written out
 * ("http://…", "https://…", "mailto:…") becomes a link to itself, and punctuation that closes a
 * sentence after an address is not part of it. Text that already is a link keeps its target; one
 * that brings no colour of its own is drawn as a link.
 */
void showLinks(QTextDocument *document);

} // namespace examora::quiz
