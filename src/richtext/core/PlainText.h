#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

class QTextDocument;

namespace examora::richtext {

/**
 * Plain text documents with CR LF line ends: Windows-1252, read and written byte for byte, as long as
 * every character fits; a text with others (Greek, say) is written as UTF-8 behind a byte order mark,
 * which reading recognises (base::encodePlainText, base::decodePlainText).
 */
class PlainText
{
public:
    /** Replaces the document's content with the lines of the text, one paragraph per line.
     *  The undo history is cleared and the document is left unmodified. */
    static void read(const QByteArray &bytes, QTextDocument *document);

    /**
     * What a reader sees, one line per paragraph: a list item starts with its bullet ("•") or number
     * ("1.", "a)") and a tab, a table row is one line with its cells separated by tabs, a line break
     * inside a paragraph starts a new line, hidden text and pictures are left out.
     */
    static QStringList lines(const QTextDocument &document);

    /** lines() with CR LF after every line, Windows-1252 when it holds them all, else UTF-8 with a byte
     *  order mark; an empty document gives no bytes. */
    static QByteArray write(const QTextDocument &document);
};

} // namespace examora::richtext
