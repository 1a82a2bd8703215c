#include "system_clock.h"

#include <QDateTime>

namespace ui {

protocol::ClockReading SystemClock::now() {
    const QDateTime now = QDateTime::currentDateTime();
    const QDate date = now.date();
    const QTime time = now.time();
    return protocol::ClockReading{
        .year = date.year(),
        .month = date.month(),
        .day = date.day(),
        .hour = time.hour(),
        .minute = time.minute(),
        .second = time.second(),
        .weekday = date.dayOfWeek() % 7,  // Qt counts Monday 1 .. Sunday 7
    };
}

}  // namespace ui
