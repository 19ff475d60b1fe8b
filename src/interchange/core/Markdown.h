#pragma once

#include <QString>

namespace examora::interchange {

/**
 * The Markdown a question bank may hold, as HTML: paragraphs, headings, emphasis, code, links, pictures,
 * lists and hard line breaks. Everything else is text, escaped; raw HTML is escaped too, so a file cannot
 * bring in markup the quiz would run.
 */
QString markdownToHtml(const QString &markdown);

} // namespace examora::interchange
