#pragma once

#include <QObject>
#include <deque>
#include <functional>
#include <mutex>

namespace device {

// Runs jobs, handed over from any thread, on the thread this object lives on. The hand-over goes
// through a standard mutex rather than through a functor in Qt's event queue, so that a thread
// checker sees it: Qt's own queue locks in ways such a checker cannot follow.
class JobQueue : public QObject {
    Q_OBJECT
  public:
    using QObject::QObject;

    void post(std::function<void()> job);

  private slots:
    void runPending();

  private:
    std::mutex mutex_;
    std::deque<std::function<void()>> jobs_;
};

}  // namespace device
