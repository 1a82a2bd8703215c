/*
 * Opens a serial device in raw mode at 9600 baud and runs one request and its reply at a time over
 * it. A failed open leaves the descriptor at -1, to be checked through isOpen before the first
 * exchange.
 */
#include "raw_exchange.h"

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>

RawExchange::RawExchange(const std::string& devicePath) {
    fd_ = ::open(devicePath.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (fd_ < 0) {
        return;
    }
    termios mode{};
    ::tcgetattr(fd_, &mode);
    ::cfmakeraw(&mode);
    ::cfsetspeed(&mode, B9600);
    ::tcsetattr(fd_, TCSANOW, &mode);
    ::tcflush(fd_, TCIOFLUSH);
}

RawExchange::~RawExchange() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

bool RawExchange::exchange(protocol::ByteView frame, int replyBytes, int timeoutMs) {
    if (::write(fd_, frame.data(), frame.size()) != static_cast<ssize_t>(frame.size())) {
        return false;
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    int got = 0;
    std::uint8_t buffer[256];
    while (got < replyBytes) {
        // Worked out anew in each pass, so a reply in pieces shares one deadline: 30 ms into a
        // timeout of 100, poll waits at most 70 more.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd watch{fd_, POLLIN, 0};
        if (left.count() <= 0 || ::poll(&watch, 1, static_cast<int>(left.count())) <= 0) {
            return false;
        }
        const ssize_t n = ::read(fd_, buffer, sizeof buffer);
        if (n <= 0) {
            return false;
        }
        got += static_cast<int>(n);
    }
    // The last read may bring more than was still due; a reply that is too long fails too.
    return got == replyBytes;
}
