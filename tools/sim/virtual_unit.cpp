/*
 * Plays a device at the far end of a pseudo-terminal: one thread polls the master, feeds what it
 * reads to the parser and writes the replies as the current fault shapes them. start() opens the
 * terminal, places the link and launches run(); stop() clears `running`, wakes the thread through
 * a self-pipe and joins it before taking the terminal down. Other threads reach the state, the
 * fault, the kept frames and the queued bytes under Impl::mutex. Time-driven counting has no
 * timer: advanceCount adds the pulses due whenever the count is about to be used or changed.
 */
#include "virtual_unit.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <deque>
#include <random>
#include <thread>
#include <utility>

#include "log_line.h"
#include "protocol/settings_fields.h"
#include "pseudo_terminal.h"

namespace sim {

using protocol::Bytes;
using protocol::ByteView;
using Clock = std::chrono::steady_clock;

namespace {

constexpr std::size_t kReadChunk = 4096;
constexpr int kWriteStallMs = 1000;  // a client that reads nothing for this long loses the reply
constexpr std::size_t kGarbageMaxBytes = 40;

// Rounds up, so 0.4 ms left gives 1. Rounding down would give 0 too early: pause() would end
// before its time and run() would poll in a busy loop. A deadline already past gives 0, never a
// negative number, which poll would take as no limit.
int MillisecondsUntil(Clock::time_point deadline) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
    return std::max<int>(0, static_cast<int>(left.count()));
}

}  // namespace

// Holds what the thread and the public methods share. The mutex is not recursive, so a method that
// locks it must not be called with it held. It is released before a write to the terminal, a pause
// or a call of logLine, so a slow client does not block the other threads.
struct VirtualUnit::Impl {
    // `fault` is initialised from the member `options`, which is declared first and thus already
    // built; the parameter has been moved from by then.
    explicit Impl(Options o) : options(std::move(o)), fault(options.fault) {}

    Options options;  // its wheel and the roll after the first count change under `mutex`

    mutable std::mutex mutex;  // guards everything down to `slave`
    UnitState state;
    std::deque<Received> received;  // the newest kKeptFrames
    Fault fault;
    // From the command that completes a frame until its answer is written or given up.
    bool answering = false;
    Bytes unasked;  // queued by sendRaw for the thread to write
    std::string slave;
    Clock::time_point countBase;  // pulses before this moment are already in the count

    // Owned by the thread while it runs.
    PseudoTerminal terminal;
    FrameParser parser;
    std::mt19937 random{std::random_device{}()};

    // The self-pipe that interrupts the thread's waits. Set and reset under `mutex`, which sendRaw
    // holds when it writes to it; the thread reads it without, only while it runs.
    int wake[2] = {-1, -1};
    // Atomic because stop() clears it while the thread's loops test it without the mutex.
    std::atomic<bool> running{false};
    std::thread thread;

    // Needs the mutex held, like roll().
    void advanceCount(Clock::time_point now);
    void roll(double distanceMm);  // under `mutex`
    void run();
    void receive(ByteView bytes);
    void answer(const Reply& reply, const Fault& fault);
    Bytes garbageInsteadOf(const Bytes& reply);
    bool writeAll(ByteView bytes);
    bool pause(int milliseconds);
    void drainWake();
    void writeUnasked();
    void hangUp();
};

void VirtualUnit::Impl::advanceCount(Clock::time_point now) {
    if (options.countRate == 0) {
        countBase = now;
        return;
    }
    const double rate = std::abs(static_cast<double>(options.countRate));
    const double seconds = std::chrono::duration<double>(now - countBase).count();
    // Counts whole pulses only. The rate's sign is left out here, so that floor rounds towards
    // zero in both directions.
    const auto pulses = static_cast<std::int64_t>(std::floor(seconds * rate));
    if (pulses <= 0) {
        return;
    }
    state.count += options.countRate > 0 ? pulses : -pulses;
    // The base moves by the time of the counted pulses, not to `now`, so that fractions are not
    // lost. At 3 pulses a second, 0.5 s gives floor(1.5) = 1; the base moves 0.333 s and the other
    // 0.167 s counts next time.
    countBase += std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double>(static_cast<double>(pulses) / rate));
}

