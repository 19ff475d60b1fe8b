#pragma once

#include <optional>

#include <QString>

namespace examora::composer {

/** A question or answer after the HTML switch was pressed, with the caret's place (-1: leave it). */
struct SwitchedHtml
{
    QString text;
    int caret = -1;
};

/**
 * What the HTML switch makes of a question or answer, the switch now down (html) or up: down puts the
 * marker in front of a text without it, with the caret right behind the marker; up takes away a marker
 * in any case of letters. Nothing when the text already agrees with the switch.
 */
std::optional<SwitchedHtml> switchedHtml(const QString &text, bool html);

/**
 * The one line a composer field takes from the zoom window's text: every line break (CR LF, CR, LF,
 * and the editor's paragraph and line separators) becomes one blank.
 */
QString singleLine(const QString &text);

} // namespace examora::composer
