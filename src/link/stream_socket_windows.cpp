/*
 * Makes a TCP connection through Winsock on a non-blocking socket, waiting with select in short
 * slices so that a stop request or the deadline can end it. Winsock is started first, because no
 * socket can be made without it. `failure` holds WSAEWOULDBLOCK while the attempt runs, 0 once
 * connected and otherwise the error, which ServerFailure turns into the tool's number. The caller
 * owns the socket only when 0 is returned.
 */
#include <winsock2.h>
#include <ws2tcpip.h>

#include <algorithm>
#include <cstring>
#include <mutex>

#include "comm_errors.h"
#include "stream_socket.h"

namespace seriallink {

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// How often the wait looks whether it was stopped.
constexpr milliseconds kStopStep{50};

// Milliseconds for the next slice, rounded up so that a last fraction does not become a busy zero
// wait: 0.4 ms left gives 1, 120 ms gives 50, a passed deadline 0.
int WaitMs(Clock::time_point deadline) {
    const auto left = std::chrono::ceil<milliseconds>(deadline - Clock::now());
    return static_cast<int>(std::clamp(left, milliseconds(0), kStopStep).count());
}

// Qt starts Winsock with its first socket engine, which may come after this call.
bool StartWinsock() {
    // call_once lets several threads come here together: one starts Winsock, the others wait and
    // read the same result. A failed start is remembered, not tried again.
    static std::once_flag once;
    static bool started = false;
    std::call_once(once, [] {
        WSADATA data{};
        started = WSAStartup(MAKEWORD(2, 2), &data) == 0;
    });
    return started;
}

int ServerFailure(int error) {
    return error == WSAECONNREFUSED ? kServerRefused
           : error == WSAECONNRESET ? kServerClosed
                                    : kServerUnreachable;
}

}  // namespace

int ConnectStreamSocket(const QHostAddress& address, quint16 port, Clock::time_point deadline,
                        const std::function<bool()>& stopped, qintptr& descriptor) {
    if (!StartWinsock()) {
        return kServerUnreachable;
    }
    sockaddr_storage peer{};
    int peerSize = 0;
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
        v4->sin_addr.s_addr = htonl(address.toIPv4Address());
        peerSize = sizeof *v4;
    }
    // The no-inherit flag keeps child programs from holding the connection open after it is closed
    // here.
    const SOCKET socket = ::WSASocketW(peer.ss_family, SOCK_STREAM, IPPROTO_TCP, nullptr, 0,
                                       WSA_FLAG_OVERLAPPED | WSA_FLAG_NO_HANDLE_INHERIT);
    if (socket == INVALID_SOCKET) {
        return kServerUnreachable;
    }
    // Must come before connect, which would otherwise block past the deadline without looking at
    // `stopped`.
    u_long nonBlocking = 1;
    ::ioctlsocket(socket, FIONBIO, &nonBlocking);
    int failure = ::connect(socket, reinterpret_cast<const sockaddr*>(&peer), peerSize) == 0
                      ? 0
                      : ::WSAGetLastError();
    while (failure == WSAEWOULDBLOCK) {
        if ((stopped && stopped()) || Clock::now() >= deadline) {
            ::closesocket(socket);
            return kServerUnreachable;
        }
        // A refused connection shows in the exception set, not as writable.
        fd_set writable;
        fd_set failed;
        // select overwrites both sets with its results, so they are filled anew on each round.
        FD_ZERO(&writable);
        FD_ZERO(&failed);
        FD_SET(socket, &writable);
        FD_SET(socket, &failed);
        const int waitMs = WaitMs(deadline);
        // timeval takes seconds and microseconds: 50 ms becomes 0 and 50000.
        timeval wait{waitMs / 1000, (waitMs % 1000) * 1000};
        // Winsock ignores the first argument. On a time-out `failure` is unchanged and the loop
        // goes round again.
        if (::select(0, nullptr, &writable, &failed, &wait) > 0) {
            int error = 0;
            int size = sizeof error;
            ::getsockopt(socket, SOL_SOCKET, SO_ERROR, reinterpret_cast<char*>(&error), &size);
            // A socket in the exception set has failed even if SO_ERROR reads 0; without this case
            // that 0 would pass for a connection.
            failure = FD_ISSET(socket, &failed) && error == 0 ? WSAECONNREFUSED : error;
        }
    }
    if (failure != 0) {
        ::closesocket(socket);
        return ServerFailure(failure);
    }
    descriptor = static_cast<qintptr>(socket);
    return 0;
}

void CloseStreamSocket(qintptr descriptor) {
    ::closesocket(static_cast<SOCKET>(descriptor));
}

}  // namespace seriallink
