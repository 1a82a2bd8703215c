#pragma once

#include "window_context.h"

namespace operations {

// Opens the port when it is closed. A port that cannot be opened is reported in words and the
// caller's action ends: returns false.
bool OpenPortOrReport(WindowContext& ctx);

}  // namespace operations
