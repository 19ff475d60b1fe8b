/*
 * Records pages as pictures and shows one of them, scaled, on a framed sheet inside a scroll area.
 * A recording runs BeginDoc, NewPage as often as needed, then EndDoc (or AbortDoc); each NewPage
 * closes the open QPicture into the TMetafileList. While recording, units, paper size and
 * orientation are refused. The store's changed signal drives storeChanged, which picks the shown
 * page and calls updateLayout; that derives the sheet's pixel size from zoom state and viewport,
 * sets the scroll bars and sizes the TPaperPreview child. The child caches the framed page in an
 * image, repaints it only after invalidate, and sends mouse and wheel input back to its owner for
 * panning, paging and zooming.
 */
#include "TPrintPreview.h"

#include <cmath>

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QPicture>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QStyle>

#include "base/core/InterfaceTexts.h"
#include "richtext/core/MetafileList.h"

namespace examora::richtext {

namespace {

using base::InterfaceTexts;

/** Space between the paper and the edges of the scrolled area. */
constexpr int kMargin = 8;
// Single step of both scroll bars in pixels; arrow keys and each wheel notch move by it.
constexpr int kScrollStep = 20;
/** The paper's picture stops here: beyond it a zoom is taken back rather than risk the memory. */
constexpr int kMaxPictureSide = 32767;
// Area cap on top of the side cap: e.g. 10000×10001 is 100,010,000 pixels and is refused although
// both sides are below kMaxPictureSide.
constexpr qint64 kMaxPicturePixels = 100'000'000;

/** The resolution of the reference device: a picture's, which follows the screen. */
int pictureDpi()
{
    // Measured once, on the first call, and kept for the rest of the run.
    static const int dpi = QPicture().logicalDpiX();
    return dpi;
}

/**
 * A page being recorded. It reports a resolution of one dot per unit, so that a painter on it draws in
 * units and fonts given in points come out at their true size on the paper.
 */
class PagePicture : public QPicture
{
public:
    // The resolution is one inch expressed in the preview's units, e.g. 254 if the units are
    // tenths of a millimetre.
    explicit PagePicture(int dotsPerInch) : m_dotsPerInch(dotsPerInch) {}

protected:
    // Only the four resolution metrics change; size and every other metric still come from
    // QPicture.
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return m_dotsPerInch;
        default:
            return QPicture::metric(metric);
        }
    }

private:
    int m_dotsPerInch;
};

} // namespace

// The message language is chosen when the error is built, so it follows the texts in force at the
// throw.
PageCreationError::PageCreationError()
    : std::runtime_error(InterfaceTexts::byLanguage(u"Not enough memory to create a new page",
                                                    u"Nicht genug Speicher für eine neue Seite")
                             .toStdString())
{
}

// ---------------------------------------------------------------------------------------------------------

TPaperPreview::TPaperPreview(TPrintPreview *owner) : QWidget(owner->viewport()), m_owner(owner)
{
    // A child of the owner's viewport, so placePaper positions it in viewport coordinates; it
    // stays hidden until updateLayout shows it.
    setObjectName(QStringLiteral("PaperPreview"));
    // paintEvent copies every exposed pixel from the image, so Qt need not clear the widget first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    hide();
}

// Border and shadow widths or colours affect both frame and page, so both are redrawn at the next
// paint; the image size is not touched here, and setPaperView lays out afterwards to resize it.
void TPaperPreview::setOptions(const TPaperPreviewOptions &options)
{
    m_options = options;
    m_frameDrawn = false;
    m_pageValid = false;
    update();
}

// The page sits inside the border, its shadow lies right and below: e.g. border 1 and page 200×283
// give (1, 1, 200, 283).
QRect TPaperPreview::pageRect() const
{
    const int b = m_options.BorderWidth;
    return {b, b, m_pageSize.width(), m_pageSize.height()};
}

