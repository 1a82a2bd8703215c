#pragma once

#include <QObject>

#include "ui/window_context.h"

namespace ui {

// The buttons, Combo2 and the hidden diagnostic label to the device actions; every connection
// lives as long as `owner`, which owns the context.
void WireActions(QObject& owner, ui::WindowContext& ctx);

}  // namespace ui