void VirtualUnit::Impl::roll(double distanceMm) {
    // In the 10 km range the setting is in centimetres.
    const int mmPerUnit =
        state.settings.range == protocol::ChoicePosition("range", "10km") ? 10 : 1;
    // A positive wheelMm overrides the circumference in the settings, so the wheel can differ from
    // what the unit is told. A setting of 20 means 200 mm in the 10 km range and 20 mm in the
    // others.
    const double wheel =
        options.wheelMm > 0 ? options.wheelMm : state.settings.circumference * mmPerUnit;
    // A zero circumference would otherwise be divided by.
    if (wheel <= 0) {
        return;
    }
    // With a 200 mm wheel and 500 pulses a turn, 1000 mm gives 1000 * 500 / 200 = 2500 pulses.
    const std::int64_t pulses = std::llround(distanceMm * state.settings.pulses / wheel);
    // Rolling back takes nothing off the count when the unit counts forward only.
    if (pulses < 0 && state.settings.direction == protocol::ChoicePosition("counting", "forward")) {
        return;
    }
    advanceCount(Clock::now());
    state.count += pulses;
}

void VirtualUnit::Impl::drainWake() {
    char sink[64];
    // The pipe is non-blocking, so the read fails once it is empty and the loop ends. Several
    // wake-ups merge into one.
    while (read(wake[0], sink, sizeof sink) > 0) {
    }
}

// Returns false when the unit is being stopped. Any other wake-up only ends the current poll; the
// time left is worked out again and the wait goes on.
bool VirtualUnit::Impl::pause(int milliseconds) {
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(milliseconds);
    while (running) {
        const int left = MillisecondsUntil(deadline);
        if (left == 0) {
            return true;
        }
        pollfd waker{wake[0], POLLIN, 0};
        poll(&waker, 1, left);
        drainWake();
    }
    return false;
}

// False means that the line is down, failed or stalled; bytes lost because no client is there
// count as written.
bool VirtualUnit::Impl::writeAll(ByteView bytes) {
    if (terminal.master() < 0) {
        return false;
    }
    // A client may have come or gone since run() last polled, so the count is brought up to date
    // before it decides.
    terminal.takeOpenNotices();
    if (!terminal.clientPresent()) {
        return true;  // lost, as on a port that nobody has open
    }
    while (!bytes.empty() && terminal.master() >= 0) {
        const ssize_t written = write(terminal.master(), bytes.data(), bytes.size());
        if (written > 0) {
            bytes = bytes.subspan(static_cast<std::size_t>(written));
            continue;
        }
        if (written < 0 && errno != EAGAIN && errno != EINTR) {
            return false;
        }
        pollfd out{terminal.master(), POLLOUT, 0};
        // Only a timeout gives up; an interrupted poll leads to another write.
        if (poll(&out, 1, kWriteStallMs) == 0) {
            return false;
        }
    }
    return bytes.empty();
}

void VirtualUnit::Impl::writeUnasked() {
    Bytes bytes;
    {
        std::lock_guard lock(mutex);
        // Taken out under the lock and written without it, so sendRaw never waits for a slow
        // client.
        bytes.swap(unasked);
    }
    writeAll(bytes);
}

Bytes VirtualUnit::Impl::garbageInsteadOf(const Bytes& reply) {
    std::uniform_int_distribution<std::size_t> length(1, kGarbageMaxBytes);
    std::uniform_int_distribution<int> value(0, 255);
    Bytes garbage;
    // Drawn again if it happens to equal the true reply, which would be no fault at all.
    do {
        garbage.resize(length(random));
        for (std::uint8_t& byte : garbage) {
            byte = static_cast<std::uint8_t>(value(random));
        }
    } while (garbage == reply);
    return garbage;
}

