#pragma once

#include "arguments.h"

namespace ctl {

// check PROFILE: what the profile would show badly, without a unit. Exit 0 no warning, 1
// warnings, 2 a bad profile; --json gives one object.
int CheckCommand(const Invocation& invocation);

}  // namespace ctl
