#pragma once

#include <cstdint>
#include <string_view>

#include "link/serial_link.h"

namespace device {

// The explanatory text with its row and column; the bytes sent. Nothing happens when the port is
// closed; a write error ends the transfer, the bytes written so far returned (the missing
// acknowledgement of the settings reports it).
protocol::Bytes SendOverlayText(seriallink::SerialLink& port, std::uint8_t row, std::uint8_t column,
                                std::uint8_t address, std::u16string_view text);

}  // namespace device
