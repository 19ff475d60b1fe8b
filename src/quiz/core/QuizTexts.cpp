#include "QuizTexts.h"

#include <QLocale>
#include <QRegularExpression>

namespace examora::quiz {

QString shortDateLongTime(const QDateTime &when)
{
    const QLocale locale = QLocale::system();
    // Qt's long time format names the time zone ("t"); the system's long time format of the
    // message has none.
    static const QRegularExpression zone(QStringLiteral("\\s*t+\\s*$|^\\s*t+\\s*"));
    QString timeFormat = locale.timeFormat(QLocale::LongFormat);
    if (!timeFormat.contains(u'\''))
        timeFormat.remove(zone);
    return locale.toString(when.date(), QLocale::ShortFormat) + u' ' + locale.toString(when.time(), timeFormat);
}

QString exerciseDate(const QDateTime &when)
{
    return QLocale::system().toString(when, QStringLiteral("ddd dd. MMM yyyy, hh:mm"));
}

} // namespace examora::quiz
