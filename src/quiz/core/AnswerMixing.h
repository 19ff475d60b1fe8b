#pragma once

#include <functional>

#include <QStringList>

namespace examora::quiz {

/** A source of random choices: a number from 0 to n - 1. */
using Draw = std::function<int(int n)>;

/**
 * Mixes the answers of the multiple-choice question whose block starts at line b of lines: one
 * correct answer trades places with one wrong, non-empty answer among A to C, and the marker line
 * is rewritten to follow (its digits then stand in the order of the swap, not ascending).
 *
 * The candidate wrong answer is drawn from A to C (D never is the first candidate); when it is a
 * correct one nothing moves, when it is empty or correct the next lower answer is tried. The correct
 * answer to move is drawn among all but the last one of the marker line. Typed questions and marker
 * lines that are not one to four digits "0" to "3" are left alone.
 *
 * Returns true when two answers were swapped. `draw` defaults to the program's random source.
 */
bool MixAnswers(QStringList &lines, int b, const Draw &draw = {});

} // namespace examora::quiz
