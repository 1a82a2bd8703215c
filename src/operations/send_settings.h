#pragma once

#include "window_context.h"

namespace operations {

// Stamps the clock, sends the settings prelude and block, and waits for the acknowledgement.
// On it, "cs.txt" takes the settings and "设置成功" is shown; otherwise "设置失败". Leaves the
// port as it found it.
void SendSettings(WindowContext& ctx);

}  // namespace operations
