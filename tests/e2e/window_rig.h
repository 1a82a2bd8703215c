#pragma once

#include <QString>
#include <chrono>
#include <vector>

#include "protocol/bytes.h"
#include "sim/virtual_unit.h"
#include "support/unit_probe.h"
#include "support/window_fixture.h"

namespace e2e {

using testsupport::Message;

// The window fixture with the virtual unit on a pseudo-terminal as its COM1 (from "ports.txt"),
// started and chosen, the write-all pauses short.
class WindowRig : public testsupport::WindowFixture {
  public:
    static constexpr std::chrono::milliseconds kSettlePause{100};
    // How late the unit may see a frame on a busy machine; pauses are checked less this.
    static constexpr std::chrono::milliseconds kLineJitter{20};

    // `closeGrace`: how long a close waits for a running exchange before it stops it; `unitBaud`:
    // the only rate the unit hears (0: any).
    explicit WindowRig(std::chrono::milliseconds closeGrace = std::chrono::seconds(3),
                       int unitBaud = 0);
    ~WindowRig() override;

    bool portOpen() { return testsupport::PortOpen(form->unit()); }

    // The frames and blocks the unit has received since the window was loaded.
    std::vector<protocol::Bytes> received() const;
    // Waits until the unit has received at least `count` frames and blocks.
    bool waitForReceived(std::size_t count, int timeoutMs = 2000) const;

    sim::VirtualUnit unit;
};

protocol::Bytes Hex(const char* text);
QString HexOf(const std::vector<protocol::Bytes>& frames);

}  // namespace e2e
