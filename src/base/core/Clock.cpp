/*
 * Holds one process-wide Clock pointer, initially a static system clock. setInstance swaps it,
 * nullptr restores the default, and instance returns whichever clock is installed.
 */
#include "Clock.h"

namespace examora::base {

namespace {

class SystemClock final : public Clock
{
public:
    QDateTime now() const override { return QDateTime::currentDateTime(); }
};

SystemClock g_system;
Clock *g_clock = &g_system;

} // namespace

Clock &Clock::instance()
{
    return *g_clock;
}

void Clock::setInstance(Clock *c)
{
    g_clock = c ? c : &g_system;
}

} // namespace examora::base
