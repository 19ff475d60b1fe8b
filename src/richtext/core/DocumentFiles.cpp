/*
 * Loads and saves QTextDocuments as RTF, plain text, HTML or OpenDocument, choosing the format
 * from the file extension. load and save dispatch to the RTF reader and writer, the plain-text
 * helpers, or the HTML routines here. Failures are reported as a DocumentResult that carries a
 * status, the path and a reason. HTML reading works out the encoding and resolves resources
 * against the file's folder. HTML writing embeds every picture it can turn into bytes as a data
 * URL, so the page needs no other files.
 */
#include "DocumentFiles.h"

#include <cctype>
#include <memory>
#include <vector>

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPixmap>
#include <QStringDecoder>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentWriter>

#include "ExportCopy.h"
#include "LocalResources.h"
#include "PlainText.h"
#include "RtfReader.h"
#include "RtfWriter.h"
#include "TextProperties.h"
#include "base/core/InterfaceTexts.h"
#include "base/core/TextFile.h"

namespace examora::richtext {

namespace {

// Builds a result for any non-Ok status, filling path and reason so that message() can phrase it.
DocumentResult failure(DocumentResult::Status status, const QString &path, const QString &reason = {})
{
    DocumentResult result;
    result.status = status;
    result.path = path;
    result.reason = reason;
    return result;
}

/** The picture of an image format as PNG or JPEG bytes with their MIME type. */
QPair<QByteArray, QByteArray> pictureBytes(const QTextDocument &document, const QTextImageFormat &format)
{
    // Picture bytes stored on the format are reused as they are, but only when they are PNG or
    // JPEG, which a data URL can carry directly.
    const QByteArray data = format.property(TextProperty::PictureData).toByteArray();
    const QString kind = format.property(TextProperty::PictureKind).toString();
    if (!data.isEmpty() && (kind == QLatin1String("png") || kind == QLatin1String("jpeg")))
        return {data, "image/" + kind.toLatin1()};
    // Otherwise the picture is looked up as a document resource under the format's name.
    const QVariant resource = document.resource(QTextDocument::ImageResource, QUrl(format.name()));
    // A picture refused by the resource policy yields an empty pair, which callers treat as having
    // no picture.
    if (LocalResources::isRefusedPicture(resource))
        return {};
    QImage image;
    // Images, pixmaps and raw encoded bytes are accepted. Any other resource type leaves the image
    // null and returns empty.
    if (resource.userType() == QMetaType::QImage)
        image = resource.value<QImage>();
    else if (resource.userType() == QMetaType::QPixmap)
        image = resource.value<QPixmap>().toImage();
    else if (resource.userType() == QMetaType::QByteArray)
        image = QImage::fromData(resource.toByteArray());
    if (image.isNull())
        return {};
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    // Anything that is not already PNG or JPEG is re-encoded as PNG.
    image.save(&buffer, "PNG");
    return {png, "image/png"};
}

} // namespace

DocumentFormat documentFormatFor(const QString &path)
{
    // The comparison ignores case, so "Report.RTF" is read as RTF. A name without an extension is
    // Unknown.
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("rtf"))
        return DocumentFormat::Rtf;
    if (suffix == QLatin1String("txt"))
        return DocumentFormat::PlainText;
    if (suffix == QLatin1String("htm") || suffix == QLatin1String("html"))
        return DocumentFormat::Html;
    if (suffix == QLatin1String("odt"))
        return DocumentFormat::OpenDocument;
    return DocumentFormat::Unknown;
}

QString DocumentResult::message() const
{
    switch (status) {
    case Status::Ok:
        // A successful result has no message, so callers can test for emptiness.
        return {};
    case Status::FileMissing:
        return base::InterfaceTexts::text(base::Text::FileNotFound) + path;
    case Status::Unreadable:
        return QStringLiteral("Cannot read %1: %2").arg(path, reason);
    case Status::NotRtf:
        return QStringLiteral("%1 is not an RTF document.").arg(path);
    case Status::UnknownFormat:
        return QStringLiteral("%1: unknown document type (use .rtf, .txt, .htm or .html).").arg(path);
    case Status::WriteFailed:
        return QStringLiteral("Cannot write %1: %2").arg(path, reason);
    }
    return {};
}

