#pragma once

#include <optional>

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QUrl>
#include <QVariant>

class QTextDocument;

namespace examora::richtext {

/**
 * The files a page pulls in by itself (pictures, style sheets, background pictures). A page comes
 * from a questionnaire or a package, so it may name anything: only regular files that really lie in
 * one folder or below it (links resolved) are read, up to MaxBytes each. Devices, pipes, sockets,
 * files elsewhere and names on other machines read as nothing; nothing is opened before it has been
 * checked, and nothing that is opened can block.
 */
class LocalResources
{
public:
    static constexpr qint64 MaxBytes = 50 * 1024 * 1024;

    /** Allows the folder and everything below it; an empty or missing folder allows nothing. */
    explicit LocalResources(const QString &folder);

    /** The folder of a page (a file URL, or a folder URL ending with '/'). */
    static LocalResources forPage(const QUrl &pageOrFolder);

    /** The bytes of a file URL inside the folder, or nothing. Data URLs are not files: nothing too. */
    std::optional<QByteArray> read(const QUrl &url) const;
    /** The same for a local path. */
    std::optional<QByteArray> readPath(const QString &path) const;

    /**
     * What a document's loadResource() answers for url (already resolved against the page): null
     * for a data URL, which the document decodes itself; a picture for an ImageResource (the
     * refused picture when it is not allowed or shows nothing); else the bytes, or none.
     */
    QVariant answer(int type, const QUrl &url) const;
    /** One transparent pixel marked as refused. A document shown with no picture at all would try
     *  to load the picture by its name on its own. */
    static QImage refusedPicture();
    static bool isRefusedPicture(const QVariant &resource);

    /**
     * Loads every picture, background picture and style sheet the HTML names through read() while the
     * document takes the HTML, and keeps what it read (or nothing) as the document's resources, so the
     * document never reads a file by itself later either.
     */
    void setHtml(QTextDocument *document, const QString &html) const;

private:
    QString m_folder; ///< canonical, or empty when nothing is allowed
};

} // namespace examora::richtext
