#pragma once

#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QWidget>

#include "base/core/InterfaceTexts.h"

/**
 * Language files made in a test, as the lines InterfaceTexts::applyLanguageLines takes (368 of them,
 * the header first). A window test applies one and looks where each text arrives.
 */
namespace markedtexts {

inline constexpr int FirstEntryLine = 227; ///< entry e stands in line e + 227

/** The built-in English text of a language-file line: a control text or an entry. */
inline QString englishOf(int line)
{
    using examora::base::InterfaceTexts;
    if (line >= FirstEntryLine + 2)
        return InterfaceTexts::english(line - FirstEntryLine);
    return InterfaceTexts::englishLine(line);
}

/** The placeholders of a text, in order, each after a blank: what a marker keeps of it. */
inline QString placeholdersOf(const QString &text)
{
    static const QRegularExpression placeholder(QStringLiteral("%(?:\\.\\*s|\\d*d|s)"));
    QString found;
    for (auto it = placeholder.globalMatch(text); it.hasNext();)
        found += u' ' + it.next().captured();
    return found;
}

/**
 * The marker text of a line: "L<line>mk", or "L<line>s|L<line>l" where the English text is a hint
 * of a short and a long part; the English placeholders follow, so the line is taken.
 */
inline QString marker(int line)
{
    const QString english = englishOf(line);
    const QString number = QString::number(line);
    const QString own = english.contains(u'|') ? u'L' + number + QStringLiteral("s|L") + number + u'l'
                                               : u'L' + number + QStringLiteral("mk");
    return own + placeholdersOf(english);
}
inline QString entryMarker(int entry)
{
    return marker(entry + FirstEntryLine);
}
/** What a hint's marker shows as the tooltip and as the status-line text. */
inline QString shortPart(const QString &hint)
{
    return hint.section(u'|', 0, 0);
}
inline QString longPart(const QString &hint)
{
    return hint.contains(u'|') ? hint.section(u'|', 1) : hint;
}

inline QStringList withHeader(QStringList lines)
{
    lines[0] = QStringLiteral("** Language file Version 1.8 for Examora **");
    lines[17] = QStringLiteral("-->"); // left to right
    return lines;
}

/** Every line holds its own marker. */
inline QStringList markerLines()
{
    QStringList lines;
    for (int line = 0; line < examora::base::InterfaceTexts::LanguageFileLines; ++line)
        lines << marker(line);
    return withHeader(lines);
}

/**
 * Every line holds its English text made about 70 % longer, in capitals (wider than most letters),
 * as German and French texts are longer: each part of a hint grows, accelerators and placeholders
 * stay once. A text with a line break is one line, as a language file can hold it.
 */
inline QStringList longLines()
{
    QStringList lines;
    for (int line = 0; line < examora::base::InterfaceTexts::LanguageFileLines; ++line) {
        QStringList parts = englishOf(line).replace(QLatin1String("\r\n"), QLatin1String(" ")).split(u'|');
        for (QString &part : parts) {
            QString more = part.left(part.size() * 7 / 10).remove(u'&').toUpper();
            more.remove(QRegularExpression(QStringLiteral("%(?:\\.\\*S|\\d*D|S)")));
            if (!more.trimmed().isEmpty())
                part += u' ' + more.trimmed();
        }
        lines << parts.join(u'|');
    }
    return withHeader(lines);
}

/** Every line a marker with placeholders of its own that the English text does not have. */
inline QStringList wrongPlaceholderLines()
{
    QStringList lines = markerLines();
    for (int line = 1; line < lines.size(); ++line)
        lines[line] = QStringLiteral("L%1wp %d %s %d %s %s").arg(line);
    return withHeader(lines);
}

/**
 * The visible named controls under root that stick out of their parent: a longer caption must not
 * push a label past the window's edge, where it is cut off without being too small itself.
 */
inline QStringList controlsOutside(QWidget *root)
{
    QStringList outside;
    for (QWidget *w : root->findChildren<QWidget *>()) {
        if (!w->isVisibleTo(root) || w->objectName().isEmpty() || w->objectName().startsWith(QLatin1String("qt_")) ||
            w->isWindow() || !w->parentWidget())
            continue;
        if (!w->parentWidget()->rect().contains(w->geometry()))
            outside << w->objectName();
    }
    return outside;
}

} // namespace markedtexts
