#include "LocalResources.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QSet>
#include <QTextDocument>
#include <QTextFormat>
#include <QVariant>

#include "base/core/Folders.h"
#include "base/core/TextFile.h"

namespace examora::richtext {

namespace {

/**
 * A document asks its parent object for resources before it reads a file itself, so this loader
 * stands in as the parent while the document takes HTML (style sheets and background pictures are
 * read during that) and while its pictures are fetched.
 */
class ParentLoader : public QObject
{
    Q_OBJECT

public:
    explicit ParentLoader(const LocalResources &resources) : m_resources(resources) {}

    Q_INVOKABLE QVariant loadResource(int type, const QUrl &name) { return m_resources.answer(type, name); }

private:
    const LocalResources &m_resources;
};

/** Puts the loader in as the document's parent for its lifetime, then the old parent again. */
class ParentSwap
{
public:
    ParentSwap(QTextDocument *document, QObject *loader) : m_document(document), m_parent(document->parent())
    {
        m_document->setParent(loader);
    }
    ~ParentSwap() { m_document->setParent(m_parent); }
    ParentSwap(const ParentSwap &) = delete;
    ParentSwap &operator=(const ParentSwap &) = delete;

private:
    QTextDocument *m_document;
    QObject *m_parent;
};

} // namespace

LocalResources::LocalResources(const QString &folder)
{
    if (!folder.isEmpty())
        m_folder = QFileInfo(folder).canonicalFilePath();
}

LocalResources LocalResources::forPage(const QUrl &pageOrFolder)
{
    if (!pageOrFolder.isLocalFile())
        return LocalResources(QString());
    const QString path = pageOrFolder.toLocalFile();
    return LocalResources(path.endsWith(u'/') ? path : QFileInfo(path).absolutePath());
}

std::optional<QByteArray> LocalResources::read(const QUrl &url) const
{
    if (!url.isLocalFile())
        return std::nullopt;
    return readPath(url.toLocalFile());
}

QVariant LocalResources::answer(int type, const QUrl &url) const
{
    // A null answer lets the document decode a data URL. For anything else it would make the
    // document read the file on its own, and a picture without pixels would make it load the
    // picture by its name: what is refused answers with a picture of its own, or no bytes.
    if (url.scheme().compare(QLatin1String("data"), Qt::CaseInsensitive) == 0)
        return {};
    if (std::optional<QByteArray> bytes = read(url)) {
        if (type == QTextDocument::ImageResource) {
            QImage picture = QImage::fromData(*bytes);
            return picture.isNull() ? QVariant(refusedPicture()) : QVariant(picture);
        }
        return *bytes;
    }
    if (type == QTextDocument::ImageResource)
        return refusedPicture();
    return QByteArray();
}

QImage LocalResources::refusedPicture()
{
    QImage picture(1, 1, QImage::Format_ARGB32);
    picture.fill(Qt::transparent);
    picture.setText(QStringLiteral("Examora"), QStringLiteral("refused"));
    return picture;
}

bool LocalResources::isRefusedPicture(const QVariant &resource)
{
    return resource.userType() == QMetaType::QImage &&
           resource.value<QImage>().text(QStringLiteral("Examora")) == QLatin1String("refused");
}

std::optional<QByteArray> LocalResources::readPath(const QString &path) const
{
    if (m_folder.isEmpty() || path.isEmpty())
        return std::nullopt;
    // The real location decides: a link inside the folder may point anywhere.
    const QString canonical = QFileInfo(path).canonicalFilePath();
    if (!base::Folders::canonicalLiesInside(canonical, m_folder))
        return std::nullopt;
    return base::readRegularFile(canonical, MaxBytes);
}

void LocalResources::setHtml(QTextDocument *document, const QString &html) const
{
    ParentLoader loader(*this);
    const ParentSwap swap(document, &loader);
    document->setHtml(html);
    // Pictures are read only when they are first drawn or asked for; fetch them now, while the
    // loader answers, so the document holds them (or nothing) and never reads them itself.
    QSet<QString> names;
    for (const QTextFormat &format : document->allFormats()) {
        if (format.isImageFormat())
            names.insert(format.toImageFormat().name());
        if (format.hasProperty(QTextFormat::BackgroundImageUrl))
            names.insert(format.stringProperty(QTextFormat::BackgroundImageUrl));
    }
    names.remove(QString());
    for (const QString &name : std::as_const(names))
        document->resource(QTextDocument::ImageResource, QUrl(name));
}

} // namespace examora::richtext

#include "LocalResources.moc"
