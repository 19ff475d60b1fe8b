#pragma once

#include <memory>

class QTextDocument;

namespace examora::richtext {

/**
 * A copy of the document as it leaves the program for paper, a PDF file or another word processor:
 * hidden text left out, form feeds made page breaks, and the numbers of lists that start elsewhere
 * than 1 written out as text, since Qt's own list numbering always counts from 1. Pictures and the
 * rest of the formatting come along; the document itself is never touched.
 */
std::unique_ptr<QTextDocument> exportCopy(const QTextDocument &document);

} // namespace examora::richtext
