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

// How much of a failed wait's bytes is kept, to tell what answered instead of the unit.
constexpr std::size_t kKeptUnexpectedBytes = 80;

struct ReplyWait {
    std::optional<protocol::Bytes> reply;  // as ReceiveReply returns it
    int received = 0;                      // the bytes that had come when the wait ended
    protocol::Bytes came;        // those bytes, when they were no reply (at most kInputLimit)
    protocol::Bytes unexpected;  // the first of them (after a hang-up with none: the first the
                                 // line sent since the open), for the failure's words
    bool stillTalking = false;   // ended by the overall end while bytes kept coming
    bool stopped = false;
    bool hungUp = false;  // ended at once: the other end closed the connection
};
ReplyWait ReceiveReply(SerialLink& port, int count, int timeoutMs, const ReplyGuard& guard);

}  // namespace seriallink