// The widget is the page plus a border on each side plus one shadow: e.g. border 1, shadow 3 and
// page 600×848 give 605×853. On false nothing changes, which lets setZoom restore the old zoom.
bool TPaperPreview::setPageSize(const QSize &pageSize)
{
    const int extra = 2 * m_options.BorderWidth + m_options.ShadowWidth;
    const QSize control(pageSize.width() + extra, pageSize.height() + extra);
    if (control.width() > kMaxPictureSide || control.height() > kMaxPictureSide ||
        qint64(control.width()) * control.height() > kMaxPicturePixels)
        return false;
    // A new image is allocated only when the size differs or none exists yet, and a new image
    // needs its frame drawn again.
    if (control != m_picture.size() || m_picture.isNull()) {
        QImage picture(control, QImage::Format_ARGB32_Premultiplied);
        if (picture.isNull())
            return false;
        m_picture = std::move(picture);
        m_frameDrawn = false;
    }
    m_pageSize = pageSize;
    m_pageValid = false;
    resize(control);
    update();
    return true;
}

void TPaperPreview::invalidate()
{
    m_pageValid = false;
    update();
}

// With w 605, h 853 and s 3: the border colour covers 602×850 at the origin, the right shadow runs
// x 602–604 from y 3, the bottom shadow y 850–852 from x 3, and the two corners the shadow skips
// take the viewport background so the sheet looks lifted.
void TPaperPreview::drawFrame()
{
    QPainter painter(&m_picture);
    const int w = m_picture.width();
    const int h = m_picture.height();
    const int s = m_options.ShadowWidth;
    const QColor background = m_owner->viewport()->palette().color(m_owner->viewport()->backgroundRole());
    // The whole framed rectangle takes the border colour; the page area is filled over it.
    painter.fillRect(QRect(0, 0, w - s, h - s), m_options.BorderColor);
    painter.fillRect(QRect(w - s, s, s, h - s), m_options.ShadowColor);
    painter.fillRect(QRect(s, h - s, w - s, s), m_options.ShadowColor);
    painter.fillRect(QRect(w - s, 0, s, s), background);
    painter.fillRect(QRect(0, h - s, s, s), background);
    m_frameDrawn = true;
}

// The page is rendered into the cached image only when invalid; otherwise a paint just copies the
// exposed rectangle, so scrolling costs no re-rendering.
void TPaperPreview::paintEvent(QPaintEvent *event)
{
    if (m_picture.isNull())
        return;
    if (!m_frameDrawn)
        drawFrame();
    if (!m_pageValid) {
        QPainter painter(&m_picture);
        // Paper colour first, because the page pictures draw only their content onto it.
        painter.fillRect(pageRect(), m_options.PaperColor);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        m_owner->paintPage(painter, pageRect());
        m_pageValid = true;
    }
    QPainter screen(this);
    screen.drawImage(event->rect(), m_picture, event->rect());
}

// Grabbing starts only when some scroll bar has range; m_dragged is reset so a release without
// movement counts as a click.
void TPaperPreview::mousePressEvent(QMouseEvent *event)
{
    m_dragged = false;
    if (m_owner->canScroll()) {
        m_owner->setFocus(Qt::MouseFocusReason);
        setCursor(m_options.GrabCursor);
        m_grabbing = true;
        m_grabPos = event->globalPosition().toPoint();
    }
    event->accept();
}

// Global positions are used because the widget itself moves while panning; local positions would
// shift under the mouse and feed back into the delta.
void TPaperPreview::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_grabbing || !(event->buttons() & Qt::LeftButton))
        return;
    const QPoint now = event->globalPosition().toPoint();
    const QPoint delta = now - m_grabPos;
    m_grabPos = now;
    if (delta.isNull())
        return;
    m_dragged = true;
    m_owner->panBy(delta);
}

// A click is reported only for a left release without any drag, over the sheet; the cursor goes
// back to the drag or plain cursor depending on whether scrolling is still possible.
void TPaperPreview::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_grabbing) {
        m_grabbing = false;
        setCursor(m_owner->canScroll() ? m_options.DragCursor : m_options.Cursor);
    }
    if (!m_dragged && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit m_owner->OnClick();
}

