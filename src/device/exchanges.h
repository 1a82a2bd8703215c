#pragma once

#include <chrono>
#include <cstdint>
#include <functional>

#include "line_trace.h"
#include "link/line_settings.h"
#include "link/serial_link.h"
#include "outcome.h"
#include "protocol/settings.h"
#include "protocol/settings_model.h"
#include "write_progress.h"

namespace device {

// What an exchange needs besides the port: the line to open, the pause (false when the exchange
// was stopped during it) and one reading of the clock.
struct ExchangeContext {
    seriallink::SerialLink& link;
    seriallink::LineSettings line;
    std::function<bool(std::chrono::milliseconds)> pause;
    std::function<bool()> stopped;
    // True once the owner has ended the reply waits (Unit::endWaits).
    std::function<bool()> waitEnded;
    std::function<protocol::ClockReading()> clock;
    std::chrono::milliseconds settlePause{1000};
    // The window's ways unless the owner asks otherwise: see UnitOptions.
    int replyOverallFactor = 0;
    bool discardOnOpen = false;
    // Told as each step of write-all begins; may be empty.
    std::function<void(const WriteProgress&)> progress;
    // Told of every frame sent, every reply or its absence, and every pause; may be empty.
    LineTrace trace{};
};

// Each exchange opens the port when it is closed and runs to its end on the calling thread; reply
// lengths and time-outs come from the command table. The port is left open, so that the caller
// can close it once it has told the outcome; only the read-back closes it itself, before it hands
// over the settings it read.
Outcome RunOpen(ExchangeContext& ctx);
Outcome RunWriteAll(ExchangeContext& ctx, const protocol::SettingsModel& model);
Outcome RunPreset(ExchangeContext& ctx, bool negative, std::uint32_t magnitude);
Outcome RunClear(ExchangeContext& ctx);
Outcome RunSetAlarm(ExchangeContext& ctx, std::uint32_t value);

// The queries: one command's fixed frame, then its reply (the read-back, the count, the
// diagnostics); each is a row of the query table.
bool IsQuery(Exchange exchange);
Outcome RunQuery(ExchangeContext& ctx, Exchange exchange);

}  // namespace device
