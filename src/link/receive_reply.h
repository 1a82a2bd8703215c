#pragma once

#include <string>

#include "serial_link.h"

namespace seriallink {

// Waits for exactly `count` reply bytes. The time-out restarts at every poll that sees more bytes
// than before; bytes already waiting count. Returns the HexText of the reply, or "" after a
// time-out, when ReplyBuffer holds `count` zero bytes. Either way the threshold becomes 0 and all
// waiting input is discarded. Processes no window events and blocks instead of spinning.
std::string ReceiveReply(SerialLink& port, int count, int timeoutMs);

}  // namespace seriallink
