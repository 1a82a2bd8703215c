/*
 * Drives a terminal line from the test's side with deadlines instead of blocking reads. send()
 * writes, reply() collects until the line falls quiet, and exchange() and silence() build on these
 * two, while hungUp() watches for the line's end.
 */
#include "line_client.h"

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>

#include "protocol/hex_text.h"

using Clock = std::chrono::steady_clock;

namespace {

// Rounds up so that a wait under a millisecond is 1 and not a busy 0, and stops at 0 because
// poll() takes a negative time as no limit.
int MillisecondsLeft(Clock::time_point deadline) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
}

}  // namespace

LineClient::LineClient(const std::string& path) {
    fd_ = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    termios raw{};
    if (fd_ >= 0 && tcgetattr(fd_, &raw) == 0) {
        // Raw mode keeps the terminal from echoing, buffering lines or changing CR and LF in
        // binary frames.
        cfmakeraw(&raw);
        tcsetattr(fd_, TCSANOW, &raw);
    }
}

LineClient::~LineClient() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

// Stops at the first failed write, which on this non-blocking line includes a full buffer; the
// rest is then not sent.
void LineClient::send(protocol::ByteView bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd_, bytes.data(), bytes.size());
        if (written <= 0) {
            return;
        }
        bytes = bytes.subspan(static_cast<std::size_t>(written));
    }
}

protocol::Bytes LineClient::reply(std::chrono::milliseconds firstByte,
                                  std::chrono::milliseconds quiet) {
    protocol::Bytes bytes;
    Clock::time_point deadline = Clock::now() + firstByte;
    while (true) {
        pollfd in{fd_, POLLIN, 0};
        if (poll(&in, 1, MillisecondsLeft(deadline)) <= 0 || !(in.revents & POLLIN)) {
            return bytes;
        }
        std::uint8_t buffer[256];
        const ssize_t got = ::read(fd_, buffer, sizeof buffer);
        if (got <= 0) {
            return bytes;
        }
        bytes.insert(bytes.end(), buffer, buffer + got);
        // Each read starts the quiet time anew, so a slow reply is collected whole if no gap
        // exceeds `quiet`.
        deadline = Clock::now() + quiet;
    }
}

protocol::Bytes LineClient::exchange(protocol::ByteView bytes) {
    send(bytes);
    return reply();
}

protocol::Bytes LineClient::silence(std::chrono::milliseconds within) {
    return reply(within);
}

// Bytes that arrive meanwhile are read and thrown away; they do not extend the deadline.
bool LineClient::hungUp(std::chrono::milliseconds within) {
    const Clock::time_point deadline = Clock::now() + within;
    while (true) {
        pollfd in{fd_, POLLIN, 0};
        const int ready = poll(&in, 1, MillisecondsLeft(deadline));
        if (ready <= 0) {
            return false;
        }
        if (in.revents & (POLLHUP | POLLERR)) {
            return true;
        }
        std::uint8_t byte;
        const ssize_t got = ::read(fd_, &byte, 1);
        if (got == 0 || (got < 0 && errno == EIO)) {
            return true;
        }
    }
}

protocol::Bytes Hex(const std::string& digits) {
    std::string packed;
    for (char c : digits) {
        if (c != ' ') {
            packed += c;
        }
    }
    return protocol::DecodeHexPairs(packed);
}
