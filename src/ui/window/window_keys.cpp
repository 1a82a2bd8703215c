#include "window_keys.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace ui {

WindowKeys::WindowKeys(QWidget& window, QAbstractButton& defaultButton,
                       QAbstractButton& cancelButton, QList<QWidget*> enterTakers)
    : QObject(&window),
      window_(window),
      defaultButton_(defaultButton),
      cancelButton_(cancelButton),
      enterTakers_(std::move(enterTakers)) {
    // Key presses reach the focused control first; watching the whole application sees them
    // before any control of this window can swallow Esc or Enter.
    qApp->installEventFilter(this);
}

bool WindowKeys::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress) {
        return false;
    }
    auto* target = qobject_cast<QWidget*>(watched);
    if (target == nullptr || target->window() != &window_) {
        return false;
    }
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Escape) {
        cancelButton_.click();
        return true;
    }
    if (key != Qt::Key_Return && key != Qt::Key_Enter) {
        return false;
    }
    if (qobject_cast<QAbstractButton*>(target) != nullptr || enterTakers_.contains(target)) {
        return false;
    }
    defaultButton_.click();
    return true;
}

}  // namespace ui
