/*
 * Checks that a translated interface text keeps the shape of its English source: both empty or
 * neither, the same placeholders, a '|' hint split in both or neither, an accelerator in both or
 * neither, and the same blanks at either end.
 */
#pragma once

#include <QRegularExpression>
#include <QString>

#include "base/core/InterfaceTexts.h"

namespace translation {

inline bool hasAccelerator(QString text)
{
    // An escaped "&&" is a literal ampersand, so it is removed first: "R&&D" then has no
    // accelerator, while "&File" matches "&.".
    return text.remove(QLatin1String("&&")).contains(QRegularExpression(QStringLiteral("&.")));
}

/** What would break where the program joins, splits or fills a translated text; empty when nothing. */
inline QString shapeProblem(const QString &english, const QString &translated)
{
    if (english.isEmpty() != translated.isEmpty())
        return QStringLiteral("empty");
    if (!examora::base::InterfaceTexts::samePlaceholders(english, translated))
        return QStringLiteral("placeholders");
    if (english.contains(u'|') != translated.contains(u'|'))
        return QStringLiteral("hint split");
    if (hasAccelerator(english) != hasAccelerator(translated))
        return QStringLiteral("accelerator");
    if (english.startsWith(u' ') != translated.startsWith(u' ') || english.endsWith(u' ') != translated.endsWith(u' '))
        return QStringLiteral("blanks at the ends");
    return {};
}

} // namespace translation
