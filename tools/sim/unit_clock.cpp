/*
 * Turns the last written stamp and the seconds since then into a full clock reading, using
 * calendar arithmetic so that days, months and years carry over.
 */
#include "unit_clock.h"

namespace sim {

namespace {

int FromBcd(std::uint8_t byte) {
    // One decimal digit in each half of the byte: 0x59 gives 5 * 10 + 9 = 59.
    return (byte >> 4) * 10 + (byte & 0x0F);
}

}  // namespace

protocol::ClockReading UnitClock(const protocol::ClockStampBytes& stamp,
                                 std::chrono::seconds sinceStamp) {
    using namespace std::chrono;
    const year_month_day stampDate{year(2000 + FromBcd(stamp[6])),
                                   month(static_cast<unsigned>(FromBcd(stamp[4]))),
                                   day(static_cast<unsigned>(FromBcd(stamp[3])))};
    const seconds stampTime =
        hours(FromBcd(stamp[2])) + minutes(FromBcd(stamp[1])) + seconds(FromBcd(stamp[0]));
    // The sum alone would let 10:75:00 pass as 11:15:00, so minutes and seconds are checked
    // separately.
    const bool valid =
        stampDate.ok() && stampTime < days(1) && FromBcd(stamp[1]) < 60 && FromBcd(stamp[0]) < 60;
    const sys_seconds start = valid ? sys_days(stampDate) + stampTime
                                    : sys_days(year_month_day{year(2000), January, day(1)});
    // 23:59:58 on 31 December plus 5 seconds gives 00:00:03 on 1 January.
    const sys_seconds now = start + sinceStamp;
    const sys_days date = floor<days>(now);
    const year_month_day calendar(date);
    const hh_mm_ss clock(now - date);
    // The weekday comes from the computed date, with Sunday as 0.
    return {static_cast<int>(calendar.year()),
            static_cast<int>(static_cast<unsigned>(calendar.month())),
            static_cast<int>(static_cast<unsigned>(calendar.day())),
            static_cast<int>(clock.hours().count()),
            static_cast<int>(clock.minutes().count()),
            static_cast<int>(clock.seconds().count()),
            static_cast<int>(weekday(date).c_encoding())};
}

}  // namespace sim
