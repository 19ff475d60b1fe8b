/*
 * Wraps a QTextBrowser that shows a local file or an HTML string without following links or
 * reading outside the page's folder. navigate and setHtml set three things together: the base URL
 * that resolves relative names, the LocalResources that answers the browser's resource requests,
 * and the document's base URL. They then fill the browser and report the load through a queued
 * loadFinished. Clicked links leave only as the linkClicked signal, resolved against that same
 * base.
 */
#include "HtmlView.h"

#include <QFileInfo>
#include <QPrinter>
#include <QTextBrowser>
#include <QTextDocument>
#include <QVBoxLayout>

#include "base/core/TextFile.h"
#include "richtext/core/DocumentFiles.h"
#include "richtext/core/LocalResources.h"

namespace examora::richtext {

/** A browser that reads local files only, from the page's folder and below, and follows no link. */
class HtmlView::Browser : public QTextBrowser
{
public:
    explicit Browser(QWidget *parent) : QTextBrowser(parent)
    {
        // Both off, so a click only emits anchorClicked and the page stays.
        setOpenLinks(false);
        setOpenExternalLinks(false);
    }

    // Set by navigate and setHtml; until then resources has an empty root.
    QUrl base;
    LocalResources resources{QString()};

    QVariant loadResource(int type, const QUrl &name) override
    {
        // Relative names are made absolute against the page's folder before LocalResources decides
        // whether to answer them.
        return resources.answer(type, name.isRelative() ? base.resolved(name) : name);
    }
};

HtmlView::HtmlView(QWidget *parent) : QWidget(parent), m_browser(new Browser(this))
{
    m_browser->setObjectName(QStringLiteral("HtmlBrowser"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_browser);
    // Focusing the view hands keyboard focus to the browser.
    setFocusProxy(m_browser);
    connect(m_browser, &QTextBrowser::anchorClicked, this,
            [this](const QUrl &link) { emit linkClicked(link.isRelative() ? m_browser->base.resolved(link) : link); });
}

HtmlView::~HtmlView() = default;

void HtmlView::finishLoad(bool ok)
{
    // A browser reports a finished page later, from its event loop; callers rely on that order.
    QMetaObject::invokeMethod(
        this, [this, ok] { emit loadFinished(ok); }, Qt::QueuedConnection);
}

void HtmlView::navigate(const QString &path)
{
    const QFileInfo info(path);
    m_url = QUrl::fromLocalFile(info.absoluteFilePath());
    m_browser->base = QUrl::fromLocalFile(info.absolutePath() + u'/');
    // Replaced before reading, so the new page's pictures are checked against its own folder and
    // not the previous page's.
    m_browser->resources = LocalResources::forPage(m_browser->base);
    const std::optional<QByteArray> read = base::readRegularFile(path, LocalResources::MaxBytes);
    if (!read) {
        // A failed read leaves an empty view, not the previous page, while url() already names the
        // new file.
        m_browser->clear();
        finishLoad(false);
        return;
    }
    const QByteArray &bytes = *read;
    m_browser->document()->setBaseUrl(m_browser->base);
    // A ".txt" file, in any letter case, is read as Windows-1252 text; anything else is decoded as
    // HTML.
    if (info.suffix().compare(QLatin1String("txt"), Qt::CaseInsensitive) == 0)
        m_browser->setPlainText(base::decode1252(bytes));
    else
        m_browser->setHtml(DocumentFiles::decodeHtml(bytes));
    finishLoad(true);
}

void HtmlView::setHtml(const QString &html, const QUrl &baseUrl)
{
    // A text has no file behind it, so url() becomes empty.
    m_url.clear();
    m_browser->base = baseUrl;
    m_browser->resources = LocalResources::forPage(baseUrl);
    m_browser->document()->setBaseUrl(baseUrl);
    m_browser->setHtml(html);
    finishLoad(true);
}

QString HtmlView::toPlainText() const
{
    return m_browser->toPlainText();
}

QString HtmlView::selectedText() const
{
    return m_browser->textCursor().selectedText();
}

void HtmlView::selectAll()
{
    m_browser->selectAll();
}

void HtmlView::copy()
{
    m_browser->copy();
}

void HtmlView::print(QPrinter *printer) const
{
    m_browser->print(printer);
}

} // namespace examora::richtext
