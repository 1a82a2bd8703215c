#pragma once

#include <QString>

namespace seriallink {

constexpr int kPortOpened = 8000;  // the port number cannot change while the port is open
constexpr int kNoSuchPort = 8002;
constexpr int kPortInUse = 8005;
constexpr int kHardwareUnavailable = 8010;
constexpr int kAlreadyOpen = 8013;
constexpr int kCommStateFailed = 8015;  // the device refused the line settings
constexpr int kPortNotOpen = 8018;
// The operating system refused the device for lack of permission (on Linux: not in "dialout").
constexpr int kPermissionDenied = 8100;
// A serial server (a tcp:// or rfc2217:// port) refused the connection, gave no connection within
// its limit, never completed the line settings, or answered them with other values.
constexpr int kServerRefused = 8101;
constexpr int kServerUnreachable = 8102;
constexpr int kNegotiationFailed = 8103;
constexpr int kLineRefused = 8104;
// The serial server ended the connection before the line was set; its host name gave no address.
constexpr int kServerClosed = 8105;
constexpr int kNameNotResolved = 8106;

// The message shown for an error number; a number without a row shows as itself ("8017").
QString CommErrorMessage(int errorNumber);

}  // namespace seriallink
