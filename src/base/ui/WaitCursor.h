#pragma once

#include <QApplication>

namespace examora::base {

/** The hourglass for the time of a database command or a long piece of work, restored on every way out. */
struct WaitCursor
{
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;
};

} // namespace examora::base
