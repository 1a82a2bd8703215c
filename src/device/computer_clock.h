#pragma once

#include <functional>

#include "protocol/settings.h"

namespace device {

// The computer's local date and time, read as numbers in one go.
protocol::ClockReading ComputerClock();

// Where the tool reads the local date and time: the computer's clock, or a fixed one in tests.
using ClockReader = std::function<protocol::ClockReading()>;

}  // namespace device
