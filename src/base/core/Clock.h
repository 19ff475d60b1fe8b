#pragma once

#include <QDateTime>

namespace examora::base {

/** The time of day as the program sees it; tests install a FixedClock. */
class Clock
{
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;

    /** The process-wide clock (the system clock until another is installed). */
    static Clock &instance();
    /** Installs c (not owned); nullptr restores the system clock. */
    static void setInstance(Clock *c);
};

class FixedClock : public Clock
{
public:
    explicit FixedClock(const QDateTime &t) : m_now(t) {}
    QDateTime now() const override { return m_now; }
    void set(const QDateTime &t) { m_now = t; }
    void advance(qint64 seconds) { m_now = m_now.addSecs(seconds); }

private:
    QDateTime m_now;
};

} // namespace examora::base
