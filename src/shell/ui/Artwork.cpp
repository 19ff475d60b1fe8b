/*
 * Draws all of the program's pictures at run time with QPainter: the program icon, toolbar and
 * menu icons, option icons in an on and an off state, and a quiz picture painted into a caller's
 * area. Each picture is laid out on a fixed grid of units, or as fractions of its side, and scaled
 * to each pixel size, so one routine serves every size. Icons are built by painting a fresh
 * transparent pixmap per size and adding each to a QIcon; drawnIcon does this for the simpler
 * toolbar pictures. Option icons take their colour and strike-through from lookOf, are drawn at
 * five sizes and are cached per option and state in a static table. paintQuizPicture paints
 * straight onto the caller's painter and restores its state afterwards.
 */
#include "Artwork.h"

#include <functional>

#include <QFont>
#include <QHash>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QTransform>

namespace examora::shell::Artwork {

namespace {

// Colours shared by the program icon, the toolbar icons and the quiz picture, so they keep one
// palette.
const QColor kNavy(0x12, 0x2a, 0x6b);
const QColor kNavyLight(0x2f, 0x5b, 0xb8);
const QColor kGreen(0x2e, 0x9d, 0x4a);
const QColor kGold(0xf2, 0xb8, 0x28);

// A new QPixmap's pixels are undefined, so it is filled with transparency first; otherwise shapes
// that leave gaps would show leftover memory around them.
QPixmap transparentPixmap(int size)
{
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    return pm;
}

// Places a three-point tick by fractions of r, so it fits any rectangle. For QRectF(5, 3.2, 10,
// 10) the points are (6.8, 8.7), (9.2, 11.0) and (13.4, 5.7). Round caps and joins soften the
// corner, and the brush is cleared so the open path is not filled.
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

/** An icon at the toolbar sizes, each drawn by draw(painter, size) on a clear, antialiased pixmap. */
QIcon drawnIcon(const std::function<void(QPainter &, qreal)> &draw)
{
    QIcon icon;
    // The lambda receives the pixel size as its s and lays everything out as fractions of it, so
    // each size is drawn afresh rather than scaled from another.
    for (int size : {16, 24, 32}) {
        QPixmap pm = transparentPixmap(size);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        draw(p, size);
        // Ending the painter finishes drawing on the pixmap before it is handed to the icon.
        p.end();
        icon.addPixmap(pm);
    }
    return icon;
}

} // namespace

// Paints the program icon at one pixel size on a clear pixmap; programIcon calls this once for
// each entry of ProgramIconSizes.
QPixmap programIconPixmap(int size)
{
    QPixmap pm = transparentPixmap(size);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // Drawn on a grid of 32 units; strokes keep at least one pixel at the small sizes.
    const qreal unit = size / 32.0;
    // After this scale every coordinate below is in grid units. At size 16 one unit is half a
    // pixel; at 256 it is eight pixels.
    p.scale(unit, unit);
    // Keeps a pen at least one pixel wide. At size 16, unit is 0.5, so stroke(1.2) returns
    // max(1.2, 2) = 2 units, which is one pixel; at 64, unit is 2 and 1.2 units stays, giving 2.4
    // pixels.
    const auto stroke = [unit](qreal units) { return qMax(units, 1.0 / unit); };
    // Below 32 pixels the answer boxes would run together: the small sizes show lines of text.
    const bool small = size < 32;

    // The sheet with its top-right corner folded over.
    QPainterPath sheet;
    // The outline runs along the top to where the fold starts at x 20, cuts diagonally to the
    // right edge at y 8.5, then closes down and back; the fold triangle below fills exactly that
    // cut corner.
    sheet.moveTo(4, 1.5);
    sheet.lineTo(20, 1.5);
    sheet.lineTo(27, 8.5);
    sheet.lineTo(27, 30.5);
    sheet.lineTo(4, 30.5);
    sheet.closeSubpath();
    p.setPen(QPen(kNavy, stroke(1.6), Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    p.setBrush(Qt::white);
    p.drawPath(sheet);
    QPainterPath fold;
    fold.moveTo(20, 1.5);
    fold.lineTo(20, 8.5);
    fold.lineTo(27, 8.5);
    fold.closeSubpath();
    p.setBrush(QColor(0xc9, 0xd6, 0xee));
    p.drawPath(fold);

    // The title line, then the answers: a box and a line each, the second one marked.
    p.setPen(Qt::NoPen);
    p.setBrush(kNavyLight);
    // The small variant draws filled bars in grid units, so they grow and shrink with the scale
    // and need no stroke minimum.
    if (small) {
        p.drawRect(QRectF(7.5, 5.5, 10, 3));
        p.setBrush(QColor(0x8a, 0x9b, 0xb8));
        for (qreal y : {12.0, 17.5})
            p.drawRect(QRectF(7.5, y, 16, 2.5));
    } else {
        p.drawRect(QRectF(8, 5, 9, 2.2));
        // Three answer rows at y 13, 19 and 25; each has a 3.8-unit box centred on its row and a
        // line from 2.5 units past the box to x 23.5.
        const qreal rows[] = {13, 19, 25};
        for (int i = 0; i < 3; ++i) {
            const qreal y = rows[i];
            // Only the middle row gets a green box; the others stay white.
            const bool marked = i == 1;
            const qreal box = 3.8;
            p.setPen(QPen(kNavy, stroke(1.2)));
            p.setBrush(marked ? kGreen : Qt::white);
            p.drawRect(QRectF(8, y - box / 2, box, box));
            p.setPen(QPen(QColor(0x8a, 0x9b, 0xb8), stroke(1.6), Qt::SolidLine, Qt::FlatCap));
            p.drawLine(QPointF(8 + box + 2.5, y), QPointF(23.5, y));
        }
    }

    // The tick across the lower right corner, with a white rim so it stands out on the sheet.
    QPainterPath tick;
    // The tick starts inside the sheet and ends at x 30.5, past the sheet's right edge at 27, so
    // it overlaps the border.
    tick.moveTo(14, 21.5);
    tick.lineTo(19.5, 27.5);
    tick.lineTo(30.5, 12);
    p.setBrush(Qt::NoBrush);
    // The wider white stroke is drawn first and the green one over it, leaving a white rim of half
    // the difference on each side. These widths are in units and bypass stroke(), so they scale
    // with the icon; the small variant uses thicker ones to stay legible.
    p.setPen(QPen(Qt::white, small ? 8 : 7, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(tick);
    p.setPen(QPen(kGreen, small ? 4.6 : 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(tick);
    return pm;
}

QIcon programIcon()
{
    QIcon icon;
    // Each size is painted separately so QIcon can pick the nearest real pixmap instead of
    // rescaling one.
    for (int size : ProgramIconSizes)
        icon.addPixmap(programIconPixmap(size));
    return icon;
}

QIcon startQuizIcon()
{
    return drawnIcon([](QPainter &p, qreal s) {
        // The outline width is s/16 with a floor of one pixel: 1 at 16, 1.5 at 24 and 2 at 32.
        p.setPen(QPen(kGreen.darker(130), qMax(1.0, s / 16)));
        p.setBrush(kGreen);
        p.drawEllipse(QRectF(s * 0.06, s * 0.06, s * 0.88, s * 0.88));
        QPainterPath tri;
        // A play triangle from x 0.40 to 0.74 of the side, centred vertically at 0.50.
        tri.moveTo(s * 0.40, s * 0.28);
        tri.lineTo(s * 0.74, s * 0.50);
        tri.lineTo(s * 0.40, s * 0.72);
        tri.closeSubpath();
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawPath(tri);
    });
}

QIcon createQuizIcon()
{
    return drawnIcon([](QPainter &p, qreal s) {
        // A sheet with lines of text...
        const QRectF sheet(s * 0.12, s * 0.06, s * 0.62, s * 0.86);
        // Sheet outline width is s/20 with a one-pixel floor: 1 at 16 and 24, 1.6 at 32.
        p.setPen(QPen(QColor(0x60, 0x60, 0x60), qMax(1.0, s / 20)));
        p.setBrush(Qt::white);
        p.drawRect(sheet);
        p.setPen(QPen(kNavyLight, qMax(1.0, s / 18)));
        for (int i = 0; i < 4; ++i) {
            // Lines sit at 22, 40, 58 and 76 per cent of the sheet's height, inset by 0.08 of the
            // side on both ends.
            const qreal y = sheet.top() + sheet.height() * (0.22 + 0.18 * i);
            p.drawLine(QPointF(sheet.left() + s * 0.08, y), QPointF(sheet.right() - s * 0.08, y));
        }
        // ...and a pencil writing on it.
        p.translate(s * 0.70, s * 0.62);
        // After the translate and this rotation the pencil is drawn in its own axes, with its
        // point near the origin; the transform is not undone because nothing is drawn after the
        // pencil.
        p.rotate(45);
        const qreal w = s * 0.16;
        p.setPen(Qt::NoPen);
        p.setBrush(kGold);
        // The body spans local y from -0.46s to -0.06s, where the tip triangle begins, and the tip
        // ends at +0.10s, just past the translated origin.
        p.drawRect(QRectF(-w / 2, -s * 0.46, w, s * 0.40));
        QPainterPath tip;
        tip.moveTo(-w / 2, -s * 0.06);
        tip.lineTo(w / 2, -s * 0.06);
        tip.lineTo(0, s * 0.10);
        tip.closeSubpath();
        p.setBrush(QColor(0x40, 0x30, 0x20));
        p.drawPath(tip);
    });
}

QIcon commandIcon(CommandPicture picture)
{
    return drawnIcon([picture](QPainter &p, qreal s) {
        // Shared line width for every command picture, with a one-pixel floor.
        const qreal pen = qMax(1.0, s / 16);
        switch (picture) {
        case CommandPicture::Knowledge: {
            // Two pages of an open book, with lines of text.
            p.setPen(QPen(kNavy, pen));
            p.setBrush(Qt::white);
            QPainterPath left;
            left.moveTo(s * 0.50, s * 0.24);
            left.quadTo(s * 0.30, s * 0.14, s * 0.06, s * 0.20);
            left.lineTo(s * 0.06, s * 0.82);
            left.quadTo(s * 0.30, s * 0.76, s * 0.50, s * 0.86);
            left.closeSubpath();
            p.drawPath(left);
            // Maps x to s - x, mirroring the left page about the centre line. The left page's
            // outer edge at 0.06s lands at 0.94s, and its spine edge at 0.50s stays put, so both
            // pages meet at the middle.
            QTransform mirror(-1, 0, 0, 1, s, 0);
            p.drawPath(mirror.map(left));
            p.setPen(QPen(kNavyLight, pen));
            // Three lines per page at 0.38, 0.52 and 0.66 of the side, one set on each side of the
            // spine.
            for (int i = 0; i < 3; ++i) {
                const qreal y = s * (0.38 + 0.14 * i);
                p.drawLine(QPointF(s * 0.14, y), QPointF(s * 0.40, y));
                p.drawLine(QPointF(s * 0.60, y), QPointF(s * 0.86, y));
            }
            break;
        }
        case CommandPicture::ResultsTable: {
            // A list with the first three places marked gold, silver and bronze.
            const QColor medals[] = {kGold, QColor(0xa8, 0xb0, 0xbc), QColor(0xc0, 0x7a, 0x3a)};
            p.setPen(QPen(QColor(0x60, 0x60, 0x60), pen));
            p.setBrush(Qt::white);
            p.drawRect(QRectF(s * 0.08, s * 0.08, s * 0.84, s * 0.84));
            // Rows are spaced 0.22 of the side apart, starting at 0.20; each has a medal circle
            // and a bar.
            for (int i = 0; i < 3; ++i) {
                const qreal y = s * (0.20 + 0.22 * i);
                p.setPen(Qt::NoPen);
                p.setBrush(medals[i]);
                p.drawEllipse(QRectF(s * 0.16, y, s * 0.16, s * 0.16));
                p.setBrush(kNavyLight);
                // Bar widths shrink by 0.08 of the side per place: 0.44, 0.36 and 0.28.
                p.drawRect(QRectF(s * 0.40, y + s * 0.05, s * (0.44 - 0.08 * i), s * 0.07));
            }
            break;
        }
        case CommandPicture::Statistics: {
            p.setPen(QPen(QColor(0x40, 0x40, 0x40), pen));
            p.drawLine(QPointF(s * 0.10, s * 0.08), QPointF(s * 0.10, s * 0.90));
            p.drawLine(QPointF(s * 0.10, s * 0.90), QPointF(s * 0.94, s * 0.90));
            // Bar lengths as fractions of the side; with rows 0.18 apart from 0.14 the last bar
            // ends at 0.80, above the axis at 0.90.
            const qreal lengths[] = {0.70, 0.45, 0.80, 0.30};
            p.setPen(Qt::NoPen);
            for (int i = 0; i < 4; ++i) {
                // Even-indexed bars are green and odd-indexed ones take the other fill, so
                // neighbouring bars always differ.
                p.setBrush(i % 2 ? QColor(0xd0, 0x40, 0x30) : kGreen);
                p.drawRect(QRectF(s * 0.14, s * (0.14 + 0.18 * i), s * lengths[i], s * 0.12));
            }
            break;
        }
        case CommandPicture::Network: {
            p.setPen(QPen(kNavy, pen));
            p.setBrush(QColor(0xc9, 0xd6, 0xee));
            p.drawRect(QRectF(s * 0.04, s * 0.08, s * 0.38, s * 0.30));
            p.drawRect(QRectF(s * 0.58, s * 0.08, s * 0.38, s * 0.30));
            // A leg drops from each upper box to y 0.62, a bar joins them, and a short stem runs
            // down to the green box below.
            p.drawLine(QPointF(s * 0.23, s * 0.38), QPointF(s * 0.23, s * 0.62));
            p.drawLine(QPointF(s * 0.77, s * 0.38), QPointF(s * 0.77, s * 0.62));
            p.drawLine(QPointF(s * 0.23, s * 0.62), QPointF(s * 0.77, s * 0.62));
            p.setBrush(kGreen);
            p.drawRect(QRectF(s * 0.34, s * 0.70, s * 0.32, s * 0.22));
            p.drawLine(QPointF(s * 0.50, s * 0.62), QPointF(s * 0.50, s * 0.70));
            break;
        }
        case CommandPicture::Memory: {
            // A database drum: three stacked discs.
            p.setPen(QPen(kNavy, pen));
            // Counting down draws the bottom disc first, so each higher disc's ellipse lies over
            // the rectangle of the one below and the top disc stays whole.
            for (int i = 2; i >= 0; --i) {
                const QRectF disc(s * 0.14, s * (0.10 + 0.24 * i), s * 0.72, s * 0.26);
                p.setBrush(i == 0 ? QColor(0xc9, 0xd6, 0xee) : kNavyLight);
                // The rectangle runs from the disc's centre line down 0.24 of the side, giving
                // each disc a visible side wall under its ellipse.
                p.drawRect(QRectF(disc.left(), disc.center().y(), disc.width(), s * 0.24));
                p.drawEllipse(disc);
            }
            break;
        }
        case CommandPicture::Help: {
            p.setPen(QPen(kNavy, pen));
            p.setBrush(kNavyLight);
            p.drawEllipse(QRectF(s * 0.06, s * 0.06, s * 0.88, s * 0.88));
            QFont font(QStringLiteral("DejaVu Sans"));
            font.setBold(true);
            // The glyph is 0.66 of the side with a floor of 8 pixels: 10 at 16, 15 at 24 and 21 at
            // 32.
            font.setPixelSize(qMax(8, int(s * 0.66)));
            p.setFont(font);
            p.setPen(Qt::white);
            p.drawText(QRectF(0, 0, s, s), Qt::AlignCenter, QStringLiteral("?"));
            break;
        }
        }
    });
}

namespace {

// How an option's symbol is coloured and whether it is struck through while on.
struct OptionLook
{
    QColor colour; ///< of the symbol while the option is on
    // True only for the "No ..." options, which optionPixmap crosses out while they are on.
    bool struckThrough = false;
};

OptionLook lookOf(OptionPicture option)
{
    // Every enumerator returns from this switch; the final return is reached only by a value
    // outside the enum and yields plain black.
    switch (option) {
    case OptionPicture::Sound:
        return {QColor(0x1f, 0x6f, 0xd1)};
    case OptionPicture::CaseSensitive:
        return {QColor(0x6a, 0x3d, 0xb8)};
    case OptionPicture::TimeLimit:
        return {QColor(0xd2, 0x6a, 0x00)};
    case OptionPicture::Skipping:
        return {QColor(0x00, 0x8c, 0x8c)};
    case OptionPicture::MixAnswers:
        return {QColor(0xb0, 0x2a, 0x8a)};
    case OptionPicture::NoFeedback:
        return {QColor(0x2e, 0x8b, 0x3e), true};
    case OptionPicture::NoExplanations:
        return {QColor(0x8a, 0x5a, 0x1e), true};
    case OptionPicture::NoResultsTable:
        return {QColor(0x1b, 0x3f, 0x8f), true};
    case OptionPicture::PreventCheating:
        return {QColor(0xb8, 0x1d, 0x24)};
    case OptionPicture::AutoIdNo:
        return {QColor(0x3a, 0x6e, 0x1f)};
    }
    return {Qt::black};
}

/** The colour of a symbol while its option is off: its own, a third of the way to white. */
QColor offColour(const QColor &on)
{
    // Moves a channel 35 per cent of the way to 255 using integer arithmetic: 0 becomes 89 and 200
    // becomes 219.
    const auto lighter = [](int channel) { return channel + (255 - channel) * 35 / 100; };
    return QColor(lighter(on.red()), lighter(on.green()), lighter(on.blue()));
}

/** The symbol of an option on a grid of 20 units, in one colour. */
void drawOptionSymbol(QPainter &p, OptionPicture option, bool on, const QColor &c)
{
    // All coordinates below are on the 20-unit grid set by the caller's scale. The on flag changes
    // the shape only for Sound and PreventCheating; the other symbols differ only in the colour
    // passed in.
    const QPen line(c, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    switch (option) {
    case OptionPicture::Sound: {
        QPainterPath speaker;
        speaker.moveTo(3, 7.5);
        speaker.lineTo(6.5, 7.5);
        speaker.lineTo(10.5, 4);
        speaker.lineTo(10.5, 16);
        speaker.lineTo(6.5, 12.5);
        speaker.lineTo(3, 12.5);
        speaker.closeSubpath();
        p.setPen(Qt::NoPen);
        p.setBrush(c);
        p.drawPath(speaker);
        p.setPen(line);
        p.setBrush(Qt::NoBrush);
        if (on) {
            // Angles are in sixteenths of a degree: each arc starts 50 degrees below three o'clock
            // and sweeps 100 degrees, giving two sound waves to the right of the speaker.
            p.drawArc(QRectF(8, 6.5, 6, 7), -50 * 16, 100 * 16);
            p.drawArc(QRectF(7, 3.5, 10.5, 13), -50 * 16, 100 * 16);
        } else {
            // Off, the waves are replaced by a cross in the same space.
            p.drawLine(QPointF(13, 7.5), QPointF(17.5, 12.5));
            p.drawLine(QPointF(17.5, 7.5), QPointF(13, 12.5));
        }
        break;
    }
    case OptionPicture::CaseSensitive: {
        QFont f(QStringLiteral("DejaVu Sans"));
        f.setBold(true);
        f.setPixelSize(11);
        p.setFont(f);
        p.setPen(c);
        // The text box starts one unit down and is 18 high, leaving room for the underline at y
        // 16.5.
        p.drawText(QRectF(0, 1, 20, 18), Qt::AlignCenter, QStringLiteral("Aa"));
        p.setPen(QPen(c, 1.2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(4, 16.5), QPointF(16, 16.5));
        break;
    }
    case OptionPicture::TimeLimit: {
        const QRectF face(3.5, 5, 13, 13);
        p.setPen(Qt::NoPen);
        // The same colour at alpha 70 of 255, so the filled sector reads as a shade under the
        // outline.
        p.setBrush(QColor(c.red(), c.green(), c.blue(), 70));
        // Starts at twelve o'clock; the negative span turns 130 degrees clockwise.
        p.drawPie(face, 90 * 16, -130 * 16); // the part of the time already used
        p.setBrush(Qt::NoBrush);
        p.setPen(line);
        p.drawEllipse(face);
        p.drawLine(QPointF(10, 11.5), QPointF(10, 7.5));
        p.drawLine(QPointF(10, 11.5), QPointF(13, 13));
        p.setPen(Qt::NoPen);
        p.setBrush(c);
        // The crown: a wide cap and a narrow stem reaching the top of the face at y 5.
        p.drawRect(QRectF(8.5, 1.8, 3, 2));
        p.drawRect(QRectF(9.4, 3.6, 1.2, 1.6));
        break;
    }
    case OptionPicture::Skipping: {
        p.setPen(Qt::NoPen);
        p.setBrush(c);
        // Each triangle is 6 units wide, so the first one's tip at 8.5 meets the base of the
        // second, whose tip at 14.5 sits just before the bar at 15.
        for (qreal x : {2.5, 8.5}) {
            QPainterPath arrow;
            arrow.moveTo(x, 5);
            arrow.lineTo(x + 6, 10);
            arrow.lineTo(x, 15);
            arrow.closeSubpath();
            p.drawPath(arrow);
        }
        p.drawRect(QRectF(15, 5, 2.2, 10));
        break;
    }
    case OptionPicture::MixAnswers: {
        p.setPen(line);
        p.setBrush(Qt::NoBrush);
        QPainterPath down;
        // The two curves cross at the middle and end at 15.5, inside the arrowheads that start at
        // 14.5, so their round caps are hidden under the heads.
        down.moveTo(2.5, 6);
        down.lineTo(6, 6);
        down.cubicTo(10, 6, 10, 14, 14, 14);
        down.lineTo(15.5, 14);
        QPainterPath up;
        up.moveTo(2.5, 14);
        up.lineTo(6, 14);
        up.cubicTo(10, 14, 10, 6, 14, 6);
        up.lineTo(15.5, 6);
        p.drawPath(down);
        p.drawPath(up);
        p.setPen(Qt::NoPen);
        p.setBrush(c);
        for (qreal y : {6.0, 14.0}) {
            QPainterPath head;
            head.moveTo(18, y);
            head.lineTo(14.5, y - 3);
            head.lineTo(14.5, y + 3);
            head.closeSubpath();
            p.drawPath(head);
        }
        break;
    }
    case OptionPicture::NoFeedback: {
        QPainterPath bubble;
        bubble.addRoundedRect(QRectF(2.5, 3, 15, 10.5), 3, 3);
        QPainterPath tail;
        tail.moveTo(5.5, 13);
        tail.lineTo(5, 17.5);
        tail.lineTo(10, 13);
        tail.closeSubpath();
        p.setPen(Qt::NoPen);
        p.setBrush(c);
        // Uniting bubble and tail fills them as one shape, with no seam where they touch.
        p.drawPath(bubble.united(tail));
        // The white check is drawn over the filled bubble and reads as cut out of it.
        drawCheck(p, QRectF(5, 3.2, 10, 10), Qt::white, 1.8);
        break;
    }
    case OptionPicture::NoExplanations: {
        // An open book.
        QPainterPath left;
        left.moveTo(10, 6);
        left.cubicTo(7.5, 4.2, 4.5, 4.2, 2, 5);
        left.lineTo(2, 15.5);
        left.cubicTo(4.5, 14.7, 7.5, 14.7, 10, 16.5);
        left.closeSubpath();
        QPainterPath right;
        right.moveTo(10, 6);
        right.cubicTo(12.5, 4.2, 15.5, 4.2, 18, 5);
        right.lineTo(18, 15.5);
        right.cubicTo(15.5, 14.7, 12.5, 14.7, 10, 16.5);
        right.closeSubpath();
        p.setPen(QPen(c, 1.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        // The pages are filled with the symbol colour at alpha 60, lighter than their outline.
        p.setBrush(QColor(c.red(), c.green(), c.blue(), 60));
        p.drawPath(left);
        p.drawPath(right);
        p.setPen(QPen(c, 0.9, Qt::SolidLine, Qt::RoundCap));
        for (qreal y : {8.0, 10.5, 13.0}) {
            p.drawLine(QPointF(4, y), QPointF(8, y + 0.3));
            p.drawLine(QPointF(12, y + 0.3), QPointF(16, y));
        }
        break;
    }
    case OptionPicture::NoResultsTable: {
        const QRectF table(2.5, 3.5, 15, 13);
        p.setPen(Qt::NoPen);
        p.setBrush(c);
        // The header band is filled 3.5 units tall before the outline and grid lines are drawn
        // over it.
        p.drawRect(QRectF(table.left(), table.top(), table.width(), 3.5));
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(c, 1.2));
        p.drawRect(table);
        for (qreal y : {10.5, 13.5})
            p.drawLine(QPointF(table.left(), y), QPointF(table.right(), y));
        p.drawLine(QPointF(8, table.top()), QPointF(8, table.bottom()));
        break;
    }
    case OptionPicture::PreventCheating: {
        // A padlock, shut while the mode is on.
        p.setPen(QPen(c, 2, Qt::SolidLine, Qt::FlatCap));
        p.setBrush(Qt::NoBrush);
        QPainterPath shackle;
        // On, both shackle legs reach y 10, below the body's top at 9.5, so the lock is shut. Off,
        // the shackle is moved right: its left leg sits at 13.5 and its right end stops at y 7,
        // above the body, so it reads as open.
        if (on) {
            shackle.moveTo(6.5, 10);
            shackle.lineTo(6.5, 6.5);
            shackle.arcTo(QRectF(6.5, 3, 7, 7), 180, -180);
            shackle.lineTo(13.5, 10);
        } else {
            shackle.moveTo(13.5, 10);
            shackle.lineTo(13.5, 5.5);
            shackle.arcTo(QRectF(13.5, 2, 5.5, 6), 180, -180);
            shackle.lineTo(19, 7);
        }
        p.drawPath(shackle);
        p.setPen(Qt::NoPen);
        p.setBrush(c);
        // The body is drawn after the shackle and covers the ends of its legs.
        p.drawRoundedRect(QRectF(4, 9.5, 12, 8.5), 1.5, 1.5);
        p.setBrush(Qt::white);
        p.drawEllipse(QPointF(10, 12.8), 1.4, 1.4);
        p.drawRect(QRectF(9.4, 13, 1.2, 3));
        break;
    }
    case OptionPicture::AutoIdNo: {
        // An ID card: a person and the number filled in.
        p.setPen(QPen(c, 1.2));
        p.setBrush(Qt::NoBrush);
        // The card outline; the person is drawn in its left half and the hash sign in its right.
        p.drawRoundedRect(QRectF(1.5, 4, 17, 12), 2, 2);
        p.setPen(Qt::NoPen);
        p.setBrush(c);
        p.drawEllipse(QPointF(6, 8.6), 1.9, 1.9);
        QPainterPath shoulders;
        shoulders.moveTo(2.8, 14.2);
        shoulders.cubicTo(3, 10.8, 9, 10.8, 9.2, 14.2);
        shoulders.closeSubpath();
        p.drawPath(shoulders);
        p.setPen(QPen(c, 1.1, Qt::SolidLine, Qt::RoundCap));
        // "#": the number
        p.drawLine(QPointF(12, 7), QPointF(11.3, 13));
        p.drawLine(QPointF(14.8, 7), QPointF(14.1, 13));
        p.drawLine(QPointF(10.3, 9), QPointF(16.3, 9));
        p.drawLine(QPointF(10, 11.2), QPointF(16, 11.2));
        break;
    }
    }
}

} // namespace

QPixmap optionPixmap(OptionPicture option, bool on, int size)
{
    // Paints one option picture at one pixel size; optionIcon calls it for each of its sizes.
    QPixmap pm = transparentPixmap(size);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    // Maps the 20-unit grid onto the pixmap: at size 40 each unit is two pixels, at 16 it is 0.8.
    p.scale(size / 20.0, size / 20.0);
    const OptionLook look = lookOf(option);
    if (on) {
        // The lit tile: a light wash of the option's colour with a rim in it.
        p.setPen(QPen(look.colour, 1));
        // The tile keeps the option colour's hue with saturation 40 and full value, giving a pale
        // wash of that hue behind the symbol.
        p.setBrush(QColor::fromHsv(look.colour.hsvHue(), 40, 255));
        p.drawRoundedRect(QRectF(0.5, 0.5, 19, 19), 3.5, 3.5);
    }
    // Off, the symbol keeps its hue, lighter: grey symbols of the same size ran together in a menu.
    const QColor colour = on ? look.colour : offColour(look.colour);
    // The symbol is drawn after the tile so that it lies on top.
    drawOptionSymbol(p, option, on, colour);
    // The stroke is what a "No ..." option does, so it shows while the option is on; off, the picture
    // shows the subject that is still there.
    if (look.struckThrough && on) {
        // A wider stroke in the tile's own colour is drawn first, then the narrower red one on
        // top, so the strike line has a gap of tile colour on each side where it crosses the
        // symbol.
        p.setPen(QPen(QColor::fromHsv(look.colour.hsvHue(), 40, 255), 3.4, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(3.5, 16.5), QPointF(16.5, 3.5));
        p.setPen(QPen(QColor(0xd0, 0x10, 0x10), 1.8, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(3.5, 16.5), QPointF(16.5, 3.5));
    }
    return pm;
}

QIcon optionIcon(OptionPicture option, bool on)
{
    // Every switch of an option redraws its button and item: the pictures are made once.
    static QHash<int, QIcon> made;
    // Two keys per option, one for each state: TimeLimit, third in the enum, maps to 4 when off
    // and 5 when on. No two pairs share a key.
    const int key = int(option) * 2 + (on ? 1 : 0);
    auto it = made.find(key);
    if (it == made.end()) {
        QIcon icon;
        // Five sizes cover both the menu and the toolbar without scaling one picture to the other.
        for (int size : {16, 20, 24, 32, 40})
            icon.addPixmap(optionPixmap(option, on, size));
        it = made.insert(key, icon);
    }
    // The stored icon is returned by value; later calls for the same key get the same pictures
    // without redrawing.
    return *it;
}

void paintQuizPicture(QPainter &p, const QRectF &area)
{
    // Saved because the clip, pens, brushes and fonts changed below belong to the caller's
    // painter; restore at the end hands it back unchanged.
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // The background circles are centred near the edges and reach outside area; the clip keeps
    // them inside it.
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
    // The shadow is the card shifted 3 right and 4 down, drawn first so the white card covers all
    // of it except those offsets.
    p.setBrush(QColor(0, 0, 0, 40));
    p.drawRoundedRect(card.translated(3, 4), 8, 8);
    p.setBrush(Qt::white);
    p.setPen(QPen(QColor(0xb8, 0xc4, 0xd8), 1));
    p.drawRoundedRect(card, 8, 8);

    // The question: a "?" badge and two lines of text.
    const qreal pad = card.width() * 0.06;
    // Badge and padding follow the area. For a 400 by 200 area, the card is 272 wide and 164 tall
    // from y 18; pad is 16.32 and the badge 32, so its top is 34.32 and its bottom 66.32.
    const qreal badge = h * 0.16;
    const QRectF badgeRect(card.left() + pad, card.top() + pad, badge, badge);
    p.setPen(Qt::NoPen);
    p.setBrush(kNavy);
    p.drawEllipse(badgeRect);
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setBold(true);
    // The glyph is 0.7 of the badge, with a floor of 8 pixels: 22 for a 32-pixel badge.
    f.setPixelSize(qMax(8, int(badge * 0.7)));
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(badgeRect, Qt::AlignCenter, QStringLiteral("?"));
    // The line width grows with the height but never goes under 2 pixels.
    p.setPen(QPen(QColor(0x9a, 0xa8, 0xc0), qMax(2.0, h * 0.025), Qt::SolidLine, Qt::RoundCap));
    const qreal textLeft = badgeRect.right() + pad;
    p.drawLine(QPointF(textLeft, badgeRect.top() + badge * 0.32),
               QPointF(card.right() - pad, badgeRect.top() + badge * 0.32));
    p.drawLine(QPointF(textLeft, badgeRect.top() + badge * 0.72),
               QPointF(card.right() - pad - card.width() * 0.25, badgeRect.top() + badge * 0.72));

    // Four answers A to D; B is the right one.
    const qreal rowTop = badgeRect.bottom() + pad * 0.9;
    // The space left below the badge is split into four rows. In the 400 by 200 example rowTop is
    // 81.008 and the card bottom 182, so rowH is (182 - 9.792 - 81.008) / 4 = 22.8.
    const qreal rowH = (card.bottom() - pad * 0.6 - rowTop) / 4;
    // The letter font follows the row height with a floor of 7 pixels: int(22.8 * 0.42) = 9 in the
    // example.
    f.setPixelSize(qMax(7, int(rowH * 0.42)));
    p.setFont(f);
    for (int i = 0; i < 4; ++i) {
        // Each row is 78 per cent of rowH, leaving the rest as a gap to the next row.
        const QRectF row(card.left() + pad, rowTop + i * rowH, card.width() - 2 * pad, rowH * 0.78);
        const bool right = i == 1;
        p.setPen(QPen(right ? kGreen : QColor(0xc8, 0xd0, 0xde), 1.2));
        p.setBrush(right ? QColor(0xe4, 0xf5, 0xe8) : QColor(0xf4, 0xf6, 0xfa));
        p.drawRoundedRect(row, 5, 5);
        // The letter circle is 70 per cent of the row's height, inset 15 per cent from its top and
        // left.
        const QRectF letter(row.left() + row.height() * 0.15, row.top() + row.height() * 0.15, row.height() * 0.7,
                            row.height() * 0.7);
        p.setPen(Qt::NoPen);
        p.setBrush(right ? kGreen : kNavyLight);
        p.drawEllipse(letter);
        p.setPen(Qt::white);
        // Adding i to 'A' gives the letters A to D.
        p.drawText(letter, Qt::AlignCenter, QString(QChar(u'A' + i)));
        p.setPen(QPen(QColor(0xb0, 0xba, 0xcc), qMax(1.5, rowH * 0.08), Qt::SolidLine, Qt::RoundCap));
        const qreal y = row.center().y();
        // The line stops short of the right edge by 25, 35 and 45 per cent of the row width as i %
        // 3 cycles, so the answers look like texts of different lengths.
        p.drawLine(QPointF(letter.right() + row.height() * 0.35, y),
                   QPointF(row.right() - row.width() * (0.25 + 0.1 * (i % 3)), y));
        // Only row B, the one marked right, gets the tick, placed in a square at the right end of
        // the row.
        if (right)
            drawCheck(p,
                      QRectF(row.right() - row.height() * 1.0, row.top() + row.height() * 0.1, row.height() * 0.8,
                             row.height() * 0.8),
                      kGreen, qMax(2.0, rowH * 0.12));
    }
    p.restore();
}

} // namespace examora::shell::Artwork
