#include "crc.h"

namespace protocol {

namespace {

std::uint16_t Crc16ModbusUpdate(std::uint16_t crc, std::uint8_t byte) {
    crc ^= byte;
    for (int bit = 0; bit < 8; ++bit) {
        const bool carry = (crc & 1) != 0;
        crc >>= 1;
        if (carry) {
            crc ^= 0xA001;
        }
    }
    return crc;
}

}  // namespace

std::uint16_t Crc16Modbus(ByteView bytes) {
    std::uint16_t crc = 0xFFFF;
    for (std::uint8_t byte : bytes) {
        crc = Crc16ModbusUpdate(crc, byte);
    }
    return crc;
}

bool CRC16_2(ByteView reply) {
    const std::size_t n = reply.size();
    if (n < 3) {
        return false;
    }
    // The last covered index wraps in its one byte; it stays below n - 2, so no byte past the
    // reply is ever read.
    const auto lastCovered = static_cast<std::uint8_t>(n - 3);
    if (lastCovered < 4) {
        return false;
    }
    const std::uint16_t crc = Crc16Modbus(reply.first(std::size_t{lastCovered} + 1));
    return reply[n - 2] == (crc & 0xFF) && reply[n - 1] == (crc >> 8);
}

}  // namespace protocol
