#pragma once

#include <QString>
#include <vector>

#include "protocol/settings_model.h"

namespace ctl {

// What a profile would show badly on a unit, found without one.
struct ProfileWarning {
    enum class Kind { Overlap, Clipped, Replaced };
    Kind kind;
    QString message;
};

// "overlap", "clipped", "replaced".
QString KindName(ProfileWarning::Kind kind);

// The shown items placed on the grid as the preview places them: items sharing a cell (overlap),
// an item running past column 24 or row 12 (clipped), characters of the text the unit cannot show
// (replaced). Hidden items do not count.
std::vector<ProfileWarning> CheckProfile(const protocol::SettingsModel& model);

// The warnings on standard error, one line each, for commands that go on regardless.
void PrintWarnings(const std::vector<ProfileWarning>& warnings);

}  // namespace ctl
