#include "ChildWindowArea.h"

#include <QEvent>
#include <QMdiSubWindow>
#include <QPaintEvent>
#include <QPainter>

namespace examora::shell {

ChildWindowArea::ChildWindowArea(QWidget *parent) : QMdiArea(parent), m_colour(0x8c, 0x96, 0xa8)
{
    setObjectName(QStringLiteral("ChildWindowArea"));
}

void ChildWindowArea::paintEvent(QPaintEvent *event)
{
    QPainter p(viewport());
    p.fillRect(event->rect(), m_colour);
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
    if (event->type() == QEvent::Resize)
        for (QMdiSubWindow *child : subWindowList())
            keepInside(child);
    return handled;
}

} // namespace examora::shell
