#pragma once

#include "protocol/overlay_text.h"
#include "window_context.h"

namespace ui {

// At most this many UTF-16 code units of the explanatory text, a line break counting two.
constexpr int kTextLimit = protocol::kOverlayTextLimit;

int TextLength(const Ui::Form1& ui);

// The editor's change handler: shows the count; a text over the limit is reported and cut.
void EditorTextChanged(WindowContext& ctx);
// The window's resize handler: the count alone, in its longer wording.
void ShowTextLengthOnResize(Ui::Form1& ui);
// Before everything is written: the count, and a text over the limit reported and cut.
void CheckTextLength(WindowContext& ctx);

}  // namespace ui
