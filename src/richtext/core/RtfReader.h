#pragma once

#include <QByteArray>

class QTextDocument;

namespace examora::richtext {

/** What reading RTF gave. */
struct RtfReadResult
{
    enum class Status
    {
        Ok,
        NotRtf ///< the input does not start with "{\rtf"; the document was left as it was
    };

    Status status = Status::Ok;
    /** False when the input ended before its outermost group closed (a truncated file); the
     *  document then holds everything read up to that point. */
    bool complete = true;

    bool ok() const { return status == Status::Ok; }
};

/**
 * Reads RTF as WordPad, Word and LibreOffice write it into a QTextDocument, replacing the
 * document's content; the undo history is cleared and the document is left unmodified.
 *
 * Kept: text in the font's code page (single- and double-byte Windows code pages, the Symbol font
 * shown as the characters it draws, \uN with \ucN fallbacks), character formats (font, size, bold,
 * italic, underline, strike, colours, super/subscript, capitals, hidden and protected text as the
 * properties of TextProperties.h), paragraph formats (alignment, indents, spacing, line spacing, tab
 * stops, page breaks, direction), bullets and numbering (old \pn and Word 97 \listtable lists) as
 * QTextList, tables as QTextTable (nested too), PNG and JPEG pictures as document image resources,
 * other pictures and embedded objects as placeholders that keep their RTF, hyperlink fields as
 * anchors, and footnotes and endnotes as raised numbers in the text with the notes' plain text below
 * the body (footnotes first, endnotes at the very end).
 *
 * Malformed input never fails: unbalanced or truncated groups, absurd numbers, deep nesting and bad
 * \bin lengths give the best document the bytes allow. Time and memory grow linearly with the input.
 */
class RtfReader
{
public:
    static RtfReadResult read(const QByteArray &rtf, QTextDocument *document);

    /** True when data starts (after white space) with "{\rtf". */
    static bool looksLikeRtf(const QByteArray &data);
};

} // namespace examora::richtext
