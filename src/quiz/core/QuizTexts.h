#pragma once

#include <QDateTime>
#include <QString>

#include "base/core/InterfaceTexts.h"

namespace examora::quiz {

/** The interface text entries, by what they are. */
namespace Text = base::Text;

/** The entry now in force. */
inline QString text(int entry)
{
    return base::InterfaceTexts::text(entry);
}

/** A date and time in the system's short date and long time format (without a time zone). */
QString shortDateLongTime(const QDateTime &when);

/** The dates of the repetition dialog: "ddd dd. MMM yyyy, hh:mm" in the system's language. */
QString exerciseDate(const QDateTime &when);

} // namespace examora::quiz
