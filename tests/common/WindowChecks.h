#pragma once

#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QString>
#include <QStringList>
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

/** Saves a picture of the window into EXAMORA_SCREENSHOT_DIR, when that is set, to be looked at. */
inline void saveShot(QWidget *w, const QString &name)
{
    const QString folder = qEnvironmentVariable("EXAMORA_SCREENSHOT_DIR");
    if (!folder.isEmpty())
        w->grab().save(folder + u'/' + name + QStringLiteral(".png"));
}
