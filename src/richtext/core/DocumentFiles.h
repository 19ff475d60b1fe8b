#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

class QTextDocument;

namespace examora::richtext {

/** The kinds of document files, told apart by their extension (case-insensitive). */
enum class DocumentFormat
{
    Unknown,
    Rtf,         ///< ".rtf"
    PlainText,   ///< ".txt"
    Html,        ///< ".htm", ".html"
    OpenDocument ///< ".odt": written for other word processors, never read
};

DocumentFormat documentFormatFor(const QString &path);

/** Why a document could not be loaded or saved. The message is built when asked for, so it follows
 *  the interface language in force when it is shown. */
struct DocumentResult
{
    enum class Status
    {
        Ok,
        FileMissing,   ///< "Could not find the file:\r\n" + path
        Unreadable,    ///< the system's reason
        NotRtf,        ///< an .rtf file that does not start with "{\rtf"
        UnknownFormat, ///< an extension other than .rtf, .txt, .htm, .html
        WriteFailed    ///< the system's reason
    };

    Status status = Status::Ok;
    QString path;
    QString reason;

    bool ok() const { return status == Status::Ok; }
    QString message() const;
};

/**
 * Document files by extension: RTF through RtfReader/RtfWriter, plain text through PlainText
 * (Windows-1252 with CR LF, or UTF-8 with a byte order mark when Windows-1252 cannot hold it), HTML
 * through QTextDocument's own HTML support.
 */
class DocumentFiles
{
public:
    /** Replaces the document's content with the file. On failure the document is left as it was. */
    static DocumentResult load(const QString &path, QTextDocument *document);
    /** Writes the document in the format of the path's extension, replacing the file only when
     *  everything was written. An OpenDocument file gets the document as it leaves the program
     *  (`exportCopy`: hidden text out, list numbers as shown). */
    static DocumentResult save(const QTextDocument &document, const QString &path);

    /**
     * HTML bytes in whatever encoding they declare (a meta charset or a byte order mark); without a
     * declaration UTF-8 when they are valid UTF-8, else Windows-1252, as HTML lines of questionnaires
     * are written.
     */
    static QString decodeHtml(const QByteArray &bytes);
    /** Shows HTML in the document; relative pictures are looked up below baseUrl (a folder URL
     *  ending with '/'). The page reads files only from that folder and below, as LocalResources
     *  allows: whatever else it names stays empty. */
    static void readHtml(const QByteArray &bytes, const QUrl &baseUrl, QTextDocument *document);
    /** The document as a self-contained UTF-8 HTML page: pictures are embedded as data URLs. */
    static QByteArray writeHtml(const QTextDocument &document);
};

} // namespace examora::richtext
