/*
 * Runs the event loop and then raises a flag under a mutex, which awaitEnd() waits for before
 * joining.
 */
#include "worker_thread.h"

namespace device {

void WorkerThread::run() {
    exec();
    const std::lock_guard lock(mutex_);
    hasLeft_ = true;
    left_.notify_all();
}

void WorkerThread::awaitEnd() {
    {
        std::unique_lock lock(mutex_);
        left_.wait(lock, [this] { return hasLeft_; });
    }
    // The flag is raised inside run(), so the thread may still be finishing here.
    wait();
}

}  // namespace device
