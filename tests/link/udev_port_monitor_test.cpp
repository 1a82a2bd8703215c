/*
 * Creates a udev monitor and expects it to be watching at once with no failure text, or to be null
 * with a reason, which skips the test.
 */
#include "link/udev_port_monitor.h"

#include <gtest/gtest.h>

namespace {

TEST(UdevPortMonitor, WatchesUdevsSocketOnceMade) {
    QString failure;
    const std::unique_ptr<seriallink::UdevPortMonitor> monitor =
        seriallink::UdevPortMonitor::Create(failure);
    if (!monitor) {
        EXPECT_FALSE(failure.isEmpty());
        GTEST_SKIP() << "no udev monitor here: " << failure.toStdString();
    }
    EXPECT_TRUE(failure.isEmpty());
    EXPECT_TRUE(monitor->isWatching());
}

}  // namespace