void VirtualUnit::Impl::hangUp() {
    // Kept because open() overwrites the path: LinkTo knows the link as this unit's own by the old
    // target, and so does Unlink if reopening fails.
    const std::string old = terminal.slavePath();
    terminal.close();
    // Half a frame from the old line must not be joined to bytes from the new one.
    parser.reset();
    std::string error;
    const bool reopened =
        terminal.open(&error) && LinkTo(options.linkPath, terminal.slavePath(), old, &error);
    std::lock_guard lock(mutex);
    // Clearing the fault makes the hang-up happen once; commands on the new line are answered
    // normally.
    fault = Fault{};
    if (reopened) {
        slave = terminal.slavePath();
    } else {
        std::fprintf(stderr, "tn26-sim: after the hang-up the line stays down: %s\n",
                     error.c_str());
        // With the master at -1, run() polls only the wake pipe from here on.
        terminal.close();
        Unlink(options.linkPath, old);
        slave.clear();
    }
}

void VirtualUnit::Impl::answer(const Reply& reply, const Fault& current) {
    if (reply.bytes.empty() || current.mode == Fault::Mode::Silent) {
        return;
    }
    Bytes out = reply.bytes;
    switch (current.mode) {
        case Fault::Mode::Nak:
            // This form of std::equal compares the lengths as well, so only a complete
            // acknowledgement becomes a refusal. Other replies pass unchanged.
            if (std::equal(out.begin(), out.end(), protocol::kAcknowledgementBytes.begin(),
                           protocol::kAcknowledgementBytes.end())) {
                out.assign(protocol::kRefusalBytes.begin(), protocol::kRefusalBytes.end());
            }
            break;
        case Fault::Mode::CorruptCrc:
            if (reply.command == protocol::Command::ReadSettings && out.size() >= 2) {
                // XOR with a non-zero value changes the byte whatever it was: 0x12 becomes 0xED.
                out[out.size() - 2] ^= 0xFF;
                out[out.size() - 1] ^= 0x5A;
            }
            break;
        case Fault::Mode::ExtraByte:
            out.push_back(0x00);
            break;
        case Fault::Mode::Garbage:
            out = garbageInsteadOf(out);
            break;
        case Fault::Mode::Delay:
            // A pause cut short means the unit is stopping, and the reply is dropped.
            if (!pause(current.milliseconds)) {
                return;
            }
            break;
        case Fault::Mode::Drip:
            for (std::size_t i = 0; i < out.size(); ++i) {
                // The pause comes before each byte except the first, so 5 bytes at 20 ms take
                // about 80 ms.
                if ((i > 0 && !pause(current.milliseconds)) || !writeAll(ByteView(&out[i], 1))) {
                    return;
                }
            }
            // The bytes are already out, so the common write below must be skipped.
            return;
        default:
            break;
    }
    writeAll(out);
}

void VirtualUnit::Impl::receive(ByteView bytes) {
    std::vector<Reply> replies;
    std::vector<std::string> lines;
    {
        std::lock_guard lock(mutex);
        // The parser works on `state`, so the count must be current before it sees the bytes.
        advanceCount(Clock::now());
        std::vector<Received> arrived;
        replies = parser.feed(bytes, state, arrived);
        // Set under the same lock that stores the frames: a thread that finds a frame with a
        // pending reply in received() also finds answering() true until the reply is dealt with.
        answering = !replies.empty();
        const auto wallClock = std::chrono::system_clock::now();
        const int baud = terminal.lineBaud();
        for (Received& frame : arrived) {
            frame.lineBaud = baud;
            if (options.logLine) {
                lines.push_back(LogLine(wallClock, frame.bytes));
            }
            received.push_back(std::move(frame));
        }
        while (received.size() > kKeptFrames) {
            received.pop_front();
        }
    }
    // Called without the mutex, so a callback may use the unit's public methods without a
    // deadlock.
    if (options.logLine) {
        for (const std::string& line : lines) {
            options.logLine(line);
        }
    }
    for (const Reply& reply : replies) {
        Fault current;
        {
            std::lock_guard lock(mutex);
            // Read afresh for each reply, so a setFault() between two replies applies to the
            // second.
            current = fault;
        }
        if (current.mode == Fault::Mode::Hangup) {
            hangUp();
            // The remaining replies belonged to the line that is now gone.
            break;
        }
        answer(reply, current);
        // Done after the answer, so the first count read does not include the roll and the next
        // one does. The exchange with 0 makes it happen once.
        if (reply.command == protocol::Command::ReadCount && options.rollAfterFirstCountMm != 0) {
            std::lock_guard lock(mutex);
            roll(std::exchange(options.rollAfterFirstCountMm, 0));
        }
    }
    std::lock_guard lock(mutex);
    answering = false;
}

