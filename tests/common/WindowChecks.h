#pragma once

#include <cmath>

#include <QAccessible>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHash>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QWidget>

/**
 * What a user would see as wrong in a window: a named label or push button too small for its text,
 * and named visible siblings that cover each other. A group box drawn around siblings is a frame,
 * not a cover.
 */
inline QStringList layoutProblems(QWidget *root)
{
    QStringList problems;
    const QList<QWidget *> all = root->findChildren<QWidget *>();
    auto counts = [root](const QWidget *w) {
        return w->isVisibleTo(root) && !w->objectName().isEmpty() && !w->objectName().startsWith(QLatin1String("qt_"));
    };
    for (QWidget *w : all) {
        if (!counts(w))
            continue;
        if (qobject_cast<QLabel *>(w) || qobject_cast<QPushButton *>(w)) {
            QSize hint = w->sizeHint();
            // A wrapping label needs the height of its lines at the width it has, not at its hint's width.
            if (auto *l = qobject_cast<QLabel *>(w); l && l->wordWrap())
                hint = QSize(qMin(hint.width(), w->width()), l->heightForWidth(w->width()));
            // A push button's hint holds the style's minimum width; what matters is its caption.
            if (auto *b = qobject_cast<QPushButton *>(w)) {
                const QFontMetrics metrics(b->font());
                const int icon = b->icon().isNull() ? 0 : b->iconSize().width() + 4;
                hint = QSize(metrics.horizontalAdvance(QString(b->text()).remove(u'&')) + icon + 8, metrics.height());
            }
            if (hint.width() > w->width() || hint.height() > w->height() + 2)
                problems << QStringLiteral("%1 clipped: needs %2x%3, has %4x%5")
                                .arg(w->objectName())
                                .arg(hint.width())
                                .arg(hint.height())
                                .arg(w->width())
                                .arg(w->height());
        }
        for (QWidget *other : all) {
            if (other <= w || other->parentWidget() != w->parentWidget() || !counts(other))
                continue;
            const bool framed = (qobject_cast<QGroupBox *>(w) && w->geometry().contains(other->geometry())) ||
                                (qobject_cast<QGroupBox *>(other) && other->geometry().contains(w->geometry()));
            if (!framed && w->geometry().intersects(other->geometry()))
                problems << QStringLiteral("%1 overlaps %2").arg(w->objectName(), other->objectName());
        }
    }
    return problems;
}

/**
 * Looks at the window as a person would: the test fails when the window draws nothing or when its named
 * controls are clipped or cover each other. The picture is also saved into EXAMORA_SCREENSHOT_DIR,
 * when that is set, to be looked at.
 */
inline void saveShot(QWidget *w, const QString &name);

/**
 * How many pixels of area (the whole image when empty) differ clearly from the area's most common
 * colour: the ink a person sees. A view that holds text but draws blank glyphs counts none.
 */
/** The most common colour of area in img: what a control's ink stands on. */
inline QRgb backgroundOf(const QImage &img, const QRect &area)
{
    QHash<QRgb, int> counts;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            ++counts[img.pixel(x, y)];
    QRgb background = 0;
    int most = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > most) {
            most = it.value();
            background = it.key();
        }
    return background;
}

inline int inkPixels(const QImage &image, QRect area = {})
{
    const QImage img = image.convertToFormat(QImage::Format_RGB32);
    area = area.isNull() ? img.rect() : area.intersected(img.rect());
    const QRgb background = backgroundOf(img, area);
    int ink = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (qAbs(qGray(img.pixel(x, y)) - qGray(background)) > 60)
                ++ink;
    return ink;
}

/** The bounds of the ink in area of image: pixels clearly apart from the area's most common colour. */
inline QRect inkBounds(const QImage &image, const QRect &area)
{
    const QImage img = image.convertToFormat(QImage::Format_RGB32);
    const QRgb background = backgroundOf(img, area);
    QRect ink;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (qAbs(qGray(img.pixel(x, y)) - qGray(background)) > 60)
                ink |= QRect(x, y, 1, 1);
    return ink;
}

/** The contrast ratio of two colours as the accessibility guidelines define it (1 to 21). */
inline double contrastRatio(QRgb a, QRgb b)
{
    const auto luminance = [](QRgb c) {
        const auto linear = [](int v) {
            const double s = v / 255.0;
            return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * linear(qRed(c)) + 0.7152 * linear(qGreen(c)) + 0.0722 * linear(qBlue(c));
    };
    const double la = luminance(a);
    const double lb = luminance(b);
    return (qMax(la, lb) + 0.05) / (qMin(la, lb) + 0.05);
}

/** The ink drawn by w as it stands now. */
inline int inkPixels(QWidget *w)
{
    return inkPixels(w->grab().toImage());
}

/**
 * The visible controls under root that take the keyboard focus but give a screen reader no name to
 * announce (neither a caption, a buddy label nor an accessible name), by object name or class.
 */
inline QStringList controlsWithoutName(QWidget *root)
{
    QStringList unnamed;
    for (QWidget *w : root->findChildren<QWidget *>()) {
        if (!w->isVisibleTo(root) || w->focusPolicy() == Qt::NoFocus || !w->isEnabled())
            continue;
        // Parts of a composite control (the line edit inside a spin box, a scroll area's viewport)
        // are announced through their owner.
        if (w->objectName().startsWith(QLatin1String("qt_")) || w->focusProxy())
            continue;
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(w);
        const QString name = iface ? iface->text(QAccessible::Name).trimmed() : QString();
        if (name.isEmpty())
            unnamed << (w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className())
                                                  : w->objectName());
    }
    return unnamed;
}

inline void saveShot(QWidget *w, const QString &name)
{
    const QImage picture = w->grab().toImage();
    const QString folder = qEnvironmentVariable("EXAMORA_SCREENSHOT_DIR");
    if (!folder.isEmpty())
        picture.save(folder + u'/' + name + QStringLiteral(".png"));
    QVERIFY2(inkPixels(picture) > 0, qPrintable(name + QStringLiteral(": the window draws nothing")));
    const QStringList problems = layoutProblems(w);
    QVERIFY2(problems.isEmpty(), qPrintable(name + QStringLiteral(": ") + problems.join(QStringLiteral("; "))));
}
