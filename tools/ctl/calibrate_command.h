#pragma once

#include "arguments.h"

namespace ctl {

// Reads a unit's settings and count, waits while the user rolls its wheel over a known distance,
// reads the count again and tells the circumference the pulses give; --apply writes a profile
// with it. The exit status.
int CalibrateCommand(const Invocation& invocation);

}  // namespace ctl
