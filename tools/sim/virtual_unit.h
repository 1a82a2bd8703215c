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
#include "protocol/command.h"
#include "protocol/settings.h"

namespace sim {

// How the unit misbehaves, if at all.
struct Fault {
    enum class Mode {
        None,
        Silent,      // answers nothing
        Nak,         // two bytes that are not the acknowledgement
        CorruptCrc,  // settings reply with a wrong CRC
        ExtraByte,   // every reply one byte too long
        Drip,        // every reply byte by byte, `milliseconds` apart
        Delay,       // every reply `milliseconds` late
        Garbage,     // random bytes of random length instead of replies
        Hangup,      // closes the line after the next command
    };
    Mode mode = Mode::None;
    int milliseconds = 0;

    // "none", "silent", "nak", "corrupt-crc", "extra-byte", "drip:MS", "delay:MS", "garbage",
    // "hangup". A hang-up is one-shot: the unit closes its pseudo-terminal after the next command,
    // opens a fresh one at the same link and goes on without a fault.
    static std::optional<Fault> Parse(const std::string& text);
};

// What a unit holds before anything was written to it.
protocol::SettingsValues FactorySettings();

// The frames a unit keeps for received(): a long run must not grow the unit without end; the log
// (--log) has them all.
constexpr std::size_t kKeptFrames = 4096;

// One received frame or block, for the log and for tests.
struct Received {
    std::chrono::steady_clock::time_point at;
    protocol::Bytes bytes;
    int lineBaud = 0;  // the rate a client had set on the line when it came (0: none known)
};

struct UnitState {
    protocol::SettingsValues settings = FactorySettings();
    protocol::ClockStampBytes clock{};
    std::chrono::steady_clock::time_point clockSetAt{};  // when the last write set the clock
    // Decoded from the last text transfer: the reverse of the tool's encoding, so a line break
    // comes back as "\r\n", A1A1 as a space and a full-width printable (A3A1..A3FE) as its ASCII
    // form.
    std::u16string text;
    std::string textHex;  // the text bytes as received, in HexText
    int textRow = 0;
    int textColumn = 0;
    std::int64_t count = 0;
    std::uint32_t alarm = 0;
    int timeRowPreview = -1;  // p1 of the last TimeRowPreview; -1 again after a settings write
    int textPreludes = 0;     // how many TextPrelude frames came
};

// One command recognised on the line and what the unit answers to it (empty: nothing).
struct Reply {
    protocol::Command command;
    protocol::Bytes bytes;
};

// Turns a stream of bytes from the line into frames and blocks; plain, so it can be fuzzed.
class FrameParser {
  public:
    // Feeds bytes; returns one element for each command completed by them, in order. Bytes that
    // cannot start a frame are skipped one at a time; a partial frame waits for more.
    std::vector<Reply> feed(protocol::ByteView bytes, UnitState& state, std::vector<Received>& log);
    // Drops a partial frame (after a pause on the line).
    void reset();
    bool hasPartialFrame() const { return !pending_.empty(); }

  private:
    protocol::Bytes pending_;
};

// The overlay unit on a pseudo-terminal: the slave end is linked at `linkPath`; a thread answers.
class VirtualUnit {
  public:
    struct Options {
        std::string linkPath;
        int countRate = 0;  // pulses per second (negative: counts down)
        Fault fault;
        // The rate the unit's line runs at: while a client sets the line to another rate, what
        // it sends is noise to the unit, which answers nothing. 0: any rate.
        int baud = 0;
        // One line "HH:MM:SS.mmm HEX" for every frame and every block, called on the unit's thread.
        std::function<void(const std::string&)> logLine;
        // A partial frame is dropped after this long without a byte.
        std::chrono::milliseconds partialFrameTimeout{500};
        // The circumference of the unit's own measuring wheel in mm, which a roll turns; 0: the
        // one in its settings.
        double wheelMm = 0;
        // Rolled once, just after the unit has answered its first count read (0: never), so that
        // a calibration has its distance between its two readings without anyone at the wheel.
        double rollAfterFirstCountMm = 0;
    };

    explicit VirtualUnit(Options options);
    ~VirtualUnit();  // stops the thread and removes the link

    // Opens the pseudo-terminal, links it and starts answering; false with a reason on failure.
    // A unit can be started again after stop().
    bool start(std::string* error = nullptr);
    void stop();

    std::string slavePath() const;  // the /dev/pts/N behind the link (changes after a hang-up)
    int lineBaud() const;           // the rate a client set on the line (0: none known)
    void setFault(Fault fault);
    UnitState state() const;
    void setCount(std::int64_t count);
    // The wheel rolled over `distanceMm` (negative: backwards): the count moves by the pulses its
    // turns give, whole pulses, at the settings' pulses per revolution. One-direction counting
    // ignores a roll backwards.
    void roll(double distanceMm);
    void setWheel(double mm);  // as Options::wheelMm
    void setSettings(const protocol::SettingsValues& values);
    std::vector<Received> received() const;  // the newest kKeptFrames frames and blocks
    // True while the unit is answering a command it heard: a slow or late reply is still coming.
    bool answering() const;
    void clearReceived();
    // Bytes the unit sends unasked, as a faulty unit or a noisy line would. As on a real port,
    // bytes sent while no client has the line open are lost, and so are bytes that a client
    // left unread when it closed the line.
    void sendRaw(protocol::ByteView bytes);

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace sim
