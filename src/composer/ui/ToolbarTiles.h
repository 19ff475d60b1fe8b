#pragma once

#include <QColor>
#include <QFont>
#include <QIcon>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace examora::composer {

/**
 * A toolbar picture of our own: a rounded tile in `tile`'s colour with whatever `draw` puts on it (in a
 * 40 × 40 square), so the composer's windows need no image files and no icon theme.
 */
template <typename Draw> QIcon tiledIcon(const QColor &tile, Draw draw)
{
    QPixmap pm(40, 40);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(2, 2, 36, 36), 6, 6);
    p.fillPath(path, tile);
    draw(p);
    p.end();
    return QIcon(pm);
}

/** A glyph in bold white on a tile; `family` empty for the default font. */
inline QIcon glyphIcon(const QString &glyph, const QColor &tile, int pixelSize, const QString &family = {})
{
    return tiledIcon(tile, [&](QPainter &p) {
        QFont f = family.isEmpty() ? QFont() : QFont(family);
        f.setPixelSize(pixelSize);
        f.setBold(true);
        p.setFont(f);
        p.setPen(Qt::white);
        p.drawText(QRectF(2, 2, 36, 36), Qt::AlignCenter, glyph);
    });
}

/** The spell checker's HTML recognition, alike in every window, so that it is never taken for the HTML switch. */
inline QIcon htmlRecognitionIcon()
{
    return glyphIcon(QStringLiteral("<\u2713>"), QColor(0x2e, 0x7d, 0x32), 18);
}

} // namespace examora::composer
