#pragma once

#include <QRgb>
#include <QString>
#include <QStringList>

#include "base/core/MainServices.h"

namespace examora::quiz {

/** The mark an answer button of a multiple-choice question carries. */
enum class ButtonMark
{
    Letter,
    Ok,
    Wrong
};

/** The colours of the marks and the score gauge. */
inline constexpr QRgb MarkOkColour = qRgb(0, 128, 0);
inline constexpr QRgb MarkWrongColour = qRgb(255, 0, 0);
inline constexpr QRgb GaugeGreen = qRgb(0, 128, 0);
inline constexpr QRgb GaugeYellow = qRgb(255, 255, 0);
inline constexpr QRgb GaugeRed = qRgb(255, 0, 0);

/** The captions "OK" and "X" of a marked button. */
QString markCaption(ButtonMark mark);

/**
 * The acceptable answers of a typed question as the learner is shown them: every non-empty answer
 * in double quotes, in the order A, D, C, then `orText` (" or " in English) and B, e.g.
 * "\"A\", \"D\", \"C\" or \"B\"". Answer A always stands, even when empty.
 */
QString solutionText(const QString &a, const QString &b, const QString &c, const QString &d, const QString &orText);

/** The number of times digit occurs in the marker line: the hits one click on that answer scores. */
int hitsFor(const QString &markerLine, QChar digit);

/** A typed answer is accepted when it is not empty and equals one of the answers exactly. */
bool typedAnswerMatches(const QString &typed, const QStringList &answers);

/** The score gauge: solved questions without a mistake in percent (0 before the first). */
struct Gauge
{
    int value = 0;
    QRgb colour = GaugeRed;

    static Gauge of(qint64 answered, qint64 mistakes);
};

/** The sound after a correct answer: "ok" after an earlier mistake, else "fine" below 80, "great" from 80. */
base::AnswerSound soundAfterCorrect(bool wasWrong, int gaugeValue);

/** The score of a finished exercise: (A - F) * 100 div A, 0 when nothing was answered. */
qint64 scoreOf(qint64 answered, qint64 mistakes);

} // namespace examora::quiz
