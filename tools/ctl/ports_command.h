#pragma once

#include "arguments.h"

namespace ctl {

// The COMn table: number, device, description; one JSON object per port with --json.
int PortsCommand(const Invocation& invocation);

}  // namespace ctl
