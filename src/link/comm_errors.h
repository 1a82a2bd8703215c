#pragma once

#include <QString>

namespace link {

constexpr int kNoSuchPort = 8002;
constexpr int kPortInUse = 8005;
constexpr int kPortNotOpen = 8018;
// The operating system refused the device for lack of permission (on Linux: not in "dialout").
constexpr int kPermissionDenied = 8100;
// A stored file could not be written.
constexpr int kFileWriteFailed = 75;

// The message shown for an error number; a number without a row shows as itself ("8017").
QString CommErrorMessage(int errorNumber);

}  // namespace link
