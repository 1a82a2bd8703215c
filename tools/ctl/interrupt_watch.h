#pragma once

#include <QObject>

class QSocketNotifier;

namespace ctl {

// Turns Ctrl-C (SIGINT), SIGTERM and SIGHUP into the `interrupted` signal on the Qt thread: the
// handler only writes the signal's number to a pipe, the event loop does the rest. The first
// signal is delivered this way; a second one ends the program at once. One watch at a time.
class InterruptWatch : public QObject {
    Q_OBJECT
  public:
    InterruptWatch();
    ~InterruptWatch() override;

    // The first signal caught, 0 before any, and its short name ("INT").
    int signalNumber() const { return signalNumber_; }
    const char* signalName() const;

  signals:
    void interrupted();

  private:
    // Takes the news on the Qt thread: from the signal pipe (interrupt_watch.cpp) or from the
    // console's control handler (interrupt_watch_windows.cpp, through InterruptNews).
    void onPipe();
    friend struct InterruptNews;
    QSocketNotifier* notifier_ = nullptr;
    int signalNumber_ = 0;
};

}  // namespace ctl
