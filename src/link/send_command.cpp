#include "send_command.h"

#include <array>

namespace seriallink {

void SendCommand(SerialLink& port, std::uint8_t code, std::uint8_t p1, std::uint8_t p2,
                 std::uint8_t p3) {
    const std::array<std::uint8_t, 5> frame{0x55, code, p1, p2, p3};
    // A closed port or a failed write is not reported: the caller's reply wait times out.
    port.write(frame);
}

}  // namespace seriallink
