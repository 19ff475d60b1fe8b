/*
 * Swaps one correct answer of a multiple-choice block with a wrong one and rewrites the marker
 * line to match. The answers sit at b + 1 to b + 4, the marker at b + 5, and marker digit d stands
 * for line b + 1 + d.
 */
#include "AnswerMixing.h"

#include <algorithm>

#include <QList>

#include "base/core/Random.h"
#include "questionnaire/core/MarkerLine.h"

namespace examora::quiz {

bool MixAnswers(QStringList &lines, int b, const Draw &draw)
{
    const Draw random = draw ? draw : Draw(&base::Random::bounded);
    const QString marker = lines.value(b + 5);
    if (questionnaire::marker::isTyped(marker))
        return false;
    if (marker.isEmpty() || marker.size() > 4)
        return false;
    QList<int> correct;
    for (const QChar c : marker) {
        if (c < u'0' || c > u'3')
            return false;
        correct.append(c.unicode() - u'0');
    }

    // A drawn correct answer ends the call without a swap. Otherwise the search steps down past
    // empty or correct answers: drawing 2 with C empty tries B next.
    int n = random(3);
    if (correct.contains(n))
        return false;
    while (n >= 0 && (lines.value(b + 1 + n).isEmpty() || correct.contains(n)))
        --n;
    if (n < 0)
        return false;

    // With several correct answers the last one of the marker line stays where it is.
    const int count = int(correct.size());
    // random(count - 1) never picks the last index, so the last marker digit keeps its place.
    const int c = count >= 2 ? random(count - 1) : 0;
    const int from = b + 1 + correct[c];
    const int to = b + 1 + n;
    // Empty lines are appended until the swap and the marker write stay within the list.
    while (lines.size() <= std::max({from, to, b + 5}))
        lines.append(QString());
    lines.swapItemsAt(from, to);
    correct[c] = n;
    QString rewritten;
    for (const int digit : correct)
        rewritten += QChar(u'0' + digit);
    lines[b + 5] = rewritten;
    return true;
}

} // namespace examora::quiz