// The thread's loop. `lastByte` is the time of the last bytes heard, and a partial frame is
// dropped when partialFrameTimeout has passed since then.
void VirtualUnit::Impl::run() {
    Clock::time_point lastByte = Clock::now();
    const auto partialDeadline = [&] { return lastByte + options.partialFrameTimeout; };
    while (running) {
        pollfd fds[3] = {{wake[0], POLLIN, 0},
                         {terminal.master(), POLLIN, 0},
                         {terminal.openWatch(), POLLIN, 0}};
        // Without a partial frame there is no deadline, and -1 waits until something happens.
        const int timeout = parser.hasPartialFrame() ? MillisecondsUntil(partialDeadline()) : -1;
        // While the line is down only the first entry, the wake pipe, is polled.
        poll(fds, terminal.master() >= 0 ? 3 : 1, timeout);
        if (!running) {
            break;
        }
        if (fds[0].revents & POLLIN) {
            drainWake();
        }
        // An open is noticed before the bytes that the client writes after it.
        if (terminal.master() >= 0 && (fds[2].revents & POLLIN)) {
            terminal.takeOpenNotices();
        }
        writeUnasked();
        if (terminal.master() >= 0 && (fds[1].revents & POLLIN)) {
            std::uint8_t buffer[kReadChunk];
            const ssize_t got = read(terminal.master(), buffer, sizeof buffer);
            // Bytes sent at another rate have been read off the line but are ignored. With
            // options.baud at 9600, a client at 19200 gets no answer; 0 hears every rate.
            const bool heard = options.baud == 0 || terminal.lineBaud() == options.baud;
            if (got > 0 && heard) {
                // Bytes after a pause start afresh, even when the thread wakes late to read them.
                if (parser.hasPartialFrame() && Clock::now() >= partialDeadline()) {
                    parser.reset();
                }
                lastByte = Clock::now();
                receive(ByteView(buffer, static_cast<std::size_t>(got)));
            }
        } else if (terminal.master() >= 0 && (fds[1].revents & (POLLHUP | POLLERR))) {
            // Cannot happen while the unit holds the slave open; never spin if it does.
            pause(50);
        }
        if (parser.hasPartialFrame() && Clock::now() >= partialDeadline()) {
            parser.reset();
        }
    }
}

VirtualUnit::VirtualUnit(Options options) : impl_(std::make_unique<Impl>(std::move(options))) {}

VirtualUnit::~VirtualUnit() {
    stop();
}

