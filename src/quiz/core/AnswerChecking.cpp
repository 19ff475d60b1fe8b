/*
 * Small rules for checking and scoring answers: the captions of marked buttons, the solution shown
 * for a typed question, hit counts from the marker line, matching of typed answers, and the score
 * gauge with its sound.
 */
#include "AnswerChecking.h"

namespace examora::quiz {

QString markCaption(ButtonMark mark)
{
    switch (mark) {
    case ButtonMark::Ok:
        return QStringLiteral("OK");
    case ButtonMark::Wrong:
        return QStringLiteral("X");
    case ButtonMark::Letter:
        break;
    }
    return {};
}

QString solutionText(const QString &a, const QString &b, const QString &c, const QString &d, const QString &orText)
{
    const QString quote = QStringLiteral("\"");
    const QString separator = QStringLiteral("\", \"");
    // With A and B only, the result is "A" followed by orText and "B", each in quotes.
    QString s = quote + a;
    if (!d.isEmpty())
        s += separator + d;
    if (!c.isEmpty())
        s += separator + c;
    if (!b.isEmpty())
        s += quote + orText + quote + b;
    return s + quote;
}

int hitsFor(const QString &markerLine, QChar digit)
{
    return int(markerLine.count(digit));
}

bool typedAnswerMatches(const QString &typed, const QStringList &answers)
{
    return !typed.isEmpty() && answers.contains(typed);
}

Gauge Gauge::of(qint64 answered, qint64 mistakes)
{
    Gauge g;
    g.value = int(scoreOf(answered, mistakes));
    // A value of 80 or more is green, 50 to 79 yellow, below 50 red.
    g.colour = g.value >= 80 ? GaugeGreen : g.value >= 50 ? GaugeYellow : GaugeRed;
    return g;
}

base::AnswerSound soundAfterCorrect(bool wasWrong, int gaugeValue)
{
    if (wasWrong)
        return base::AnswerSound::Ok;
    return gaugeValue < 80 ? base::AnswerSound::Fine : base::AnswerSound::Great;
}

qint64 scoreOf(qint64 answered, qint64 mistakes)
{
    // An exercise can end with nothing answered (every question removed as empty).
    if (answered == 0)
        return 0;
    // Integer division truncates: 7 answered with 2 mistakes gives 500 / 7 = 71.
    return (answered - mistakes) * 100 / answered;
}

} // namespace examora::quiz
