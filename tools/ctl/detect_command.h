#pragma once

#include "arguments.h"

namespace ctl {

// detect: on the given ports (else every port of the COMn table) at once, tries the settings
// read-back at each of the window's rates, 9600 first, until a unit gives a valid reply. Exit 0
// when every given port has a unit (with none given: when any was found), else 1.
int DetectCommand(const Invocation& invocation);

}  // namespace ctl
