#pragma once

#include <random>

#include <QtGlobal>

namespace examora::base {

/**
 * The program's source of random choices. Seeded from the clock by default; `seed` makes a run
 * repeatable (tests, `--seed`).
 */
class Random
{
public:
    /** A number from 0 to n - 1 (0 when n <= 0). */
    static int bounded(int n);
    static void seed(quint32 s);

private:
    static std::mt19937 &engine();
};

} // namespace examora::base
