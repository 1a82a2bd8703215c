#pragma once

#include <chrono>

#include "protocol/settings.h"

namespace sim {

// The unit's clock: the stamp of the last settings write, run on by the time since. A stamp that
// is no date (the zeros of a unit never written to) counts from 2000-01-01 00:00:00.
protocol::ClockReading UnitClock(const protocol::ClockStampBytes& stamp,
                                 std::chrono::seconds sinceStamp);

}  // namespace sim
