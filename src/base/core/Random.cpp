#include "Random.h"

#include <QDateTime>

namespace examora::base {

std::mt19937 &Random::engine()
{
    static std::mt19937 e(static_cast<quint32>(QDateTime::currentMSecsSinceEpoch()));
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
