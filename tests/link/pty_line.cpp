/*
 * Plays the far end of a serial line on the master side of a pseudo-terminal, while the code under
 * test opens the slave side. Timed sends run on a single thread that records its times in sentAt_
 * without a lock, so every other use of that list joins the thread first.
 */
#include "pty_line.h"

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <unistd.h>

#include <stdexcept>

#include "protocol/hex_text.h"
#include "sim/pseudo_terminal.h"

PtyLine::PtyLine() {
    master_ = sim::OpenPseudoTerminal(slavePath_);
    if (master_ < 0) {
        throw std::runtime_error("no pseudo-terminal");
    }
}

PtyLine::~PtyLine() {
    // Joined before the hang-up, because the thread still writes to master_; destroying a joinable
    // std::thread would also end the process.
    if (sender_.joinable()) {
        sender_.join();
    }
    hangUp();
}

void PtyLine::send(protocol::ByteView bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        // A write may take only part of the bytes, so the loop goes on from where it stopped.
        const ssize_t n = ::write(master_, bytes.data() + done, bytes.size() - done);
        if (n <= 0) {
            throw std::runtime_error("pty write failed");
        }
        done += static_cast<std::size_t>(n);
    }
}

void PtyLine::sendLater(std::vector<Timed> schedule) {
    if (sender_.joinable()) {
        sender_.join();
    }
    sentAt_.clear();
    const Clock::time_point start = Clock::now();
    sender_ = std::thread([this, start, schedule = std::move(schedule)] {
        for (const Timed& entry : schedule) {
            // Delays count from the one start time, not from the previous entry: 40 ms and 90 ms
            // go out 50 ms apart.
            std::this_thread::sleep_until(start + entry.after);
            // Taken before the write: the reader may run before this thread does again.
            sentAt_.push_back(Clock::now());
            send(entry.bytes);
        }
    });
}

std::vector<PtyLine::Clock::time_point> PtyLine::sentAt() {
    if (sender_.joinable()) {
        sender_.join();
    }
    return sentAt_;
}

protocol::Bytes PtyLine::receive(std::chrono::milliseconds quiet) {
    protocol::Bytes bytes;
    pollfd watch{master_, POLLIN, 0};
    // Each chunk starts the quiet period anew. A hang-up without data also wakes poll, and the
    // POLLIN test then ends the loop.
    while (::poll(&watch, 1, static_cast<int>(quiet.count())) > 0 && (watch.revents & POLLIN)) {
        std::uint8_t chunk[256];
        const ssize_t n = ::read(master_, chunk, sizeof chunk);
        if (n <= 0) {
            break;
        }
        bytes.insert(bytes.end(), chunk, chunk + n);
    }
    return bytes;
}

void PtyLine::hangUp() {
    if (master_ >= 0) {
        ::close(master_);
        // Makes a second call harmless, such as the destructor's after a test has hung up; the old
        // number could by then belong to another file.
        master_ = -1;
    }
}

seriallink::LineSettings LineFor(const PtyLine& line, qint32 baudRate) {
    return {QString::fromStdString(line.slavePath()), baudRate};
}

std::string Hex(const std::optional<protocol::Bytes>& reply) {
    return reply ? protocol::HexText(*reply) : std::string();
}
