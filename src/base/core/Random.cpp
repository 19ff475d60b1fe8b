#include "Random.h"

#include <QCoreApplication>
#include <QDateTime>

namespace examora::base {

std::mt19937 &Random::engine()
{
    // The process id goes in too: programs started in the same millisecond (several learners'
    // workstations, or tests) must not wait out a busy database in step.
    static std::mt19937 e(static_cast<quint32>(QDateTime::currentMSecsSinceEpoch()) ^
                          (static_cast<quint32>(QCoreApplication::applicationPid()) * 2654435761u));
    return e;
}

int Random::bounded(int n)
{
    if (n <= 1)
        return 0;
    return std::uniform_int_distribution<int>(0, n - 1)(engine());
}

void Random::seed(quint32 s)
{
    engine().seed(s);
}

} // namespace examora::base
