#pragma once

class QTextDocument;

namespace examora::quiz {

/**
 * Makes every web and mail address written out in the document ("http://…", "https://…",
 * "mailto:…") a link to itself, as a rich edit control detects them. Punctuation that closes a
 * sentence after an address is not part of it. Text that already is a link stays as it is.
 */
void markWebAddresses(QTextDocument *document);

} // namespace examora::quiz
