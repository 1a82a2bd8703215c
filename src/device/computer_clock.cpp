/*
 * Breaks the local time into plain numbers, with the weekday running from Sunday 0 to Saturday 6.
 */
#include "computer_clock.h"

#include <QDateTime>

namespace device {

protocol::ClockReading ComputerClock() {
    // Read once: a second reading could fall past midnight and not match the date.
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

}  // namespace device
