#pragma once

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QString>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

// A serial server that misbehaves, on the loopback address: it accepts every connection and runs
// its behaviour on each, never for longer than its life, and ends with the test (or its life).
class HostileServer {
  public:
    // What the server does on one connection; `send` writes what the system takes without
    // blocking and says whether the server should go on.
    struct Connection {
        int fd;
        std::function<bool()> going;
        // Writes all of `bytes` unless the connection closes or the server ends; false then.
        bool send(const std::vector<std::uint8_t>& bytes) const {
            std::size_t done = 0;
            while (done < bytes.size() && going()) {
                pollfd out{fd, POLLOUT, 0};
                if (::poll(&out, 1, 20) <= 0) {
                    continue;
                }
                const ssize_t n = ::send(fd, bytes.data() + done, bytes.size() - done,
                                         MSG_NOSIGNAL | MSG_DONTWAIT);
                if (n < 0) {
                    return false;
                }
                done += static_cast<std::size_t>(n);
            }
            return done == bytes.size();
        }
        // Waits while the server goes on (the peer's data left unread).
        void idle() const {
            while (going()) {
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
        }
        // Reads and drops what comes for `ms` (or until the peer closes).
        void readFor(int ms) const {
            const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
            std::uint8_t buffer[512];
            while (going() && std::chrono::steady_clock::now() < end) {
                pollfd in{fd, POLLIN, 0};
                if (::poll(&in, 1, 10) > 0 && ::recv(fd, buffer, sizeof buffer, 0) <= 0) {
                    return;
                }
            }
        }
    };
    using Behaviour = std::function<void(const Connection&)>;

    explicit HostileServer(Behaviour behaviour,
                           std::chrono::seconds life = std::chrono::seconds(30))
        : behaviour_(std::move(behaviour)), end_(std::chrono::steady_clock::now() + life) {
        listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
            ::listen(listener_, 16) != 0 ||
            ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
            return;
        }
        port_ = ntohs(address.sin_port);
        acceptor_ = std::thread([this] { acceptLoop(); });
    }
    ~HostileServer() {
        stop_ = true;
        if (acceptor_.joinable()) {
            acceptor_.join();
        }
        const std::lock_guard lock(mutex_);
        for (std::thread& connection : connections_) {
            connection.join();
        }
        ::close(listener_);
    }
    HostileServer(const HostileServer&) = delete;
    HostileServer& operator=(const HostileServer&) = delete;

    quint16 port() const { return port_; }
    // "tcp://127.0.0.1:PORT" or "rfc2217://127.0.0.1:PORT".
    QString url(const char* scheme) const {
        return QStringLiteral("%1://127.0.0.1:%2").arg(QLatin1String(scheme)).arg(port_);
    }
    int accepted() const { return accepted_; }
    // Ends every connection now (the peer then sees them closed).
    void stop() { stop_ = true; }

  private:
    bool going() const { return !stop_ && std::chrono::steady_clock::now() < end_; }

    void acceptLoop() {
        while (going()) {
            pollfd in{listener_, POLLIN, 0};
            if (::poll(&in, 1, 20) <= 0) {
                continue;
            }
            const int fd = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd < 0) {
                continue;
            }
            ++accepted_;
            const std::lock_guard lock(mutex_);
            connections_.emplace_back([this, fd] {
                behaviour_(Connection{fd, [this] { return going(); }});
                ::close(fd);
            });
        }
    }

    Behaviour behaviour_;
    std::chrono::steady_clock::time_point end_;
    int listener_ = -1;
    quint16 port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<int> accepted_{0};
    std::mutex mutex_;
    std::vector<std::thread> connections_;
    std::thread acceptor_;
};

// The behaviours the tests share.
namespace hostile {

constexpr std::uint8_t IAC = 255, SB = 250, WILL = 251, DO = 253, kEcho = 1, kComPort = 44;

// Option requests again and again, never reading.
inline void RepeatOptionRequests(const HostileServer::Connection& c) {
    const std::vector<std::uint8_t> requests{IAC, DO, kEcho, IAC, WILL, kEcho};
    while (c.send(requests)) {
    }
}

// A COM-PORT subnegotiation that never ends.
inline void EndlessSubnegotiation(const HostileServer::Connection& c) {
    if (!c.send({IAC, SB, kComPort, 101})) {
        return;
    }
    const std::vector<std::uint8_t> filler(4096, 0x41);
    while (c.send(filler)) {
    }
}

// Data without end, never reading.
inline void Flood(const HostileServer::Connection& c) {
    const std::vector<std::uint8_t> filler(4096, 0x55);
    while (c.send(filler)) {
    }
}

inline void CloseAtOnce(const HostileServer::Connection&) {}

// Reset instead of an orderly close.
inline void Reset(const HostileServer::Connection& c) {
    const linger abortive{1, 0};
    ::setsockopt(c.fd, SOL_SOCKET, SO_LINGER, &abortive, sizeof abortive);
}

// Waits for the first bytes, then closes: the connection lives until the exchange began.
inline void CloseOnFirstBytes(const HostileServer::Connection& c) {
    pollfd in{c.fd, POLLIN, 0};
    while (c.going() && ::poll(&in, 1, 10) == 0) {
    }
}

// What a serial server says when its port is held by another connection.
inline void PortInUse(const HostileServer::Connection& c) {
    const char text[] = "Port already in use\r\n";
    c.send(std::vector<std::uint8_t>(text, text + sizeof text - 1));
}

inline void Silent(const HostileServer::Connection& c) {
    c.idle();
}

}  // namespace hostile
