/*
 * Jobs are taken first in, first out; one wake-up drains the queue, so a later one may find it
 * empty.
 */
#include "job_queue.h"

namespace device {

void JobQueue::post(std::function<void()> job) {
    {
        const std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
    }
    QMetaObject::invokeMethod(this, "runPending", Qt::QueuedConnection);
}

void JobQueue::runPending() {
    for (;;) {
        std::function<void()> job;
        {
            const std::lock_guard lock(mutex_);
            if (jobs_.empty()) {
                return;
            }
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        // Run outside the lock, so that a job may itself post.
        job();
    }
}

}  // namespace device
