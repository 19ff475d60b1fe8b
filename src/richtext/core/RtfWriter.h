#pragma once

#include <QByteArray>

class QTextDocument;

namespace examora::richtext {

/**
 * Writes a QTextDocument as RTF that word processors open: "{\rtf1\ansi\ansicpg1252\deff0" with a
 * font table (the document's default font first), a colour table and, when there are lists, Word's
 * list tables. Characters outside Windows-1252 are written as \uN? (N a signed 16-bit number, a
 * character beyond U+FFFF as its two surrogates).
 *
 * Everything RtfReader keeps is written back, so reading the output gives the same text and formats:
 * character and paragraph formats, lists, tables (nested ones in Word 2000's form), pictures (PNG and
 * JPEG with their original bytes, other images as PNG, placeholders as the RTF they stand for), links
 * as HYPERLINK fields, hidden and protected text.
 */
class RtfWriter
{
public:
    static QByteArray write(const QTextDocument &document);
};

} // namespace examora::richtext
