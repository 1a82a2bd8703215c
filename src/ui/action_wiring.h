#pragma once

#include <QObject>

#include "ui/window_context.h"

namespace ui {

// The buttons, Combo2 and the hidden diagnostic label to the device actions; the connections end
// with `scope`, which must not outlive `ctx`.
void WireActions(ui::WindowContext& ctx, QObject* scope);

}  // namespace ui
