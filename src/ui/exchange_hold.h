#pragma once

#include <QObject>

class QWidget;

namespace ui {

// While an exchange runs, the window keeps painting, can be moved and answers the desktop's
// queries, but takes no input that could start another exchange or change the port; the cursor
// shows that it is busy.
class ExchangeHold : public QObject {
  public:
    explicit ExchangeHold(QWidget& window);
    ~ExchangeHold() override;

    void begin();
    void end();

    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QWidget& window_;
    bool holding_ = false;
};

}  // namespace ui
