#pragma once

#include <QObject>
#include <functional>

class QWidget;

namespace ui {

// Runs an action when the widget is clicked with the left button (released over it), for the
// labels and the read-only box that act on a click but have no click signal. A double-click is
// one click. The action runs only while `scope` lives, so it may use what `scope` outlives.
void OnClick(QWidget* widget, QObject* scope, std::function<void()> action);

}  // namespace ui
