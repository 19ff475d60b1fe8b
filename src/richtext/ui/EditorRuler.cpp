/*
 * Draws a ruler in centimetres with three triangular indent markers that the user drags.
 * EditorRuler places each marker through setIndents, measuring from m_origin, and a marker's
 * pointAt moves it so that its middle column stands at the given ruler x. While a marker is
 * dragged with the left button it reports pointsAt() through dragged on each move and through
 * released when the button comes up.
 */
#include "EditorRuler.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace examora::richtext {

namespace {
// Odd width, so centring round-trips: pointAt(100) puts the left edge at 100 - 5 = 95, and
// pointsAt() gives 95 + 5 = 100 again.
constexpr int kMarkerWidth = 11;
constexpr int kMarkerHeight = 7;
} // namespace

RulerMarker::RulerMarker(Kind kind, QWidget *ruler) : QWidget(ruler), m_kind(kind)
{
    setFixedSize(kMarkerWidth, kMarkerHeight);
    setCursor(Qt::SizeHorCursor);
}

void RulerMarker::pointAt(int rulerX)
{
    // The first-line marker sits at the top (y 0), the left and right markers at the bottom, 7
    // pixels above the ruler's lower edge.
    const int top = m_kind == Kind::First ? 0 : parentWidget()->height() - kMarkerHeight;
    move(rulerX - kMarkerWidth / 2, top);
}

void RulerMarker::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    // The first-line marker hangs from the top, the others stand on the bottom edge.
    if (m_kind == Kind::First) {
        path.moveTo(0, 0);
        path.lineTo(width(), 0);
        path.lineTo(width() / 2.0, height());
    } else {
        path.moveTo(0, height());
        path.lineTo(width(), height());
        path.lineTo(width() / 2.0, 0);
    }
    path.closeSubpath();
    painter.fillPath(path, palette().color(QPalette::ButtonText));
}

void RulerMarker::mousePressEvent(QMouseEvent *event)
{
    // m_grab holds where in the marker the press landed; -1 means no drag is under way.
    if (event->button() == Qt::LeftButton)
        m_grab = event->position().toPoint().x();
}

void RulerMarker::mouseMoveEvent(QMouseEvent *event)
{
    if (m_grab < 0)
        return;
    // Keeps the grab point under the pointer: pressed at x 2, pointer at ruler x 150 gives 150 - 2
    // + 5 = 153, so the left edge goes to 148.
    const int rulerX = mapToParent(event->position().toPoint()).x() - m_grab + width() / 2;
    // Clamped at 0 so the marker cannot leave the ruler's left edge; the right side is not
    // clamped.
    pointAt(std::max(0, rulerX));
    emit dragged(pointsAt());
}

void RulerMarker::mouseReleaseEvent(QMouseEvent *event)
{
    // A release without a press on this marker, or of another button, ends no drag.
    if (m_grab < 0 || event->button() != Qt::LeftButton)
        return;
    m_grab = -1;
    emit released(pointsAt());
}

EditorRuler::EditorRuler(QWidget *parent)
    : QWidget(parent), FirstInd(new RulerMarker(RulerMarker::Kind::First, this)),
      LeftInd(new RulerMarker(RulerMarker::Kind::Left, this)), RightInd(new RulerMarker(RulerMarker::Kind::Right, this))
{
    setObjectName(QStringLiteral("Ruler"));
    FirstInd->setObjectName(QStringLiteral("FirstInd"));
    LeftInd->setObjectName(QStringLiteral("LeftInd"));
    RightInd->setObjectName(QStringLiteral("RightInd"));
    // Room for a line of digits with a marker row above and below it.
    setFixedHeight(sizeHint().height());
}

QSize EditorRuler::sizeHint() const
{
    return {200, fontMetrics().height() + 2 * kMarkerHeight};
}

void EditorRuler::setOrigin(int x)
{
    m_origin = x;
    update();
}

void EditorRuler::setIndents(int first, int left, int right, int textWidth)
{
    FirstInd->pointAt(m_origin + first);
    LeftInd->pointAt(m_origin + left);
    // The right marker counts back from the text's right edge: origin 20, textWidth 400, right 30
    // puts it at 390.
    RightInd->pointAt(m_origin + textWidth - right);
}

void EditorRuler::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Base));
    painter.setPen(palette().color(QPalette::Text));
    const double perCm = logicalDpiX() / 2.54;
    const int middle = height() / 2;
    // One step per quarter centimetre until the widget's width is reached; at 96 dpi a step is
    // about 9.45 pixels.
    for (int i = 0; m_origin + i * perCm / 4 < width(); ++i) {
        const int x = m_origin + int(i * perCm / 4);
        // Each whole centimetre after the origin gets its number, centred on x in a box twice the
        // number's width.
        if (i % 4 == 0 && i > 0) {
            const QString number = QString::number(i / 4);
            const int w = fontMetrics().horizontalAdvance(number);
            painter.drawText(QRect(x - w, 0, 2 * w, height()), Qt::AlignCenter, number);
        } else {
            // Half centimetres, and the origin itself (i 0), get a 3-pixel tick each side of the
            // middle, other quarters a 1-pixel tick.
            const int tick = i % 2 == 0 ? 3 : 1;
            painter.drawLine(x, middle - tick, x, middle + tick);
        }
    }
}

} // namespace examora::richtext
