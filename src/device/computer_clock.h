#pragma once

#include "protocol/settings.h"

namespace device {

// The computer's local date and time, read as numbers in one go.
protocol::ClockReading ComputerClock();

}  // namespace device
