#pragma once

#include <QIcon>

namespace ui {

// The tool's own window icon, drawn rather than shipped as a file.
QIcon WindowIcon();

}  // namespace ui
