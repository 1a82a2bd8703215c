#pragma once

#include "window_context.h"

namespace ui {

// Tells the user about a failed port or file operation in words; 0 means no failure and shows
// nothing. "No such port" first falls back to the first port in the list.
void ShowCommError(WindowContext& ctx, int errorNumber);

}  // namespace ui
