#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "protocol/bytes.h"
#include "protocol/settings.h"

namespace sim {

// How the unit misbehaves, if at all.
struct Fault {
    enum class Mode {
        None,
        Silent,       // answers nothing
        Nak,          // two bytes that are not the acknowledgement
        CorruptCrc,   // settings reply with a wrong CRC
        ExtraByte,    // every reply one byte too long
        Drip,         // every reply byte by byte, `milliseconds` apart
        Delay,        // every reply `milliseconds` late
        Garbage,      // random bytes of random length instead of replies
        Hangup,       // closes the line after the next command
    };
    Mode mode = Mode::None;
    int milliseconds = 0;

    // "silent", "nak", "corrupt-crc", "extra-byte", "drip:MS", "delay:MS", "garbage", "hangup".
    static std::optional<Fault> Parse(const std::string& text);
};

// One received frame or block, for the log and for tests.
struct Received {
    std::chrono::steady_clock::time_point at;
    protocol::Bytes bytes;
};

struct UnitState {
    protocol::SettingsValues settings;
    protocol::ClockStampBytes clock{};
    std::u16string text;  // decoded from the last text transfer
    std::string textHex;  // the text bytes as received, in HexText
    int textRow = 0;
    int textColumn = 0;
    std::int64_t count = 0;
    std::uint32_t alarm = 0;
    int timeRowPreview = -1;  // p1 of the last TimeRowPreview
};

// Turns a stream of bytes from the line into frames and blocks; plain, so it can be fuzzed.
class FrameParser {
public:
    // Feeds bytes; returns the replies to send (each element one reply).
    std::vector<protocol::Bytes> feed(protocol::ByteView bytes, UnitState& state,
                                      std::vector<Received>& log);
    // Drops a partial frame (after a pause on the line).
    void reset();

private:
    protocol::Bytes pending_;
};

// The overlay unit on a pseudo-terminal: the slave end is linked at `linkPath`; a thread answers.
class VirtualUnit {
public:
    struct Options {
        std::string linkPath;
        int countRate = 0;  // pulses per second
        Fault fault;
        std::function<void(const std::string&)> logLine;  // one time-stamped HexText line a frame
    };

    explicit VirtualUnit(Options options);
    ~VirtualUnit();  // stops the thread and removes the link

    bool start(std::string* error = nullptr);
    void stop();

    const std::string& slavePath() const;  // the /dev/pts/N behind the link
    void setFault(Fault fault);
    UnitState state() const;
    void setCount(std::int64_t count);
    void setSettings(const protocol::SettingsValues& values);
    std::vector<Received> received() const;  // every frame and block so far
    void clearReceived();
    // Bytes the unit sends unasked, as a faulty unit or a noisy line would.
    void sendRaw(protocol::ByteView bytes);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace sim
