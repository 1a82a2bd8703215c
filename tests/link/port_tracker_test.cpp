/*
 * Follows one adapter from plug to unplug and back, with a pseudo-terminal as the device and a
 * monitor the test fires by hand. The monitor's signals change the tracker's table, the tracker
 * announces each change, and LineOf() turns number 2 of that table into the line the port opens.
 */
#include "link/port_tracker.h"

#include <gtest/gtest.h>

#include "link/comm_errors.h"
#include "link/port_scan.h"
#include "link/serial_link.h"
#include "pty_line.h"

namespace {

using seriallink::PortDevice;
using seriallink::PortTable;
using seriallink::SystemPort;

// The test plays the system: it announces plugs and unplugs itself.
class ScriptedMonitor : public seriallink::PortMonitor {
  public:
    void plug(const SystemPort& port) { emit deviceAdded(port); }
    void unplug(const SystemPort& port) { emit deviceRemoved(port); }
};

TEST(PortTracker, AnAdapterPluggedInOpensUnderItsNumberAndIsGoneWhenPulledOut) {
    PtyLine line;
    const SystemPort adapter{QString::fromStdString(line.slavePath()), "test line", "usb-T-if00"};
    const SystemPort other{"/dev/ttyOther", "", ""};
    ScriptedMonitor monitor;
    // The other device holds 1 from the start, so the adapter will get 2.
    seriallink::PortTracker tracker(PortTable::merge({}, {other}), monitor);
    QStringList heard;
    QObject::connect(
        &tracker, &seriallink::PortTracker::portAppeared, [&](const PortDevice& device) {
            heard << QStringLiteral("+COM%1 %2").arg(device.number).arg(device.devicePath);
        });
    QObject::connect(
        &tracker, &seriallink::PortTracker::portDisappeared, [&](const PortDevice& device) {
            heard << QStringLiteral("-COM%1 %2").arg(device.number).arg(device.devicePath);
        });
    // Reads the tracker's table afresh on each call, so it follows every plug and unplug.
    auto lineOfTwo = [&tracker] { return seriallink::LineOf(tracker.table(), 2, 9600); };
    seriallink::SerialLink port;
    EXPECT_EQ(port.OpenPort(lineOfTwo()), seriallink::kNoSuchPort);

    monitor.plug(adapter);
    ASSERT_EQ(port.OpenPort(lineOfTwo()), 0);

    // Another adapter leaving does not disturb the port in use.
    monitor.unplug(other);
    EXPECT_TRUE(port.isOpen());
    EXPECT_EQ(lineOfTwo().devicePath, adapter.devicePath);
    port.ClosePort();

    monitor.unplug(adapter);
    // The pseudo-terminal still exists; the open fails because number 2 has left the table.
    EXPECT_EQ(port.OpenPort(lineOfTwo()), seriallink::kNoSuchPort);
    EXPECT_TRUE(tracker.table().devices().isEmpty());

    monitor.plug(adapter);
    // On its return the adapter gets 2 again, though 1 is free by then.
    EXPECT_EQ(heard, QStringList({"+COM2 " + adapter.devicePath, "-COM1 /dev/ttyOther",
                                  "-COM2 " + adapter.devicePath, "+COM2 " + adapter.devicePath}));
}

}  // namespace
