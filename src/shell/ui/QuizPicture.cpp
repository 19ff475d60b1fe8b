/*
 * A widget that paints the shared quiz picture over its whole rectangle.
 */
#include "QuizPicture.h"

#include <QPainter>

#include "Artwork.h"

namespace examora::shell {

QuizPicture::QuizPicture(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void QuizPicture::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    Artwork::paintQuizPicture(p, QRectF(rect()));
}

} // namespace examora::shell
