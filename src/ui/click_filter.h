#pragma once

#include <QObject>
#include <functional>

class QWidget;

namespace ui {

// Runs an action when the widget is clicked with the left button (released over it), for the
// labels and the read-only box that act on a click but have no click signal.
void OnClick(QWidget* widget, std::function<void()> action);

}  // namespace ui
