#pragma once

#include <functional>
#include <optional>

#include "serial_link.h"

namespace seriallink {

// Waits for exactly `count` reply bytes. The time-out restarts at every poll that sees more bytes
// than before; bytes already waiting count. Returns the reply, or nothing after a time-out. Either
// way arrivals are no longer drained (see SerialLink) and all waiting input is discarded. Blocks
// instead of spinning, and processes no events of its thread meanwhile.
std::optional<protocol::Bytes> ReceiveReply(SerialLink& port, int count, int timeoutMs);

// What the command line adds to the wait: an end however long the line keeps talking, and a stop
// from outside, each seen within kStopCheckMs.
struct ReplyGuard {
    // The whole wait ends after this many times the time-out plus the reply's time on the line at
    // the port's baud; 0: never (the window's wait).
    int overallFactor = 0;
    std::function<bool()> stopped{};
};
constexpr int kStopCheckMs = 50;

struct ReplyWait {
    std::optional<protocol::Bytes> reply;  // as ReceiveReply returns it
    int received = 0;                      // the bytes that had come when the wait ended
    bool stillTalking = false;             // ended by the overall end while bytes kept coming
    bool stopped = false;
};
ReplyWait ReceiveReply(SerialLink& port, int count, int timeoutMs, const ReplyGuard& guard);

}  // namespace seriallink
