#pragma once

#include <optional>
#include <string>

#include "protocol/bytes.h"
#include "protocol/settings.h"

namespace device {

// The exchanges a unit performs.
enum class Exchange {
    Open,             // the port opened and left open, for the caller's checks before a write
    WriteAll,         // prelude, pause, text, pause, settings with the clock, acknowledgement
    ReadBack,         // the settings reply with its CRC
    ReadCount,        // the 5-byte count reply
    Preset,           // the count set to a signed value, acknowledged
    Clear,            // the count set to 0, acknowledged
    SetAlarm,         // the alarm frame and block, acknowledged
    DiagnosticQuery,  // a 2-byte reply shown as it came
    DiagnosticDump,   // a 26-byte reply shown as it came
};

enum class Failure {
    None,
    PortNotOpened,     // `portError` holds the error number
    NoReply,           // not exactly the expected bytes within the time-out
    WrongReply,        // a reply of the right length that is not the one expected
    BadCrc,            // a settings reply whose CRC does not match
    Stopped,           // stopped from outside before it ended
    StillTalking,      // the line kept sending past the wait's overall end (command line only)
    ConnectionClosed,  // a serial server closed or reset the connection during the exchange
};

// How much of an exchange's bytes went out before it ended.
enum class Delivered {
    Nothing,     // no frame, or only the text prelude
    TextOnly,    // write-all: the text, not the settings
    Everything,  // every frame and block of the exchange
};

// How one exchange ended, with whatever it brought back.
struct Outcome {
    Exchange exchange = Exchange::Open;
    Failure failure = Failure::None;
    int portError = 0;
    // The wait that failed (or the last one): its length and time-out, for the failure's words.
    int replyBytes = 0;
    int timeoutMs = 0;
    int receivedBytes = 0;  // what came of the failed wait (NoReply: fewer or more than replyBytes)
    protocol::Bytes unexpected;  // the first of those bytes
    bool serverLine = false;     // the line is a port on a serial server
    Delivered delivered = Delivered::Nothing;
    std::optional<protocol::Bytes> reply;              // as received; none after a time-out
    std::optional<protocol::SettingsValues> settings;  // ReadBack; WriteAll: what was accepted
    std::optional<std::string> countText;              // ReadCount: the count as the unit means it

    bool ok() const { return failure == Failure::None; }
};

// Plain English words for a failure, for the command line and logs ("no reply within 550 ms").
std::string FailureText(const Outcome& outcome);

// The stable code for a failure that scripts act on ("no_reply"); empty for a success.
std::string FailureCode(const Outcome& outcome);

}  // namespace device
