#pragma once

#include <cstdint>

#include "bytes.h"

namespace protocol {

// CRC-16/MODBUS (reflected 0xA001, initial 0xFFFF, no final XOR).
std::uint16_t Crc16Modbus(ByteView bytes);

// Checks the CRC that ends a reply, low byte first. The index of the last covered byte is held in
// one unsigned byte, as the unit's tool always did; fewer than 7 bytes fail without computing.
bool CRC16_2(ByteView reply);

}  // namespace protocol
