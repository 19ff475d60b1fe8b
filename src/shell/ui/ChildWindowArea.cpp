#include "ChildWindowArea.h"

#include <QEvent>
#include <QMdiSubWindow>
#include <QPaintEvent>
#include <QPainter>

namespace examora::shell {

ChildWindowArea::ChildWindowArea(QWidget *parent) : QMdiArea(parent), m_colour(0x8c, 0x96, 0xa8)
{
    setObjectName(QStringLiteral("ChildWindowArea"));
    // Without scroll bars the area's minimum size is that of its largest child, so tiling or opening
    // a large window would push the main window past the screen; with them a child larger than the
    // area is scrolled to instead of cut off.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

void ChildWindowArea::setBackgroundPicture(const QPixmap &picture)
{
    m_picture = picture;
    viewport()->update();
}

void ChildWindowArea::setBackgroundMode(BackgroundMode mode)
{
    m_mode = mode;
    viewport()->update();
}

void ChildWindowArea::paintEvent(QPaintEvent *event)
{
    QPainter p(viewport());
    p.fillRect(event->rect(), m_colour);
    // A picture without width or height would never cover the area when tiled.
    if (m_mode == BackgroundMode::NoImage || m_picture.isNull() || m_picture.width() <= 0 || m_picture.height() <= 0)
        return;
    // The area's own coordinates: where the main window stands on the screen plays no part.
    const QSize area = viewport()->size();
    const int w = m_picture.width();
    const int h = m_picture.height();
    switch (m_mode) {
    case BackgroundMode::Center:
        // Integer division: a picture larger than the area loses the same amount on both sides.
        p.drawPixmap((area.width() - w) / 2, (area.height() - h) / 2, m_picture);
        break;
    case BackgroundMode::Stretch:
        p.drawPixmap(QRect(QPoint(0, 0), area), m_picture);
        break;
    case BackgroundMode::Tile:
        for (int y = 0; y < area.height(); y += h)
            for (int x = 0; x < area.width(); x += w)
                if (event->rect().intersects(QRect(x, y, w, h)))
                    p.drawPixmap(x, y, m_picture);
        break;
    case BackgroundMode::NoImage:
        break;
    }
}

void ChildWindowArea::scrollContentsBy(int dx, int dy)
{
    QMdiArea::scrollContentsBy(dx, dy);
    // Scrolling moves the pixels already drawn; the picture is tied to the area, so it is drawn again whole.
    if (m_mode != BackgroundMode::NoImage)
        viewport()->update();
}

void ChildWindowArea::arrangeMinimised()
{
    const QSize area = viewport()->size();
    int x = 0;
    int bottom = area.height();
    int rowHeight = 0;
    for (QMdiSubWindow *child : subWindowList(QMdiArea::CreationOrder)) {
        if (!child->isMinimized() || !child->isVisible())
            continue;
        const QSize size = child->size();
        if (x > 0 && x + size.width() > area.width()) {
            x = 0;
            bottom -= rowHeight;
            rowHeight = 0;
        }
        child->move(x, bottom - size.height());
        x += size.width();
        rowHeight = qMax(rowHeight, size.height());
    }
}

void ChildWindowArea::keepInside(QMdiSubWindow *child)
{
    if (!child || child->isMaximized() || child->isMinimized() || child->isShaded())
        return;
    // A window placed while the area was still small (a quiz opened at start, before the main
    // window is maximised) is centred there and sticks out on the left; when it is larger than
    // the area the title bar at least stays in reach.
    const QSize area = viewport()->size();
    const QRect g = child->geometry();
    const int x = qMax(0, qMin(g.x(), area.width() - g.width()));
    const int y = qMax(0, qMin(g.y(), area.height() - g.height()));
    if (x != g.x() || y != g.y())
        child->move(x, y);
}

bool ChildWindowArea::viewportEvent(QEvent *event)
{
    const bool handled = QMdiArea::viewportEvent(event);
    if (event->type() == QEvent::Resize) {
        for (QMdiSubWindow *child : subWindowList())
            keepInside(child);
        // Centre and stretch depend on the whole area's size, not only on the newly exposed part.
        if (m_mode == BackgroundMode::Center || m_mode == BackgroundMode::Stretch)
            viewport()->update();
    }
    return handled;
}

} // namespace examora::shell
