#pragma once

#include <QThread>
#include <condition_variable>
#include <mutex>

namespace device {

// A thread with an event loop whose end the owner waits for through a standard mutex, so that a
// thread checker sees everything the thread did as done before what the owner does next.
class WorkerThread : public QThread {
  public:
    using QThread::QThread;

    // Returns once the thread has left its event loop (ended by quit()).
    void awaitEnd();

  protected:
    void run() override;

  private:
    std::mutex mutex_;
    std::condition_variable left_;
    bool hasLeft_ = false;
};

}  // namespace device
