#pragma once

#include "ui/messages/message_sink.h"

class QWidget;

namespace ui {

// Messages as modal message boxes with a single OK button, over the given window.
class MessageBoxSink : public ui::MessageSink {
  public:
    void setParentWindow(QWidget* window) { parent_ = window; }
    void show(ui::MessageIcon icon, const QString& title, const QString& text) override;

  private:
    QWidget* parent_ = nullptr;
};

}  // namespace ui
