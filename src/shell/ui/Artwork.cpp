#include "Artwork.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace examora::shell::Artwork {

namespace {

const QColor kNavy(0x12, 0x2a, 0x6b);
const QColor kNavyLight(0x2f, 0x5b, 0xb8);
const QColor kGreen(0x2e, 0x9d, 0x4a);
const QColor kGold(0xf2, 0xb8, 0x28);

QPixmap transparentPixmap(int size)
{
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    return pm;
}

void drawCheck(QPainter &p, const QRectF &r, const QColor &colour, qreal width)
{
    QPainterPath path;
    path.moveTo(r.left() + r.width() * 0.18, r.top() + r.height() * 0.55);
    path.lineTo(r.left() + r.width() * 0.42, r.top() + r.height() * 0.78);
    path.lineTo(r.left() + r.width() * 0.84, r.top() + r.height() * 0.25);
    p.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
}

} // namespace

QPixmap programIconPixmap(int size)
{
    QPixmap pm = transparentPixmap(size);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal s = size;
    const QRectF tile(s * 0.03, s * 0.03, s * 0.94, s * 0.94);
    QLinearGradient g(tile.topLeft(), tile.bottomRight());
    g.setColorAt(0, kNavyLight);
    g.setColorAt(1, kNavy);
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawRoundedRect(tile, s * 0.18, s * 0.18);

    QFont f(QStringLiteral("DejaVu Sans"));
    f.setBold(true);
    f.setPixelSize(qMax(8, int(s * 0.72)));
    p.setFont(f);
    p.setPen(Qt::white);
    const QRectF textArea = size >= 24 ? QRectF(0, -s * 0.04, s * 0.78, s) : QRectF(0, 0, s, s);
    p.drawText(textArea, Qt::AlignCenter, QStringLiteral("?"));

    if (size >= 24) {
        const QRectF badge(s * 0.52, s * 0.52, s * 0.42, s * 0.42);
        p.setPen(QPen(Qt::white, qMax(1.0, s * 0.03)));
        p.setBrush(kGreen);
        p.drawEllipse(badge);
        drawCheck(p, badge.adjusted(s * 0.06, s * 0.06, -s * 0.06, -s * 0.06), Qt::white, qMax(1.5, s * 0.06));
    }
    return pm;
}

QIcon programIcon()
{
    QIcon icon;
    for (int size : {16, 24, 32, 48, 64, 128})
        icon.addPixmap(programIconPixmap(size));
    return icon;
}

QIcon startQuizIcon()
{
    QIcon icon;
    for (int size : {16, 24, 32}) {
        QPixmap pm = transparentPixmap(size);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        const qreal s = size;
        p.setPen(QPen(kGreen.darker(130), qMax(1.0, s / 16)));
        p.setBrush(kGreen);
        p.drawEllipse(QRectF(s * 0.06, s * 0.06, s * 0.88, s * 0.88));
        QPainterPath tri;
        tri.moveTo(s * 0.40, s * 0.28);
        tri.lineTo(s * 0.74, s * 0.50);
        tri.lineTo(s * 0.40, s * 0.72);
        tri.closeSubpath();
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawPath(tri);
        p.end();
        icon.addPixmap(pm);
    }
    return icon;
}

QIcon createQuizIcon()
{
    QIcon icon;
    for (int size : {16, 24, 32}) {
        QPixmap pm = transparentPixmap(size);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        const qreal s = size;
        // A sheet with lines of text...
        const QRectF sheet(s * 0.12, s * 0.06, s * 0.62, s * 0.86);
        p.setPen(QPen(QColor(0x60, 0x60, 0x60), qMax(1.0, s / 20)));
        p.setBrush(Qt::white);
        p.drawRect(sheet);
        p.setPen(QPen(kNavyLight, qMax(1.0, s / 18)));
        for (int i = 0; i < 4; ++i) {
            const qreal y = sheet.top() + sheet.height() * (0.22 + 0.18 * i);
            p.drawLine(QPointF(sheet.left() + s * 0.08, y), QPointF(sheet.right() - s * 0.08, y));
        }
        // ...and a pencil writing on it.
        p.translate(s * 0.70, s * 0.62);
        p.rotate(45);
        const qreal w = s * 0.16;
        p.setPen(Qt::NoPen);
        p.setBrush(kGold);
        p.drawRect(QRectF(-w / 2, -s * 0.46, w, s * 0.40));
        QPainterPath tip;
        tip.moveTo(-w / 2, -s * 0.06);
        tip.lineTo(w / 2, -s * 0.06);
        tip.lineTo(0, s * 0.10);
        tip.closeSubpath();
        p.setBrush(QColor(0x40, 0x30, 0x20));
        p.drawPath(tip);
        p.end();
        icon.addPixmap(pm);
    }
    return icon;
}

