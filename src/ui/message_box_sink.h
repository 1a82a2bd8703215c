#pragma once

#include "operations/window_context.h"

class QWidget;

namespace ui {

// Messages as modal message boxes with a single OK button, over the given window.
class MessageBoxSink : public operations::MessageSink {
  public:
    void setParentWindow(QWidget* window) { parent_ = window; }
    void show(operations::MessageIcon icon, const QString& title, const QString& text) override;

  private:
    QWidget* parent_ = nullptr;
};

}  // namespace ui
