#pragma once

#include <optional>

#include "serial_link.h"

namespace seriallink {

// Waits for exactly `count` reply bytes. The time-out restarts at every poll that sees more bytes
// than before; bytes already waiting count. Returns the reply, or nothing after a time-out, when
// ReplyBuffer holds `count` zero bytes. Either way the threshold becomes 0 and all
// waiting input is discarded. Processes no window events and blocks instead of spinning.
std::optional<protocol::Bytes> ReceiveReply(SerialLink& port, int count, int timeoutMs);

}  // namespace seriallink
