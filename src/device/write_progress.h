#pragma once

#include <chrono>

namespace device {

// The steps of write-all, in the order they run.
enum class WriteStep {
    SendingText,      // the text prelude, the unit's pause to take it, the text
    Pause,            // the pause before the settings
    SendingSettings,  // the settings prelude and block, with the clock
    AwaitingUnit,     // the unit's acknowledgement
};

// A step as it begins, with the longest the write can still take: the pauses to come and the
// acknowledgement's time-out.
struct WriteProgress {
    WriteStep step = WriteStep::SendingText;
    std::chrono::milliseconds left{0};

    bool operator==(const WriteProgress&) const = default;
};

}  // namespace device
