/*
 * Relays bytes between one TCP connection at a time and a terminal line. start() binds, listens
 * and launches a thread; run() accepts a client there and stays in serve() until that connection
 * ends. stop() writes one byte to stopPipe_, which both poll loops watch and neither reads, so it
 * ends serve() and then run() as well.
 */
#include "tcp_server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>

#include "sim/pseudo_terminal.h"

namespace sim {

namespace {

// Enough for the longest frame at once; the relay keeps no backlog of its own.
constexpr std::size_t kChunk = 4096;

// Writes every byte to a descriptor that may be full for a moment; false when it failed.
bool WriteAll(int fd, const char* bytes, std::size_t size) {
    while (size > 0) {
        const ssize_t written = ::write(fd, bytes, size);
        if (written > 0) {
            bytes += written;
            size -= static_cast<std::size_t>(written);
            continue;
        }
        // A full descriptor or an interrupted write is no failure; both go on to the wait below.
        if (written < 0 && errno != EAGAIN && errno != EINTR) {
            return false;
        }
        pollfd room{fd, POLLOUT, 0};
        // Waits up to a second for room. A timeout ends the connection, since the bytes in hand
        // have nowhere to be kept.
        if (::poll(&room, 1, 1000) <= 0) {
            return false;
        }
    }
    return true;
}

// Moves what `from` holds to `to`; false at the end of `from` or a failure.
bool Relay(int from, int to) {
    char buffer[kChunk];
    const ssize_t got = ::read(from, buffer, sizeof buffer);
    if (got < 0) {
        // A wake-up without data leaves the connection open.
        return errno == EAGAIN || errno == EINTR;
    }
    return got > 0 && WriteAll(to, buffer, static_cast<std::size_t>(got));
}

}  // namespace

bool ParseTcpAddress(const std::string& text, std::string& address, int& port) {
    const std::size_t colon = text.rfind(':');
    address = colon == std::string::npos ? "127.0.0.1" : text.substr(0, colon);
    const std::string number = colon == std::string::npos ? text : text.substr(colon + 1);
    const char* end = number.data() + number.size();
    const auto [last, error] = std::from_chars(number.data(), end, port);
    in_addr parsed{};
    // `last == end` refuses trailing characters as in "4001x", and from_chars accepts a minus
    // sign, hence the lower bound.
    return !number.empty() && error == std::errc() && last == end && port >= 0 && port <= 65535 &&
           ::inet_pton(AF_INET, address.c_str(), &parsed) == 1;
}

TcpServer::TcpServer(std::string linePath, int baud)
    : linePath_(std::move(linePath)), baud_(baud) {}

TcpServer::~TcpServer() {
    stop();
}

bool TcpServer::start(const std::string& address, int port, std::string* error) {
    const auto fail = [&](const std::string& what) {
        // The reason is taken from errno before stop() closes descriptors and may change it.
        if (error) {
            *error = what + ": " + std::strerror(errno);
        }
        stop();
        return false;
    };
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_port = htons(static_cast<std::uint16_t>(port));
    if (::inet_pton(AF_INET, address.c_str(), &local.sin_addr) != 1) {
        // inet_pton leaves errno alone for malformed text, so the message would otherwise give an
        // unrelated reason.
        errno = EINVAL;
        return fail("the address " + address);
    }
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listener_ < 0) {
        return fail("socket");
    }
    // Lets the port be bound again while finished connections on it are still in TIME_WAIT.
    const int reuse = 1;
    ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &reuse, sizeof reuse);
    if (::bind(listener_, reinterpret_cast<const sockaddr*>(&local), sizeof local) != 0) {
        return fail("the port " + address + ":" + std::to_string(port));
    }
    if (::listen(listener_, 4) != 0) {
        return fail("listen");
    }
    // With port 0 the kernel chooses, so the real number is read back from the socket.
    socklen_t size = sizeof local;
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&local), &size);
    port_ = ntohs(local.sin_port);
    if (::pipe2(stopPipe_, O_CLOEXEC) != 0) {
        return fail("pipe");
    }
    // Started last, when the descriptors that the thread polls are all set.
    thread_ = std::thread([this] { run(); });
    return true;
}

void TcpServer::stop() {
    // The thread is joined before the descriptors are closed, so it never polls a closed one.
    // After a failed start there is no thread, and only the closing remains.
    if (thread_.joinable()) {
        const char note = 's';
        [[maybe_unused]] const ssize_t written = ::write(stopPipe_[1], &note, 1);
        thread_.join();
    }
    for (int* fd : {&listener_, &stopPipe_[0], &stopPipe_[1]}) {
        if (*fd >= 0) {
            ::close(*fd);
            *fd = -1;
        }
    }
}

void TcpServer::run() {
    for (;;) {
        pollfd watch[] = {{listener_, POLLIN, 0}, {stopPipe_[0], POLLIN, 0}};
        if (::poll(watch, 2, -1) < 0 && errno != EINTR) {
            return;
        }
        if (watch[1].revents != 0) {
            return;
        }
        if (watch[0].revents & POLLIN) {
            const int client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
            if (client >= 0) {
                // Runs on this thread, so further clients stay in the listen queue until it
                // returns.
                serve(client);
                ::close(client);
            }
        }
    }
}

void TcpServer::serve(int client) {
    const int line = ::open(linePath_.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    // When the line cannot be opened or set to the rate, the client is simply disconnected by
    // run().
    if (line < 0 || !SetRawLine(line, baud_)) {
        if (line >= 0) {
            ::close(line);
        }
        return;
    }
    // Short replies go out at once instead of waiting to be merged into larger segments.
    const int noDelay = 1;
    ::setsockopt(client, IPPROTO_TCP, TCP_NODELAY, &noDelay, sizeof noDelay);
    for (;;) {
        pollfd watch[] = {{client, POLLIN, 0}, {line, POLLIN, 0}, {stopPipe_[0], POLLIN, 0}};
        if (::poll(watch, 3, -1) < 0) {
            if (errno == EINTR) {
                continue;
            }
            break;
        }
        if (watch[2].revents != 0) {
            break;
        }
        // Hang-ups and errors go through Relay too: it passes on bytes still waiting, and its read
        // then reports the end.
        if ((watch[0].revents & (POLLIN | POLLHUP | POLLERR)) && !Relay(client, line)) {
            break;
        }
        // A line hung up by the unit's fault ends the connection, as a serial server's would.
        if ((watch[1].revents & (POLLIN | POLLHUP | POLLERR)) && !Relay(line, client)) {
            break;
        }
    }
    ::close(line);
}

}  // namespace sim
