#include "richtext/core/PagePrinting.h"

#include <algorithm>

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QFont>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include "base/core/TextFile.h"
#include "richtext/core/ExportCopy.h"

namespace examora::richtext {

namespace {

// The copy is laid out in pixels of this resolution with design metrics, so line breaks do not depend
// on the screen or on hinting; painting scales to whatever the target's resolution is.
constexpr double LayoutDpi = 96.0;
constexpr double UnitsPerLayoutPixel = 254.0 / LayoutDpi;
// Margins that leave less than this for the text are pulled in, so every page takes some text.
constexpr double MinimumTextMm = 10.0;

/** Margins pulled in proportionally where they leave less than the minimum text width or height. */
QRectF textRectMm(const PageSetup &setup)
{
    auto fit = [](double paper, double a, double b, double &outA, double &outB) {
        a = std::max(0.0, a);
        b = std::max(0.0, b);
        const double room = std::max(0.0, paper - MinimumTextMm);
        if (a + b > room) {
            const double scale = (a + b) > 0 ? room / (a + b) : 0.0;
            a *= scale;
            b *= scale;
        }
        outA = a;
        outB = b;
    };
    const double width = std::max(setup.paperMm.width(), 2 * MinimumTextMm);
    const double height = std::max(setup.paperMm.height(), 2 * MinimumTextMm);
    double left = 0, right = 0, top = 0, bottom = 0;
    fit(width, setup.margins.left, setup.margins.right, left, right);
    fit(height, setup.margins.top, setup.margins.bottom, top, bottom);
    return QRectF(left, top, width - left - right, height - top - bottom);
}

} // namespace

struct DocumentPages::Layout
{
    PageSetup setup;
    QRectF textMm;
    QImage device; // fixes the resolution fonts are measured at, whatever the screen says
    std::unique_ptr<QTextDocument> copy;
    QSizeF pagePixels;
    int pageCount = 1;
};

void drawPageNumber(QPainter &painter, int number, const QSizeF &paperMm)
{
    painter.save();
    QFont font = painter.font();
    font.setPixelSize(int(4 * UnitsPerMm));
    painter.setFont(font);
    painter.setPen(Qt::black);
    const double top = paperMm.height() * UnitsPerMm - 15 * UnitsPerMm;
    const QRectF line(0, top, paperMm.width() * UnitsPerMm, 6 * UnitsPerMm);
    painter.drawText(line, Qt::AlignHCenter | Qt::AlignTop, QString::number(number));
    painter.restore();
}

DocumentPages::DocumentPages(const QTextDocument &document, const PageSetup &setup)
    : m_layout(std::make_unique<Layout>())
{
    Layout &l = *m_layout;
    l.setup = setup;
    l.textMm = textRectMm(setup);
    // Hidden text is not printed, form feeds start pages, and lists show their own start numbers.
    l.copy = exportCopy(document);
    l.copy->setUseDesignMetrics(true);
    l.device = QImage(1, 1, QImage::Format_ARGB32_Premultiplied);
    l.device.setDotsPerMeterX(qRound(LayoutDpi / 0.0254));
    l.device.setDotsPerMeterY(qRound(LayoutDpi / 0.0254));
    l.copy->documentLayout()->setPaintDevice(&l.device);
    QTextFrameFormat root = l.copy->rootFrame()->frameFormat();
    root.setMargin(0);
    root.setPadding(0);
    root.setBorder(0);
    l.copy->rootFrame()->setFrameFormat(root);
    l.copy->setDocumentMargin(0);
    const double pixelsPerMm = LayoutDpi / 25.4;
    l.pagePixels = QSizeF(l.textMm.width() * pixelsPerMm, l.textMm.height() * pixelsPerMm);
    l.copy->setPageSize(l.pagePixels);
    l.copy->documentLayout()->documentSize(); // lays the whole copy out now
    l.pageCount = std::max(1, l.copy->pageCount());
}

DocumentPages::~DocumentPages() = default;

const PageSetup &DocumentPages::setup() const
{
    return m_layout->setup;
}

int DocumentPages::pageCount() const
{
    return m_layout->pageCount;
}

void DocumentPages::paintPageContent(QPainter &painter, int page) const
{
    const Layout &l = *m_layout;
    if (page < 1 || page > l.pageCount)
        return;
    painter.save();
    painter.translate(l.textMm.left() * UnitsPerMm, l.textMm.top() * UnitsPerMm);
    painter.scale(UnitsPerLayoutPixel, UnitsPerLayoutPixel);
    const QRectF view(0, (page - 1) * l.pagePixels.height(), l.pagePixels.width(), l.pagePixels.height());
    painter.translate(0, -view.top());
    painter.setClipRect(view, Qt::IntersectClip);
    QAbstractTextDocumentLayout::PaintContext context;
    // Lines lying exactly on the page's edge belong to the neighbour: drawn with their neighbour only, so
    // a PDF page holds no invisible text of other pages.
    context.clip = view.adjusted(0, 0.5, 0, -0.5);
    context.palette.setColor(QPalette::Text, Qt::black);
    l.copy->documentLayout()->draw(&painter, context);
    painter.restore();
}

void DocumentPages::paintPage(QPainter &painter, int page) const
{
    if (page < 1 || page > m_layout->pageCount)
        return;
    // The number comes first so that text reaching into the footer is drawn over it, as on paper.
    if (m_layout->setup.pageNumbers)
        drawPageNumber(painter, page, m_layout->setup.paperMm);
    paintPageContent(painter, page);
}

QList<int> DocumentPages::selectedPages(const PageSelection &selection) const
{
    const PageParity parity = selection.parity;
    auto admits = [parity](int page) {
        switch (parity) {
        case PageParity::Odd:
            return page % 2 == 1;
        case PageParity::Even:
            return page % 2 == 0;
        case PageParity::All:
            break;
        }
        return true;
    };
    const int from = std::max(1, selection.from);
    const int to = std::min(selection.to, m_layout->pageCount);
    QList<int> pages;
    for (int page = from; page <= to; ++page)
        if (admits(page))
            pages.append(page);
    return pages;
}

bool renderPages(const DocumentPages &pages, const PageSelection &selection, PageTarget &target)
{
    const QList<int> chosen = pages.selectedPages(selection);
    if (chosen.isEmpty() || !target.painter)
        return false;
    const double scale = target.dpi / (25.4 * UnitsPerMm);
    bool first = true;
    for (int page : chosen) {
        if (!first && (!target.newSheet || !target.newSheet()))
            return false;
        first = false;
        target.painter->save();
        target.painter->scale(scale, scale);
        pages.paintPage(*target.painter, page);
        target.painter->restore();
    }
    return true;
}

bool writePdf(const QTextDocument &document, const PageSetup &setup, const QString &path, const QString &title,
              QString *error)
{
    const DocumentPages pages(document, setup);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setTitle(title);
        writer.setCreator(QStringLiteral("Examora"));
        writer.setResolution(600);
        writer.setPageSize(QPageSize(setup.paperMm, QPageSize::Millimeter));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        QPainter painter;
        if (!painter.begin(&writer)) {
            if (error)
                *error = QStringLiteral("The PDF writer could not start.");
            return false;
        }
        PageTarget target;
        target.painter = &painter;
        target.dpi = writer.resolution();
        target.newSheet = [&writer] { return writer.newPage(); };
        renderPages(pages, PageSelection{}, target);
        painter.end();
    }
    return base::saveFileSafely(path, buffer.data(), error);
}

} // namespace examora::richtext
