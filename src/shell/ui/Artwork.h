#pragma once

#include <QIcon>
#include <QPixmap>

class QPainter;
class QRectF;

namespace examora::shell {

/** The program's own pictures, drawn with QPainter so no image files are needed. */
namespace Artwork {

/** The program icon: a question card on a navy tile. */
QPixmap programIconPixmap(int size);
QIcon programIcon();

/** Toolbar and menu pictures. */
QIcon startQuizIcon();
QIcon createQuizIcon();

/** The picture of the splash and about windows: a quiz card with four answers, one ticked. */
void paintQuizPicture(QPainter &painter, const QRectF &area);

} // namespace Artwork

} // namespace examora::shell
