/*
 * Answers the window's clock requests with a fresh device::ComputerClock reading.
 */
#include "system_clock.h"

#include "device/computer_clock.h"

namespace ui {

protocol::ClockReading SystemClock::now() {
    return device::ComputerClock();
}

}  // namespace ui