void TPaperPreview::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        emit m_owner->OnDblClick();
}

void TPaperPreview::wheelEvent(QWheelEvent *event)
{
    // Forwarded so the owner's notch accumulator also counts turns over the sheet.
    m_owner->wheelEvent(event);
}

// Without a menu in the options the right click does nothing.
void TPaperPreview::contextMenuEvent(QContextMenuEvent *event)
{
    if (m_options.PopupMenu)
        m_options.PopupMenu->popup(event->globalPos());
}

// ---------------------------------------------------------------------------------------------------------

TPrintPreview::TPrintPreview(QWidget *parent)
    : QAbstractScrollArea(parent), m_pages(new TMetafileList(this)), m_paper(new TPaperPreview(this))
{
    // Scroll bars start off and stay under updateLayout's control; the font set here is given to
    // every new page's painter.
    setObjectName(QStringLiteral("PrintPreview"));
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setBackgroundRole(QPalette::Window);
    viewport()->setAutoFillBackground(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QFont canvasFont(QStringLiteral("Sans Serif"), 8);
    canvasFont.setStyleHint(QFont::SansSerif);
    setFont(canvasFont);
    setPaperView(TPaperPreviewOptions{});
    setPaperType(TPaperType::pA4);
    connect(m_pages, &TMetafileList::changed, this, &TPrintPreview::storeChanged);
}

TPrintPreview::~TPrintPreview()
{
    // Closes the painter on an open page so it is not destroyed while still active.
    if (m_canvas)
        m_canvas->end();
}

double TPrintPreview::referenceDpi() const
{
    return pictureDpi();
}

// The paper at screen resolution, the 100% size from which zoom scales; each side is at least one
// pixel.
QSize TPrintPreview::paperPixels() const
{
    return {qMax(1, ConvertUnits(m_paperWidth, logicalDpiX(), m_units, TUnits::mmPixel)),
            qMax(1, ConvertUnits(m_paperHeight, logicalDpiY(), m_units, TUnits::mmPixel))};
}

// Refused while recording, since the open pages are drawn in the old units. A standard paper is
// re-derived from its type in the new units, a custom one converted from its old numbers.
void TPrintPreview::setUnits(TUnits units)
{
    if (units == m_units || m_recording)
        return;
    const int width = ConvertUnits(m_paperWidth, logicalDpiX(), m_units, units);
    const int height = ConvertUnits(m_paperHeight, logicalDpiY(), m_units, units);
    m_units = units;
    if (m_paperType != TPaperType::pCustom) {
        const TPaperType type = m_paperType;
        m_paperType = TPaperType::pCustom;
        setPaperType(type); // exact, not rounded twice
    } else {
        applyPaperSize(width, height);
    }
}

// pCustom only records the type and keeps the current width and height; other types take their
// size in the current units, turned for landscape and bound to 1..PaperLimit.
void TPrintPreview::setPaperType(TPaperType type)
{
    if (m_recording)
        return;
    if (type == TPaperType::pCustom) {
        m_paperType = type;
        return;
    }
    QSize size = paperSizeIn(type, m_units, logicalDpiX());
    if (m_orientation == TPrinterOrientation::poLandscape)
        size.transpose();
    m_paperWidth = qBound(1, size.width(), PaperLimit);
    m_paperHeight = qBound(1, size.height(), PaperLimit);
    m_paperType = type;
    updateLayout();
    m_paper->invalidate();
}

// The type is looked up with the sides in portrait order, so a turned standard sheet is still
// recognised by its type.
void TPrintPreview::applyPaperSize(int width, int height)
{
    if (m_recording)
        return;
    m_paperWidth = qBound(1, width, PaperLimit);
    m_paperHeight = qBound(1, height, PaperLimit);
    const bool landscape = m_orientation == TPrinterOrientation::poLandscape;
    m_paperType = paperTypeOfSize(landscape ? m_paperHeight : m_paperWidth, landscape ? m_paperWidth : m_paperHeight,
                                  m_units, logicalDpiX());
    updateLayout();
    m_paper->invalidate();
}

void TPrintPreview::setPaperWidth(int width)
{
    applyPaperSize(width, m_paperHeight);
}

void TPrintPreview::setPaperHeight(int height)
{
    applyPaperSize(m_paperWidth, height);
}

// Swapping the sides keeps the paper type.
void TPrintPreview::setOrientation(TPrinterOrientation orientation)
{
    if (m_recording || orientation == m_orientation)
        return;
    m_orientation = orientation;
    std::swap(m_paperWidth, m_paperHeight);
    updateLayout();
    m_paper->invalidate();
}

// Clamped first, e.g. range 10–500 turns 800 into 500. Setting a zoom leaves any fit state; if
// layout fails the old zoom and state return and the old layout is rebuilt.
void TPrintPreview::setZoom(int zoom)
{
    zoom = qBound(m_zoomMin, zoom, m_zoomMax);
    const int oldZoom = m_zoom;
    const TZoomState oldState = m_zoomState;
    m_zoom = zoom;
    m_zoomState = TZoomState::zsZoomOther;
    if (!updateLayout()) {
        m_zoom = oldZoom;
        m_zoomState = oldState;
        updateLayout();
    }
    reportZoom();
}

// Values not positive or above the maximum are ignored; a free zoom below the new minimum is
// raised to it.
void TPrintPreview::setZoomMin(int value)
{
    if (value <= 0 || value > m_zoomMax)
        return;
    m_zoomMin = value;
    if (m_zoomState == TZoomState::zsZoomOther && m_zoom < value)
        setZoom(value);
}

void TPrintPreview::setZoomMax(int value)
{
    // A maximum below the minimum is ignored; a free zoom above it is lowered.
    if (value < m_zoomMin)
        return;
    m_zoomMax = value;
    if (m_zoomState == TZoomState::zsZoomOther && m_zoom > value)
        setZoom(value);
}

void TPrintPreview::setZoomStep(int value)
{
    if (value > 0)
        m_zoomStep = value;
}

void TPrintPreview::setZoomState(TZoomState state)
{
    m_zoomState = state;
    updateLayout();
    reportZoom();
}

void TPrintPreview::reportZoom()
{
    // Silent when the zoom matches the last one reported, so repeated layouts at the same zoom
    // emit nothing.
    if (m_zoom == m_reportedZoom)
        return;
    m_reportedZoom = m_zoom;
    emit OnZoomChange();
}

bool TPrintPreview::UseTempFile() const
{
    return m_pages->useTempFile();
}

void TPrintPreview::setUseTempFile(bool useTempFile)
{
    m_pages->setUseTempFile(useTempFile);
}

void TPrintPreview::setPaperView(const TPaperPreviewOptions &options)
{
    m_paperView = options;
    // An invalid shadow colour means the palette's dark colour.
    if (!m_paperView.ShadowColor.isValid())
        m_paperView.ShadowColor = palette().color(QPalette::Dark);
    m_paper->setOptions(m_paperView);
    updateLayout();
}

int TPrintPreview::PageCount() const
{
    return m_pages->count();
}

// Any open page is dropped unstored and the store is cleared; OnBeginDoc comes before NewPage
// opens page one.
void TPrintPreview::BeginDoc()
{
    if (m_canvas)
        m_canvas->end();
    m_canvas.reset();
    m_openPage.reset();
    ClearPages();
    m_recording = true;
    emit OnBeginDoc();
    NewPage();
}

void TPrintPreview::finishPage()
{
    if (!m_canvas)
        return;
    // The painter must end before the picture is complete enough to store.
    m_canvas->end();
    m_canvas.reset();
    // The local pointer owns the picture from here, so it is freed on leaving, also when the add
    // fails and the error is thrown; OnEndPage follows only a stored page.
    const std::unique_ptr<QPicture> page = std::move(m_openPage);
    if (!m_pages->add(*page))
        throw PageCreationError();
    emit OnEndPage();
}

// Turns a failed store into false so the caller can open the next page before reporting it.
bool TPrintPreview::finishPageKept()
{
    try {
        finishPage();
    } catch (const PageCreationError &) {
        return false; // the recording goes on; the owner hears of the lost page
    }
    return true;
}

// Ignored outside a recording. A lost previous page is thrown only after the new page is open and
// OnNewPage has gone out, so drawing can go on; a painter that cannot begin throws at once and
// leaves no open page.
void TPrintPreview::NewPage()
{
    if (!m_recording)
        return;
    const bool kept = finishPageKept();
    m_openPage = std::make_unique<PagePicture>(unitsPerInch(m_units, int(referenceDpi())));
    m_canvas = std::make_unique<QPainter>();
    if (!m_canvas->begin(m_openPage.get())) {
        m_canvas.reset();
        m_openPage.reset();
        throw PageCreationError();
    }
    m_canvas->setFont(font());
    m_canvas->setRenderHint(QPainter::Antialiasing);
    emit OnNewPage();
    if (!kept)
        throw PageCreationError();
}

// OnEndDoc goes out and the recording ends before a lost last page is thrown.
void TPrintPreview::EndDoc()
{
    if (!m_recording)
        return;
    const bool kept = finishPageKept();
    emit OnEndDoc();
    m_recording = false;
    if (!kept)
        throw PageCreationError();
}

void TPrintPreview::AbortDoc()
{
    if (!m_recording)
        return;
    // Listeners hear of the abort before the open page and the stored ones are dropped.
    emit OnAbort();
    if (m_canvas)
        m_canvas->end();
    m_canvas.reset();
    m_openPage.reset();
    m_recording = false;
    ClearPages();
}

void TPrintPreview::ClearPages()
{
    m_pages->clear();
}

// Clamped to the stored pages, e.g. with 5 pages a request for 9 shows 5; an unchanged page emits
// nothing.
void TPrintPreview::setShownPage(int page)
{
    if (PageCount() == 0)
        return;
    page = qBound(1, page, PageCount());
    if (page == m_shownPage)
        return;
    m_shownPage = page;
    m_paper->invalidate();
    emit OnChange();
}

// Three cases: an empty store hides the sheet and scroll bars; the first page after empty becomes
// the shown page and starts the layout; otherwise the shown page is only clamped to the new count.
void TPrintPreview::storeChanged()
{
    const int count = PageCount();
    if (count == 0) {
        m_shownPage = 0;
        m_paper->hide();
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    } else if (m_shownPage == 0) {
        m_shownPage = 1;
        updateLayout();
        reportZoom();
    } else {
        m_shownPage = qMin(m_shownPage, count);
    }
    m_paper->invalidate();
    emit OnChange();
}

// Scales paper units onto the area, e.g. paper 2100 units wide in 700 pixels gives a factor of one
// third.
void TPrintPreview::paintPage(QPainter &painter, const QRect &area)
{
    QPicture *page = m_shownPage > 0 ? m_pages->page(m_shownPage - 1) : nullptr;
    if (!page)
        return;
    painter.save();
    painter.setClipRect(area);
    painter.translate(area.topLeft());
    painter.scale(double(area.width()) / m_paperWidth, double(area.height()) / m_paperHeight);
    painter.drawPicture(0, 0, *page);
    painter.restore();
}

bool TPrintPreview::updateLayout()
{
    // Re-entered calls return true at once, so resize events raised by its own scroll-bar changes
    // start no nested layout.
    if (m_inLayout)
        return true;
    if (PageCount() == 0 || m_shownPage == 0) {
        m_paper->hide();
        return true;
    }
    const QScopedValueRollback guard(m_inLayout, true);
    const QSize client = contentsRect().size();
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    const int extra = 2 * m_paperView.BorderWidth + m_paperView.ShadowWidth;
    const QSize full = paperPixels();

    QScrollBar *h = horizontalScrollBar();
    QScrollBar *v = verticalScrollBar();
    const bool keepPosition = m_zoomSavePos && m_paper->isVisible();
    const double hPart = h->maximum() > 0 ? double(h->value()) / h->maximum() : 0.0;
    const double vPart = v->maximum() > 0 ? double(v->value()) / v->maximum() : 0.0;

    bool hScrolls = false;
    bool vScrolls = false;
    QSize page;
    int zoom = m_zoom;
    // Up to three passes: a scroll bar that appears narrows the space, which can change a fitted
    // size and call for the other bar.
    for (int pass = 0; pass < 3; ++pass) {
        const int availWidth = client.width() - 2 * kMargin - (vScrolls ? bar : 0);
        const int availHeight = client.height() - 2 * kMargin - (hScrolls ? bar : 0);
        const int pageWidth = qMax(1, availWidth - extra);
        const int pageHeight = qMax(1, availHeight - extra);
        TZoomState state = m_zoomState;
        if (state == TZoomState::zsZoomToFit)
            state = double(pageHeight) / pageWidth > double(full.height()) / full.width() ? TZoomState::zsZoomToWidth
                                                                                          : TZoomState::zsZoomToHeight;
        switch (state) {
        case TZoomState::zsZoomToWidth:
            page = QSize(pageWidth, qMax(1, int(std::lround(double(pageWidth) * full.height() / full.width()))));
            break;
        case TZoomState::zsZoomToHeight:
            page = QSize(qMax(1, int(std::lround(double(pageHeight) * full.width() / full.height()))), pageHeight);
            break;
        default:
            page = QSize(qMax(1, int(std::lround(full.width() * m_zoom / 100.0))),
                         qMax(1, int(std::lround(full.height() * m_zoom / 100.0))));
            break;
        }
        if (m_zoomState != TZoomState::zsZoomOther)
            zoom = int(std::lround(page.height() * 100.0 / full.height()));
        // A scroll bar once needed stays, so that the passes settle.
        const bool needH = hScrolls || page.width() + extra > availWidth;
        const bool needV = vScrolls || page.height() + extra > availHeight;
        if (needH == hScrolls && needV == vScrolls)
            break;
        hScrolls = needH;
        vScrolls = needV;
    }

    if (!m_paper->setPageSize(page))
        return false;
    m_zoom = zoom;
    setHorizontalScrollBarPolicy(hScrolls ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(vScrolls ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    const QSize control = m_paper->size();
    const int viewWidth = client.width() - (vScrolls ? bar : 0);
    const int viewHeight = client.height() - (hScrolls ? bar : 0);
    // Range is the widget plus both margins less the view, zero on an axis without a bar.
    h->setRange(0, hScrolls ? qMax(0, control.width() + 2 * kMargin - viewWidth) : 0);
    v->setRange(0, vScrolls ? qMax(0, control.height() + 2 * kMargin - viewHeight) : 0);
    h->setPageStep(viewWidth);
    v->setPageStep(viewHeight);
    h->setSingleStep(kScrollStep);
    v->setSingleStep(kScrollStep);
    // The old scroll fraction is kept: value 100 of 400 is 0.25, which on a new maximum of 800
    // gives 200.
    if (keepPosition) {
        h->setValue(int(std::lround(hPart * h->maximum())));
        v->setValue(int(std::lround(vPart * v->maximum())));
    }
    m_panOffset = {};
    placePaper();
    m_paper->setCursor(canScroll() ? m_paperView.DragCursor : m_paperView.Cursor);
    m_paper->show();
    return true;
}

void TPrintPreview::placePaper()
{
    const QSize view = viewport()->size();
    const QSize control = m_paper->size();
    const QScrollBar *h = horizontalScrollBar();
    const QScrollBar *v = verticalScrollBar();
    // An axis with scroll range places by margin minus scroll value; an axis without it centres
    // the sheet and adds the pan offset.
    const int x = h->maximum() > 0 ? kMargin - h->value() : (view.width() - control.width()) / 2 + m_panOffset.x();
    const int y = v->maximum() > 0 ? kMargin - v->value() : (view.height() - control.height()) / 2 + m_panOffset.y();
    m_paper->move(x, y);
}

bool TPrintPreview::canScroll() const
{
    return horizontalScrollBar()->maximum() > 0 || verticalScrollBar()->maximum() > 0;
}

// A scrolling axis moves against the drag so the sheet follows the mouse; a fitting axis shifts
// the pan offset, bounded by half the free space so the sheet stays inside the view.
void TPrintPreview::panBy(const QPoint &delta)
{
    const QSize view = viewport()->size();
    const QSize control = m_paper->size();
    QScrollBar *h = horizontalScrollBar();
    QScrollBar *v = verticalScrollBar();
    if (h->maximum() > 0) {
        h->setValue(h->value() - delta.x());
    } else {
        const int room = qMax(0, (view.width() - control.width()) / 2);
        m_panOffset.setX(qBound(-room, m_panOffset.x() + delta.x(), room));
    }
    if (v->maximum() > 0) {
        v->setValue(v->value() - delta.y());
    } else {
        const int room = qMax(0, (view.height() - control.height()) / 2);
        m_panOffset.setY(qBound(-room, m_panOffset.y() + delta.y(), room));
    }
    placePaper();
}

void TPrintPreview::changeZoomBy(int steps)
{
    setZoom(m_zoom + steps * m_zoomStep);
}

void TPrintPreview::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    if (updateLayout())
        reportZoom();
}

void TPrintPreview::scrollContentsBy(int, int)
{
    // The deltas are ignored; the position is rebuilt from the scroll values.
    placePaper();
}

void TPrintPreview::keyPressEvent(QKeyEvent *event)
{
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    const bool keypad = event->modifiers() & Qt::KeypadModifier;
    QScrollBar *h = horizontalScrollBar();
    QScrollBar *v = verticalScrollBar();
    // Ctrl steps a whole view, Shift one pixel, otherwise the single step.
    const auto step = [&](QScrollBar *bar, int across) { return ctrl ? across : shift ? 1 : bar->singleStep(); };
    switch (event->key()) {
    case Qt::Key_Home:
        (ctrl ? v : h)->setValue(0);
        break;
    case Qt::Key_End:
        (ctrl ? v : h)->setValue((ctrl ? v : h)->maximum());
        break;
    case Qt::Key_Left:
        h->setValue(h->value() - step(h, viewport()->width()));
        break;
    case Qt::Key_Right:
        h->setValue(h->value() + step(h, viewport()->width()));
        break;
    case Qt::Key_Up:
        v->setValue(v->value() - step(v, viewport()->height()));
        break;
    case Qt::Key_Down:
        v->setValue(v->value() + step(v, viewport()->height()));
        break;
    case Qt::Key_PageDown:
        setShownPage(ctrl ? PageCount() : m_shownPage + 1);
        break;
    case Qt::Key_PageUp:
        setShownPage(ctrl ? 1 : m_shownPage - 1);
        break;
    // Plus and minus zoom only from the keypad; the others go to the base class.
    case Qt::Key_Plus:
    case Qt::Key_Minus:
        if (!keypad) {
            QAbstractScrollArea::keyPressEvent(event);
            return;
        }
        changeZoomBy(event->key() == Qt::Key_Plus ? 1 : -1);
        break;
    default:
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    event->accept();
}

void TPrintPreview::wheelEvent(QWheelEvent *event)
{
    const QPoint angle = event->angleDelta();
    // Fractions of a 120-unit notch are kept, so two high-resolution events of 60 make one step;
    // horizontal turns count only when there is no vertical one.
    m_wheelRest += angle.y() != 0 ? angle.y() : angle.x();
    const int steps = m_wheelRest / 120; // positive: turned forward, away from the user
    m_wheelRest -= steps * 120;
    event->accept();
    if (steps == 0)
        return;
    if (event->modifiers() & Qt::ControlModifier)
        changeZoomBy(steps);
    else if ((event->modifiers() & Qt::ShiftModifier) || (event->buttons() & Qt::MiddleButton))
        setShownPage(m_shownPage - steps);
    else
        verticalScrollBar()->setValue(verticalScrollBar()->value() - steps * verticalScrollBar()->singleStep());
}

} // namespace examora::richtext
