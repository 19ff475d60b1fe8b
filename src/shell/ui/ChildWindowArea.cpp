#include "ChildWindowArea.h"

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

} // namespace examora::shell
