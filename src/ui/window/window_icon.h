#pragma once

#include <QIcon>

namespace ui {

// The window's icon: the menu entry's, built into the program.
QIcon WindowIcon();

}  // namespace ui
