#pragma once

#include "operations/window_context.h"

namespace ui {

// The buttons, Combo2 and the hidden diagnostic label to the device actions.
void WireActions(operations::WindowContext& ctx);

}  // namespace ui
