#pragma once

#include <QHostAddress>
#include <chrono>
#include <functional>

namespace seriallink {

// A TCP connection to a serial server made by the system's socket calls (stream_socket_posix.cpp,
// stream_socket_windows.cpp), so that the wait looks at `stopped` and ends at `deadline`: 0 with
// the connected socket's descriptor in `descriptor`, else kServerRefused, kServerClosed or
// kServerUnreachable (comm_errors.h).
int ConnectStreamSocket(const QHostAddress& address, quint16 port,
                        std::chrono::steady_clock::time_point deadline,
                        const std::function<bool()>& stopped, qintptr& descriptor);

// Closes a descriptor that ConnectStreamSocket gave and nothing took over.
void CloseStreamSocket(qintptr descriptor);

}  // namespace seriallink
