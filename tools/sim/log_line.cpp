/*
 * Formats one received block as a log line: the moment split into local clock fields and a
 * millisecond remainder, then the bytes as hex text.
 */
#include "log_line.h"

#include <cstdio>
#include <ctime>

#include "protocol/hex_text.h"

namespace sim {

std::string LogLine(std::chrono::system_clock::time_point at, protocol::ByteView bytes) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(at);
    const auto millis =
        std::chrono::duration_cast<std::chrono::milliseconds>(at.time_since_epoch()) % 1000;
    std::tm local{};
    localtime_r(&seconds, &local);
    // "23:59:59.999 " is 13 characters, 14 with the terminator.
    char stamp[16];
    std::snprintf(stamp, sizeof stamp, "%02d:%02d:%02d.%03d ", local.tm_hour, local.tm_min,
                  local.tm_sec, static_cast<int>(millis.count()));
    return stamp + protocol::HexText(bytes);
}

}  // namespace sim
