/*
 * Makes a TCP connection on a non-blocking socket and waits for the outcome in short slices,
 * looking between them at the stop request and the deadline. One variable, `failure`, carries the
 * state: EINPROGRESS while the attempt runs, 0 once connected, any other errno when it failed.
 * Every failure after the socket exists closes it, so the caller owns a descriptor only when 0 is
 * returned.
 */
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "comm_errors.h"
#include "stream_socket.h"

namespace seriallink {

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// How often the wait looks whether it was stopped.
constexpr milliseconds kStopStep{50};

// Rounds up, so 0.4 ms left gives 1 and poll does not spin on a zero wait; 120 ms left gives 50, a
// passed deadline 0.
int WaitMs(Clock::time_point deadline) {
    const auto left = std::chrono::ceil<milliseconds>(deadline - Clock::now());
    return static_cast<int>(std::clamp(left, milliseconds(0), kStopStep).count());
}

}  // namespace

int ConnectStreamSocket(const QHostAddress& address, quint16 port, Clock::time_point deadline,
                        const std::function<bool()>& stopped, qintptr& descriptor) {
    sockaddr_storage peer{};
    socklen_t peerSize = 0;
    if (address.protocol() == QAbstractSocket::IPv6Protocol) {
        auto* v6 = reinterpret_cast<sockaddr_in6*>(&peer);
        v6->sin6_family = AF_INET6;
        v6->sin6_port = htons(port);
        const Q_IPV6ADDR bytes = address.toIPv6Address();
        std::memcpy(&v6->sin6_addr, bytes.c, sizeof v6->sin6_addr);
        peerSize = sizeof *v6;
    } else {
        auto* v4 = reinterpret_cast<sockaddr_in*>(&peer);
        v4->sin_family = AF_INET;
        v4->sin_port = htons(port);
        // Qt gives the IPv4 address as a number in host order, so it needs htonl; the IPv6 bytes
        // above are in network order already.
        v4->sin_addr.s_addr = htonl(address.toIPv4Address());
        peerSize = sizeof *v4;
    }
    const int fd = ::socket(peer.ss_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        return kServerUnreachable;
    }
    int failure =
        ::connect(fd, reinterpret_cast<const sockaddr*>(&peer), peerSize) == 0 ? 0 : errno;
    // Interrupted by a signal, the attempt goes on as one in progress.
    if (failure == EINTR) {
        failure = EINPROGRESS;
    }
    // A poll that times out or is interrupted leaves `failure` at EINPROGRESS, so the loop comes
    // round to the stop and deadline check.
    while (failure == EINPROGRESS) {
        if ((stopped && stopped()) || Clock::now() >= deadline) {
            ::close(fd);
            return kServerUnreachable;
        }
        pollfd writable{fd, POLLOUT, 0};
        if (::poll(&writable, 1, WaitMs(deadline)) > 0) {
            // Writable means only that the attempt has ended; SO_ERROR tells how, 0 for connected.
            socklen_t size = sizeof failure;
            ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &failure, &size);
        }
    }
    if (failure != 0) {
        ::close(fd);
        return failure == ECONNREFUSED ? kServerRefused
               : failure == ECONNRESET ? kServerClosed
                                       : kServerUnreachable;
    }
    // The socket is handed over still non-blocking.
    descriptor = fd;
    return 0;
}

void CloseStreamSocket(qintptr descriptor) {
    ::close(static_cast<int>(descriptor));
}

}  // namespace seriallink
