#pragma once

#include <QString>
#include <vector>

#include "preview/layout_check.h"
#include "protocol/settings_model.h"

namespace ctl {

// What a profile would show badly on a unit, in the command line's words.
struct ProfileWarning {
    using Kind = preview::LayoutWarning::Kind;
    Kind kind;
    QString message;
};

// "overlap", "clipped", "replaced".
QString KindName(ProfileWarning::Kind kind);

// The layout's warnings (preview::CheckLayout), each with its message.
std::vector<ProfileWarning> CheckProfile(const protocol::SettingsModel& model);

// The warnings on standard error, one line each, for commands that go on regardless.
void PrintWarnings(const std::vector<ProfileWarning>& warnings);

}  // namespace ctl