void paintQuizPicture(QPainter &p, const QRectF &area)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setClipRect(area);

    QLinearGradient sky(area.topLeft(), area.bottomLeft());
    sky.setColorAt(0, QColor(0xd8, 0xe6, 0xfa));
    sky.setColorAt(1, QColor(0xf7, 0xfa, 0xff));
    p.fillRect(area, sky);

    // Soft shapes in the background.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x2f, 0x5b, 0xb8, 30));
    p.drawEllipse(QPointF(area.left() + area.width() * 0.12, area.top() + area.height() * 0.85), area.height() * 0.45,
                  area.height() * 0.45);
    p.setBrush(QColor(0xf2, 0xb8, 0x28, 45));
    p.drawEllipse(QPointF(area.right() - area.width() * 0.08, area.top() + area.height() * 0.15), area.height() * 0.35,
                  area.height() * 0.35);

    // The question card.
    const qreal h = area.height();
    const QRectF card(area.left() + area.width() * 0.16, area.top() + h * 0.09, area.width() * 0.68, h * 0.82);
    p.setBrush(QColor(0, 0, 0, 40));
    p.drawRoundedRect(card.translated(3, 4), 8, 8);
    p.setBrush(Qt::white);
    p.setPen(QPen(QColor(0xb8, 0xc4, 0xd8), 1));
    p.drawRoundedRect(card, 8, 8);

    // The question: a "?" badge and two lines of text.
    const qreal pad = card.width() * 0.06;
    const qreal badge = h * 0.16;
    const QRectF badgeRect(card.left() + pad, card.top() + pad, badge, badge);
    p.setPen(Qt::NoPen);
    p.setBrush(kNavy);
    p.drawEllipse(badgeRect);
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setBold(true);
    f.setPixelSize(qMax(8, int(badge * 0.7)));
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(badgeRect, Qt::AlignCenter, QStringLiteral("?"));
    p.setPen(QPen(QColor(0x9a, 0xa8, 0xc0), qMax(2.0, h * 0.025), Qt::SolidLine, Qt::RoundCap));
    const qreal textLeft = badgeRect.right() + pad;
    p.drawLine(QPointF(textLeft, badgeRect.top() + badge * 0.32),
               QPointF(card.right() - pad, badgeRect.top() + badge * 0.32));
    p.drawLine(QPointF(textLeft, badgeRect.top() + badge * 0.72),
               QPointF(card.right() - pad - card.width() * 0.25, badgeRect.top() + badge * 0.72));

    // Four answers A to D; B is the right one.
    const qreal rowTop = badgeRect.bottom() + pad * 0.9;
    const qreal rowH = (card.bottom() - pad * 0.6 - rowTop) / 4;
    f.setPixelSize(qMax(7, int(rowH * 0.42)));
    p.setFont(f);
    for (int i = 0; i < 4; ++i) {
        const QRectF row(card.left() + pad, rowTop + i * rowH, card.width() - 2 * pad, rowH * 0.78);
        const bool right = i == 1;
        p.setPen(QPen(right ? kGreen : QColor(0xc8, 0xd0, 0xde), 1.2));
        p.setBrush(right ? QColor(0xe4, 0xf5, 0xe8) : QColor(0xf4, 0xf6, 0xfa));
        p.drawRoundedRect(row, 5, 5);
        const QRectF letter(row.left() + row.height() * 0.15, row.top() + row.height() * 0.15, row.height() * 0.7,
                            row.height() * 0.7);
        p.setPen(Qt::NoPen);
        p.setBrush(right ? kGreen : kNavyLight);
        p.drawEllipse(letter);
        p.setPen(Qt::white);
        p.drawText(letter, Qt::AlignCenter, QString(QChar(u'A' + i)));
        p.setPen(QPen(QColor(0xb0, 0xba, 0xcc), qMax(1.5, rowH * 0.08), Qt::SolidLine, Qt::RoundCap));
        const qreal y = row.center().y();
        p.drawLine(QPointF(letter.right() + row.height() * 0.35, y),
                   QPointF(row.right() - row.width() * (0.25 + 0.1 * (i % 3)), y));
        if (right)
            drawCheck(p,
                      QRectF(row.right() - row.height() * 1.0, row.top() + row.height() * 0.1, row.height() * 0.8,
                             row.height() * 0.8),
                      kGreen, qMax(2.0, rowH * 0.12));
    }
    p.restore();
}

} // namespace examora::shell::Artwork
