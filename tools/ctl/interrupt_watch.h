#pragma once

#include <QObject>

class QSocketNotifier;

namespace ctl {

// Turns Ctrl-C (SIGINT) and SIGTERM into the `interrupted` signal on the Qt thread: the handler
// only writes a byte to a pipe, the event loop does the rest. The first signal is delivered this
// way; a second one ends the program at once. One watch at a time.
class InterruptWatch : public QObject {
    Q_OBJECT
  public:
    InterruptWatch();
    ~InterruptWatch() override;

  signals:
    void interrupted();

  private:
    void onPipe();
    QSocketNotifier* notifier_ = nullptr;
};

}  // namespace ctl
