#pragma once

#include <QString>
#include <optional>

#include "storage/profile.h"

namespace ctl {

// The profile at `path`, or nothing after saying on standard error why it is refused.
std::optional<storage::Profile> LoadOrSay(const QString& path, storage::ProfileUse use);

// A whole number within [low, high], written in plain decimal digits with an optional sign.
std::optional<long> WholeNumber(const QString& text, long low, long high);

// Says that `value` is not allowed for `command` and what is; the bad-usage status.
int RefuseValue(const QString& command, const QString& value, long low, long high);

}  // namespace ctl
