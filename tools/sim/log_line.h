#pragma once

#include <chrono>
#include <string>

#include "protocol/bytes.h"

namespace sim {

// "HH:MM:SS.mmm HEX": local wall-clock time of reception and the bytes as HexText.
std::string LogLine(std::chrono::system_clock::time_point at, protocol::ByteView bytes);

}  // namespace sim
