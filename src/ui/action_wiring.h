#pragma once

#include <QObject>

#include "operations/window_context.h"

namespace ui {

// The buttons, Combo2 and the hidden diagnostic label to the device actions; the connections end
// with `scope`, which must not outlive `ctx`.
void WireActions(operations::WindowContext& ctx, QObject* scope);

}  // namespace ui