DocumentResult DocumentFiles::load(const QString &path, QTextDocument *document)
{
    const DocumentFormat format = documentFormatFor(path);
    // OpenDocument can be written but not read, so loading it is reported the same way as an
    // unknown extension.
    if (format == DocumentFormat::Unknown || format == DocumentFormat::OpenDocument)
        return failure(DocumentResult::Status::UnknownFormat, path);
    QFile file(path);
    if (!file.exists())
        return failure(DocumentResult::Status::FileMissing, path);
    // A pipe or a device would wait for a writer or never end.
    if (!QFileInfo(path).isFile())
        return failure(DocumentResult::Status::Unreadable, path, QStringLiteral("not a regular file"));
    if (!file.open(QIODevice::ReadOnly))
        return failure(DocumentResult::Status::Unreadable, path, file.errorString());
    // The whole file is read into memory before parsing.
    const QByteArray bytes = file.readAll();
    switch (format) {
    case DocumentFormat::Rtf:
        // Any RTF parse failure is reported as NotRtf without a reason.
        if (!RtfReader::read(bytes, document).ok())
            return failure(DocumentResult::Status::NotRtf, path);
        break;
    case DocumentFormat::PlainText:
        // Plain text and HTML have no failure path here, and they accept any bytes.
        PlainText::read(bytes, document);
        break;
    case DocumentFormat::Html:
        // The trailing slash makes the URL name the folder itself, so relative picture links
        // resolve inside it rather than beside it.
        readHtml(bytes, QUrl::fromLocalFile(QFileInfo(path).absolutePath() + u'/'), document);
        break;
    case DocumentFormat::OpenDocument:
    case DocumentFormat::Unknown:
        break;
    }
    return {};
}

DocumentResult DocumentFiles::save(const QTextDocument &document, const QString &path)
{
    // The complete file is built in memory first, so a writer failure leaves the existing file
    // untouched.
    QByteArray bytes;
    switch (documentFormatFor(path)) {
    case DocumentFormat::Rtf:
        bytes = RtfWriter::write(document);
        break;
    case DocumentFormat::PlainText:
        bytes = PlainText::write(document);
        break;
    case DocumentFormat::Html:
        bytes = writeHtml(document);
        break;
    case DocumentFormat::OpenDocument: {
        // The writer closes its device when done, which a QSaveFile refuses: it goes to memory first.
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        // The OpenDocument writer is given the export copy instead of the live document.
        const std::unique_ptr<QTextDocument> copy = exportCopy(document);
        if (!QTextDocumentWriter(&buffer, "odf").write(copy.get()))
            return failure(DocumentResult::Status::WriteFailed, path, QStringLiteral("OpenDocument writer failed"));
        break;
    }
    // An unknown extension is refused before anything is written.
    case DocumentFormat::Unknown:
        return failure(DocumentResult::Status::UnknownFormat, path);
    }
    QString reason;
    // The file is replaced only through saveFileSafely, and its reason becomes the result's
    // reason.
    if (!base::saveFileSafely(path, bytes, &reason))
        return failure(DocumentResult::Status::WriteFailed, path, reason);
    return {};
}

