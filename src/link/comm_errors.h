#pragma once

namespace seriallink {

// The error numbers of a port that would not open. Their words for people, and the codes scripts
// read, are in the engine's port-error table (device/port_errors.h), one row each.
constexpr int kNoSuchPort = 8002;
constexpr int kPortInUse = 8005;
constexpr int kHardwareUnavailable = 8010;
constexpr int kAlreadyOpen = 8013;
constexpr int kCommStateFailed = 8015;  // the device refused the line settings
// The operating system refused the device for lack of permission.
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

}  // namespace seriallink
