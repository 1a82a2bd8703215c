#pragma once

#include <functional>

#include "protocol/bytes.h"

namespace device {

// One thing that happened on a unit's line, for a trace of what was sent and what came back.
struct LineEvent {
    enum class Kind {
        Sent,      // `bytes` went out: a frame, a block or the text transfer
        Received,  // `bytes` came back as the reply
        NoReply,   // the wait of `milliseconds` ended without the reply; `bytes` is what came
        Pause,     // a fixed pause of `milliseconds`
    };
    Kind kind = Kind::Sent;
    protocol::Bytes bytes;
    int milliseconds = 0;
};

// Told on the unit's thread, in the order things happen on the line.
using LineTrace = std::function<void(const LineEvent&)>;

}  // namespace device
