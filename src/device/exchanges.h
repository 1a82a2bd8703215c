#pragma once

#include <chrono>
#include <cstdint>
#include <functional>

#include "link/receive_reply.h"
#include "link/serial_link.h"
#include "outcome.h"
#include "protocol/settings.h"
#include "protocol/settings_model.h"

namespace device {

// What an exchange needs besides the port: the pause (false when the exchange was stopped
// during it) and one reading of the clock.
struct ExchangeContext {
    seriallink::SerialLink& link;
    std::function<bool(std::chrono::milliseconds)> pause;
    std::function<bool()> stopped;
    std::function<protocol::ClockReading()> clock;
    std::chrono::milliseconds settlePause{1000};
    // The window's ways unless the owner asks otherwise: see UnitOptions.
    int replyOverallFactor = 0;
    bool discardOnOpen = false;
};

// Each exchange opens the port when it is closed, runs to its end on the calling thread and
// closes the port; reply lengths and time-outs come from the command table.
Outcome RunWriteAll(ExchangeContext& ctx, const protocol::SettingsModel& model);
Outcome RunReadBack(ExchangeContext& ctx);
Outcome RunReadCount(ExchangeContext& ctx);
Outcome RunPreset(ExchangeContext& ctx, bool negative, std::uint32_t magnitude);
Outcome RunClear(ExchangeContext& ctx);
Outcome RunSetAlarm(ExchangeContext& ctx, std::uint32_t value);
Outcome RunDiagnosticQuery(ExchangeContext& ctx);
Outcome RunDiagnosticDump(ExchangeContext& ctx);

}  // namespace device
