#pragma once

#include <QList>
#include <QObject>

class QAbstractButton;
class QWidget;

namespace ui {

// Enter clicks the default button unless the focus is on a button or in a box that takes Enter
// itself; Esc clicks the cancel button wherever the focus is in the window.
class WindowKeys : public QObject {
  public:
    WindowKeys(QWidget& window, QAbstractButton& defaultButton, QAbstractButton& cancelButton,
               QList<QWidget*> enterTakers);

    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QWidget& window_;
    QAbstractButton& defaultButton_;
    QAbstractButton& cancelButton_;
    QList<QWidget*> enterTakers_;
};

}  // namespace ui
