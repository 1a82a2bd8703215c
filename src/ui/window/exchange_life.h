#pragma once

#include <QObject>
#include <QTimer>
#include <chrono>
#include <functional>
#include <vector>

class QWidget;

namespace device {
class Unit;
}

namespace ui {

// The life of an exchange in the window, from its start until its outcome has been shown. While
// it lasts the window keeps painting, can be moved and answers the desktop's queries, but takes
// no input (keys, clicks, drops) that could start another exchange or change what is being
// sent, and neither do its dialogs; the cursor shows that it is busy. What would otherwise run
// meanwhile waits for its end: the start-up tick, and closing the window. A close lets the exchange
// run to its end, however often it is asked; a line that never goes quiet does not keep the window
// open: `closeGrace` after the first close, the exchange's reply wait is ended, and the window
// closes once that has been told.
class ExchangeLife : public QObject {
    Q_OBJECT
  public:
    ExchangeLife(QWidget& window, device::Unit& unit, std::chrono::milliseconds closeGrace);
    ~ExchangeLife() override;

    // From the start of an exchange until its outcome has been shown.
    bool busy() const;

    // Around the showing of an outcome; the life ends after it unless the outcome started the
    // next exchange.
    void outcomeArrived();
    void outcomeShown();

    // A search for the unit runs on units of its own: the window is held as for an exchange
    // until it has ended and its result has been shown. A close stops it with `stop`.
    void searchStarted(std::function<void()> stop);
    void searchEnded();
    void searchShown();

    // Runs `action` now when no exchange runs, else once it has ended.
    void whenIdle(std::function<void()> action);
    // The window's close: true when it may close now. Otherwise it closes once the exchange has
    // ended; `stopping` tells when the exchange's waits were ended.
    bool mayClose();
    bool stopping() const { return stopping_; }

    bool eventFilter(QObject* watched, QEvent* event) override;

  signals:
    // An exchange has ended and its outcome has been shown.
    void ended();

  private:
    void Hold();
    void Release();
    void EndWaits();

    QWidget& window_;
    device::Unit& unit_;
    QTimer closeGrace_;
    bool holding_ = false;
    bool showingOutcome_ = false;
    std::function<void()> stopSearch_;  // set while a search runs
    bool closeRequested_ = false;
    bool stopping_ = false;
    std::vector<std::function<void()>> waiting_;
};

}  // namespace ui
