#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

class QTextDocument;

namespace examora::richtext {

/**
 * Plain text documents: Windows-1252 with CR LF line ends, read and written byte for byte.
 */
class PlainText
{
public:
    /** Replaces the document's content with the lines of a Windows-1252 text, one paragraph per line.
     *  The undo history is cleared and the document is left unmodified. */
    static void read(const QByteArray &bytes, QTextDocument *document);

    /**
     * What a reader sees, one line per paragraph: a list item starts with its bullet ("•") or number
     * ("1.", "a)") and a tab, a table row is one line with its cells separated by tabs, a line break
     * inside a paragraph starts a new line, hidden text and pictures are left out.
     */
    static QStringList lines(const QTextDocument &document);

    /** lines() as Windows-1252 with CR LF after every line; an empty document gives no bytes. */
    static QByteArray write(const QTextDocument &document);
};

} // namespace examora::richtext