bool VirtualUnit::start(std::string* error) {
    Impl& unit = *impl_;
    if (unit.running) {
        return true;
    }
    int wake[2] = {-1, -1};
    // Non-blocking, because drainWake reads until the pipe is empty.
    if (pipe2(wake, O_CLOEXEC | O_NONBLOCK) != 0) {
        if (error) {
            *error = "pipe failed";
        }
        return false;
    }
    // The empty `previous` means that no existing link is this unit's own yet, so only a free path
    // or a stale link is accepted.
    if (!unit.terminal.open(error) ||
        !LinkTo(unit.options.linkPath, unit.terminal.slavePath(), std::string(), error)) {
        unit.terminal.close();
        close(wake[0]);
        close(wake[1]);
        return false;
    }
    {
        std::lock_guard lock(unit.mutex);
        unit.wake[0] = wake[0];
        unit.wake[1] = wake[1];
        unit.slave = unit.terminal.slavePath();
        unit.countBase = Clock::now();
        // Powered on now: until a write sets it, the clock runs from its zero stamp.
        unit.state.clockSetAt = unit.countBase;
    }
    unit.parser.reset();
    // Must be set before the thread starts, since run() would otherwise end at its first test.
    unit.running = true;
    unit.thread = std::thread([&unit] { unit.run(); });
    return true;
}

void VirtualUnit::stop() {
    Impl& unit = *impl_;
    if (!unit.running) {
        return;
    }
    // Cleared before the wake byte is written, so the woken thread finds it false.
    unit.running = false;
    const char stop = 's';
    [[maybe_unused]] const ssize_t ignored = write(unit.wake[1], &stop, 1);
    // The terminal belongs to the thread until this returns; only then may it be closed here.
    unit.thread.join();
    Unlink(unit.options.linkPath, unit.terminal.slavePath());
    unit.terminal.close();
    // sendRaw reads the descriptors under the lock, so they are closed and reset under it too.
    std::lock_guard lock(unit.mutex);
    close(unit.wake[0]);
    close(unit.wake[1]);
    unit.wake[0] = unit.wake[1] = -1;
    unit.slave.clear();
}

std::string VirtualUnit::slavePath() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->slave;
}

int VirtualUnit::lineBaud() const {
    // The terminal is the thread's, but its descriptor changes only at a hang-up.
    std::lock_guard lock(impl_->mutex);
    return impl_->terminal.lineBaud();
}

void VirtualUnit::setFault(Fault fault) {
    std::lock_guard lock(impl_->mutex);
    impl_->fault = fault;
}

// Gives a copy with the count brought up to this moment.
UnitState VirtualUnit::state() const {
    std::lock_guard lock(impl_->mutex);
    impl_->advanceCount(Clock::now());
    return impl_->state;
}

void VirtualUnit::setCount(std::int64_t count) {
    std::lock_guard lock(impl_->mutex);
    // Pulses due so far are settled first; otherwise the next advance would add them to the new
    // count.
    impl_->advanceCount(Clock::now());
    impl_->state.count = count;
}

void VirtualUnit::roll(double distanceMm) {
    std::lock_guard lock(impl_->mutex);
    impl_->roll(distanceMm);
}

// Zero or less returns roll() to the circumference in the settings.
void VirtualUnit::setWheel(double mm) {
    std::lock_guard lock(impl_->mutex);
    impl_->options.wheelMm = mm;
}

void VirtualUnit::setSettings(const protocol::SettingsValues& values) {
    std::lock_guard lock(impl_->mutex);
    impl_->state.settings = values;
    // The state holds the alarm outside the settings too, and both copies must agree.
    impl_->state.alarm = values.alarm;
}

bool VirtualUnit::answering() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->answering;
}

std::vector<Received> VirtualUnit::received() const {
    std::lock_guard lock(impl_->mutex);
    // A copy, oldest frame first, which stays valid while the thread goes on.
    return {impl_->received.begin(), impl_->received.end()};
}

void VirtualUnit::clearReceived() {
    std::lock_guard lock(impl_->mutex);
    impl_->received.clear();
}

void VirtualUnit::sendRaw(ByteView bytes) {
    std::lock_guard lock(impl_->mutex);
    impl_->unasked.insert(impl_->unasked.end(), bytes.begin(), bytes.end());
    // Without a running thread there is no pipe to write to, and the bytes stay queued.
    if (impl_->wake[1] >= 0) {
        const char note = 'r';
        [[maybe_unused]] const ssize_t ignored = write(impl_->wake[1], &note, 1);
    }
}

}  // namespace sim
