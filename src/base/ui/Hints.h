#pragma once

#include <QString>

namespace examora::base {

/** The part of a hint "short|long" before the bar (the whole hint without one): a tooltip, a
 *  dialog's caption, a control's accessible name. */
inline QString shortHint(const QString &hint)
{
    return hint.section(u'|', 0, 0);
}

/**
 * Applies a hint of the form "short|long": the part before the bar becomes the tooltip and the
 * part after it the status-line text; a hint without a bar serves as both. Works for widgets and
 * actions alike.
 */
template <typename Target> void setHint(Target *target, const QString &hint)
{
    const qsizetype bar = hint.indexOf(u'|');
    target->setToolTip(shortHint(hint));
    target->setStatusTip(bar < 0 ? hint : hint.mid(bar + 1));
}

} // namespace examora::base
