#pragma once

#include <QString>
#include <optional>

namespace seriallink {

// A port on a serial server: "tcp://HOST:PORT" (raw, bytes pass unchanged, the server's line has
// its own rate) or "rfc2217://HOST:PORT" (Telnet with the COM-PORT option, which sets the line).
struct NetworkPort {
    enum class Protocol { RawTcp, Rfc2217 };
    Protocol protocol = Protocol::RawTcp;
    QString host;  // a name, an IPv4 address or an IPv6 address in brackets
    quint16 port = 0;
};
// The server a network port name stands for; nothing for any other name or a malformed one.
std::optional<NetworkPort> ParseNetworkPort(const QString& name);
// Why a name that begins as a network port name ("tcp://", "rfc2217://") names no server (no
// port, no host, a port outside 1..65535 or with a leading zero, a path after the port); empty
// for a well-formed one and for any other name.
QString NetworkPortProblem(const QString& name);

}  // namespace seriallink
