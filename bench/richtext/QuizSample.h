#pragma once

// The 2,000-question questionnaire the formatter and preview benchmarks share.

#include <QString>
#include <QStringList>

#include "questionnaire/core/Questionnaire.h"

namespace examora::bench {

inline constexpr int Questions = 2000;
inline const QString QuizPath = QStringLiteral("/bench/Questions.qze");

/**
 * Mixed as teachers write them: mostly multiple choice (some with C and D, some with two correct
 * answers), every fourth typed with two spellings, every third with a hint, every fifth with an answer
 * text, every tenth HTML with emphasis and a character reference.
 */
inline QStringList questionnaireLines()
{
    QStringList lines{examora::questionnaire::kHeader20, QStringLiteral("The solar system"), QStringLiteral("Ms Vega"),
                      QStringLiteral("MS Sans Serif")};
    for (int k = 1; k <= Questions; ++k) {
        const QString n = QString::number(k);
        if (k % 10 == 0)
            lines << QStringLiteral("<!--html-->Which <b>planet</b> is number %1 in the list &#960;?").arg(n);
        else
            lines << QStringLiteral("Question %1: which of these planets has the longest day of the year, measured "
                                    "in Earth hours?")
                         .arg(n);
        const bool typed = k % 4 == 0;
        lines << QStringLiteral("Mercury ") + n << QStringLiteral("Venus ") + n
              << (typed || k % 3 ? QStringLiteral("Mars ") + n : QString())
              << (k % 3 ? QStringLiteral("Jupiter ") + n : QString());
        lines << (typed ? QStringLiteral("4") : k % 2 ? QStringLiteral("1") : QStringLiteral("02"));
        lines << QString() << (k % 5 == 0 ? QStringLiteral("Venus turns very slowly.") : QString())
              << (k % 3 == 0 ? QStringLiteral("Think of the slowest turn") : QString()) << QString();
    }
    return lines;
}

} // namespace examora::bench
