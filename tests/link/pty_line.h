#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "link/line_settings.h"
#include "link/serial_link.h"
#include "protocol/bytes.h"

// A pseudo-terminal whose master end the test drives directly; the tool's port opens the slave.
class PtyLine {
  public:
    using Clock = std::chrono::steady_clock;

    PtyLine();
    ~PtyLine();
    PtyLine(const PtyLine&) = delete;
    PtyLine& operator=(const PtyLine&) = delete;

    const std::string& slavePath() const { return slavePath_; }

    // Writes now, as the unit would; returns when the bytes are on the line.
    void send(protocol::ByteView bytes);
    void send(std::initializer_list<std::uint8_t> bytes) { send(protocol::Bytes(bytes)); }

    // Each entry is sent `after` the call, from a thread of its own; sentAt() tells when.
    struct Timed {
        std::chrono::milliseconds after;
        protocol::Bytes bytes;
    };
    void sendLater(std::vector<Timed> schedule);
    // Waits for the scheduled sends; the time each entry went out, in schedule order.
    std::vector<Clock::time_point> sentAt();

    // Everything the tool wrote, collected until `quiet` passes without a byte.
    protocol::Bytes receive(std::chrono::milliseconds quiet = std::chrono::milliseconds(100));

    // Hangs up the line, as an unplugged adapter does.
    void hangUp();

  private:
    int master_ = -1;
    std::string slavePath_;
    std::thread sender_;
    std::vector<Clock::time_point> sentAt_;
};

// The slave end of the line at the given speed.
seriallink::LineSettings LineFor(const PtyLine& line, qint32 baudRate = 9600);

// The reply's HexText, "" for none.
std::string Hex(const std::optional<protocol::Bytes>& reply);