QString DocumentFiles::decodeHtml(const QByteArray &bytes)
{
    // A byte order mark overrides any charset the page declares.
    if (const auto bom = QStringConverter::encodingForData(bytes)) {
        QStringDecoder decoder(*bom); // the byte order mark itself is dropped
        return decoder(bytes);
    }
    // A declared character set: <meta charset="..."> or content="text/html; charset=...".
    const QByteArray head = bytes.left(2048).toLower();
    // Only the first "charset=" in the first 2048 lowercased bytes counts. For example, `<meta
    // charset="UTF-8">` yields the name "utf-8".
    const qsizetype at = head.indexOf("charset=");
    if (at >= 0) {
        // The offset skips the eight characters of "charset=" and then any quotes or spaces.
        qsizetype i = at + 8;
        while (i < head.size() && (head.at(i) == '"' || head.at(i) == '\'' || head.at(i) == ' '))
            ++i;
        qsizetype end = i;
        // The name stops at the first character that is not a letter, a digit, "-" or "_", so a
        // closing quote or semicolon ends it.
        while (end < head.size() && (std::isalnum(uchar(head.at(end))) || head.at(end) == '-' || head.at(end) == '_'))
            ++end;
        const QByteArray name = head.mid(i, end - i);
        // HTML reads the Latin-1 names as Windows-1252, as browsers do.
        if (name == "windows-1252" || name == "iso-8859-1" || name == "latin1" || name == "us-ascii" ||
            name == "cp1252")
            return base::decode1252(bytes);
        // A declared name that Qt does not know is ignored, and decoding falls through to the
        // UTF-8 test.
        QStringDecoder declared(name.constData());
        if (declared.isValid())
            return declared(bytes);
    }
    // A stateless strict UTF-8 pass checks whether the whole input is valid UTF-8.
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    const QString text = utf8(bytes);
    if (!utf8.hasError())
        return text;
    // Input with no declared charset that is not valid UTF-8 is decoded as 1252.
    return base::decode1252(bytes);
}

void DocumentFiles::readHtml(const QByteArray &bytes, const QUrl &baseUrl, QTextDocument *document)
{
    // Undo is switched off during loading so the load cannot be undone, and the caller's previous
    // setting is restored afterwards.
    const bool undo = document->isUndoRedoEnabled();
    document->setUndoRedoEnabled(false);
    document->clear();
    // The base URL is set before the HTML is parsed, so relative resources resolve against the
    // file's folder.
    document->setBaseUrl(baseUrl);
    LocalResources::forPage(baseUrl).setHtml(document, decodeHtml(bytes));
    document->setUndoRedoEnabled(undo);
    // A freshly loaded document counts as unchanged.
    document->setModified(false);
}

QByteArray DocumentFiles::writeHtml(const QTextDocument &document)
{
    // A copy whose pictures name themselves as data URLs, so the page needs no other files.
    std::unique_ptr<QTextDocument> copy(document.clone());
    // Records where each image fragment sits in the clone, together with its format, so it can be
    // rewritten later.
    struct Picture
    {
        int position;
        int length;
        QTextImageFormat format;
    };
    // All positions are collected before anything changes. Changing a character format does not
    // change the text length, so the recorded positions stay valid.
    std::vector<Picture> pictures;
    for (QTextBlock block = copy->begin(); block.isValid(); block = block.next())
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it)
            if (const QTextFragment fragment = it.fragment(); fragment.charFormat().isImageFormat())
                pictures.push_back({fragment.position(), fragment.length(), fragment.charFormat().toImageFormat()});
    // The clone is discarded after export, so keeping undo history for it would be wasted work.
    copy->setUndoRedoEnabled(false);
    QTextCursor cursor(copy.get());
    // Outside an edit block every move of the cursor lays out its whole paragraph again: a
    // paragraph of many pictures then cost the square of their number.
    cursor.beginEditBlock();
    for (Picture &picture : pictures) {
        // Picture bytes are resolved against the original document, using the format recorded from
        // the clone.
        const auto [data, mime] = pictureBytes(document, picture.format);
        // A picture with no bytes keeps its original name in the output.
        if (data.isEmpty())
            continue;
        // The data URL replaces the stored bytes and the RTF-only property, so only the URL
        // describes the picture in the copy.
        picture.format.setName(QString::fromLatin1("data:" + mime + ";base64," + data.toBase64()));
        picture.format.clearProperty(TextProperty::PictureData);
        picture.format.clearProperty(TextProperty::OpaqueRtf);
        // The selection covers exactly the picture fragment, so only that fragment's format
        // changes.
        cursor.setPosition(picture.position);
        cursor.setPosition(picture.position + picture.length, QTextCursor::KeepAnchor);
        cursor.setCharFormat(picture.format);
    }
    cursor.endEditBlock();
    // The page is always encoded as UTF-8.
    return copy->toHtml().toUtf8();
}

} // namespace examora::richtext
