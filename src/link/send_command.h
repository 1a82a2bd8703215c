#pragma once

#include <cstdint>

#include "serial_link.h"

namespace seriallink {

// One 5-byte frame in one write; a closed port or a failed write is ignored.
void SendCommand(SerialLink& port, std::uint8_t code, std::uint8_t p1, std::uint8_t p2,
                 std::uint8_t p3);

}  // namespace seriallink
