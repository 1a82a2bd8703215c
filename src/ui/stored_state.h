#pragma once

#include "ui/window_context.h"

namespace ui {

// Start-up: the explanatory text from "end.txt" into the editor; without the file, or with one
// refused (told), the editor keeps its design text.
void LoadStoredText(ui::WindowContext& ctx);

// At the start-up tick: the last settings written, from "cs.txt", into the window. A refused file
// (told) or one that does not hold 20 hex-coded bytes restores nothing; a stored position outside
// its list leaves that list as it was.
void RestoreSettings(ui::WindowContext& ctx);

}  // namespace ui
