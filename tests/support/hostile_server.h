#pragma once

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QString>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <new>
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
        : end_(std::chrono::steady_clock::now() + life) {
        // Shared with the server's processes: how many connections came, and the stop.
        void* shared = ::mmap(nullptr, sizeof(Shared), PROT_READ | PROT_WRITE,
                              MAP_SHARED | MAP_ANONYMOUS, -1, 0);
        if (shared == MAP_FAILED) {
            return;
        }
        shared_ = new (shared) Shared{};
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
        // In a process of its own, one more for each connection: the test's process starts no
        // thread for it (a thread sanitizer refuses the forks of a test that did), and a
        // behaviour that blocks holds only its own connection.
        server_ = ::fork();
        if (server_ == 0) {
            ::setpgid(0, 0);
            acceptLoop(behaviour);
            std::_Exit(0);
        }
    }
    ~HostileServer() {
        stop();
        if (server_ > 0) {
            ::kill(-server_, SIGKILL);
            ::kill(server_, SIGKILL);
            ::waitpid(server_, nullptr, 0);
        }
        ::close(listener_);
        if (shared_ != nullptr) {
            ::munmap(shared_, sizeof(Shared));
        }
    }
    HostileServer(const HostileServer&) = delete;
    HostileServer& operator=(const HostileServer&) = delete;

    quint16 port() const { return port_; }
    // "tcp://127.0.0.1:PORT" or "rfc2217://127.0.0.1:PORT".
    QString url(const char* scheme) const {
        return QStringLiteral("%1://127.0.0.1:%2").arg(QLatin1String(scheme)).arg(port_);
    }
    int accepted() const { return shared_ != nullptr ? shared_->accepted.load() : 0; }
    // Ends every connection now (the peer then sees them closed).
    void stop() {
        if (shared_ != nullptr) {
            shared_->stop = true;
        }
    }

  private:
    struct Shared {
        std::atomic<int> accepted{0};
        std::atomic<bool> stop{false};
    };

    bool going() const { return !shared_->stop && std::chrono::steady_clock::now() < end_; }

    void acceptLoop(const Behaviour& behaviour) {
        ::signal(SIGCHLD, SIG_IGN);  // the connections' processes end unwaited
        while (going()) {
            pollfd in{listener_, POLLIN, 0};
            if (::poll(&in, 1, 20) <= 0) {
                continue;
            }
            const int fd = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd < 0) {
                continue;
            }
            ++shared_->accepted;
            if (::fork() == 0) {
                behaviour(Connection{fd, [this] { return going(); }});
                ::close(fd);
                std::_Exit(0);
            }
            ::close(fd);
        }
    }

    std::chrono::steady_clock::time_point end_;
    Shared* shared_ = nullptr;
    int listener_ = -1;
    quint16 port_ = 0;
    pid_t server_ = -1;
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
