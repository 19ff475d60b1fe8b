#pragma once

#include <QString>

namespace examora::questionnaire {

/**
 * The marker line of a question: "4" for a typed answer; otherwise multiple choice, each digit "0"
 * to "3" naming a correct answer A to D, in any order (answer mixing reorders them). An empty line
 * is multiple choice without a correct answer.
 */
namespace marker {

inline const QString kTyped = QStringLiteral("4");

constexpr unsigned char ChoiceA = 0x1;
constexpr unsigned char ChoiceB = 0x2;
constexpr unsigned char ChoiceC = 0x4;
constexpr unsigned char ChoiceD = 0x8;

inline bool isTyped(const QString &line)
{
    return line == kTyped;
}

/**
 * The correct choices as a bit set (bit i = answer i, A = 0). Characters other than "0" to "3" are
 * ignored, as the composer's check boxes ignore them; a typed marker has none.
 */
unsigned char correctChoices(const QString &line);

/** True when choice (0 for A to 3 for D) is named by the line. */
bool isCorrect(const QString &line, int choice);

/**
 * A multiple-choice marker line that the composer shows only in part and answer mixing leaves alone:
 * longer than four characters or holding a character other than "0" to "3". Typed and empty lines are
 * valid.
 */
bool isInvalid(const QString &line);

/** The line the composer writes: "4" when typed, else the digits of the set in the order A to D. */
QString build(bool typed, unsigned char choices);

} // namespace marker

} // namespace examora::questionnaire
