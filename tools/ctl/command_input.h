#pragma once

#include <QString>
#include <optional>

#include "storage/profile.h"

namespace ctl {

// Whether a profile must give the text: a write does, since a unit cannot report its text and
// the first-run one would replace it.
enum class TextNeed { Optional, Required };

// The profile at `path` ("-": standard input), or nothing after saying on standard error why it
// is refused; with `json`, also as an object with the code "bad_profile" on standard output, so
// that a script reading only that learns it too.
std::optional<storage::Profile> LoadOrSay(const QString& path, storage::ProfileUse use, bool json,
                                          TextNeed textNeed = TextNeed::Optional);

// Why a write refuses a profile without a text, and how to give one.
QString NoTextMessage(const QString& profileName);

// How a profile's path is named in messages: "standard input" for "-".
QString ProfileName(const QString& path);

// A whole number within [low, high], written in plain decimal digits with an optional sign.
std::optional<long> WholeNumber(const QString& text, long low, long high);

// Says that `value` is not allowed for `command` and what is; the bad-usage status.
int RefuseValue(const QString& command, const QString& value, long low, long high);

}  // namespace ctl
