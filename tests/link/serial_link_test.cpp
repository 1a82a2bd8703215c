/*
 * Puts a SerialLink on one end of a pseudo-terminal and a PtyLine on the other, and checks
 * opening, closing, sending and port scanning without hardware. LineFor and LineOf produce the
 * settings that OpenPort takes; OpenPort answers 0 on success and a seriallink code otherwise.
 * Bytes a test passes to line.send arrive at the port, and line.receive returns what the port
 * wrote. The lines are declared before the ports that use them, so the ports are destroyed first.
 */
#include "link/serial_link.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <thread>

#include "link/comm_errors.h"
#include "link/port_scan.h"
#include "link/send_command.h"
#include "pty_line.h"
#include "support/hostile_server.h"

namespace {

using namespace std::chrono_literals;
using protocol::Bytes;
using seriallink::PortDevice;
using seriallink::PortTable;
using seriallink::SerialLink;

TEST(SerialLink, OpenAndCloseAreIdempotent) {
    PtyLine line;
    SerialLink port;
    EXPECT_FALSE(port.isOpen());
    port.ClosePort();
    // The second call meets a device this same port already holds; it has to answer 0, not
    // kPortInUse.
    EXPECT_EQ(port.OpenPort(LineFor(line)), 0);
    EXPECT_EQ(port.OpenPort(LineFor(line)), 0);
    EXPECT_TRUE(port.isOpen());
    port.ClosePort();
    port.ClosePort();
    EXPECT_FALSE(port.isOpen());
    EXPECT_EQ(port.OpenPort(LineFor(line)), 0);
}

TEST(SerialLink, MissingDeviceOrUnknownNumberIsNoSuchPort) {
    const PortTable table({PortDevice{1, "/dev/tn26-no-such-device", QString()}});
    SerialLink port;
    // Two ways to the same code: number 1 is in the table but its path does not exist, while
    // number 2 has no entry at all.
    EXPECT_EQ(port.OpenPort(seriallink::LineOf(table, 1, 9600)), seriallink::kNoSuchPort);
    EXPECT_EQ(port.OpenPort(seriallink::LineOf(table, 2, 9600)), seriallink::kNoSuchPort);
    EXPECT_FALSE(port.isOpen());
}

TEST(SerialLink, DeviceHeldByAnotherIsInUseUntilReleased) {
    PtyLine line;
    SerialLink first;
    SerialLink second;
    ASSERT_EQ(first.OpenPort(LineFor(line)), 0);
    // Both ports live in one process, so a hold that counts per process, such as a POSIX record
    // lock, would not be enough to pass here.
    EXPECT_EQ(second.OpenPort(LineFor(line)), seriallink::kPortInUse);
    EXPECT_FALSE(second.isOpen());
    first.ClosePort();
    EXPECT_EQ(second.OpenPort(LineFor(line)), 0);
}

TEST(SerialLink, RefusedDeviceIsPermissionDenied) {
    PtyLine line;
    ASSERT_EQ(::chmod(line.slavePath().c_str(), 0), 0);
    // A user such as root passes the mode check even at mode 0, so the open would succeed and the
    // expectation below would fail for no fault of the port.
    if (::access(line.slavePath().c_str(), R_OK | W_OK) == 0) {
        GTEST_SKIP() << "running with rights that ignore file modes";
    }
    SerialLink port;
    EXPECT_EQ(port.OpenPort(LineFor(line)), seriallink::kPermissionDenied);
}

// The line's speed reaches the device; opening on another line first closes the one open.
TEST(SerialLink, OpensOnTheLineItIsGiven) {
    PtyLine first;
    PtyLine second;
    SerialLink port;
    // Terminal settings belong to the device, not to a descriptor, so a second descriptor reads
    // back what the port set. O_NOCTTY keeps the terminal from becoming the controlling one, and
    // O_NONBLOCK keeps the open from waiting for a carrier. The open has to succeed while the port
    // holds the device.
    auto speed = [](const PtyLine& line) {
        termios settings{};
        const int fd = ::open(line.slavePath().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
        EXPECT_GE(fd, 0);
        EXPECT_EQ(::tcgetattr(fd, &settings), 0);
        ::close(fd);
        return ::cfgetospeed(&settings);
    };
    ASSERT_EQ(port.OpenPort(LineFor(first, 38400)), 0);
    EXPECT_EQ(speed(first), static_cast<speed_t>(B38400));
    ASSERT_EQ(port.OpenPort(LineFor(second, 115200)), 0);
    EXPECT_EQ(speed(second), static_cast<speed_t>(B115200));

    // The first line is free again: another port can take it.
    SerialLink other;
    EXPECT_EQ(other.OpenPort(LineFor(first)), 0);
}

TEST(SerialLink, ClosingDiscardsWaitingInput) {
    PtyLine line;
    SerialLink port;
    ASSERT_EQ(port.OpenPort(LineFor(line)), 0);
    // With draining off, the three bytes stay where waitingCount can count them.
    port.setDrainsArrivals(false);
    line.send({0x01, 0x02, 0x03});
    // The bytes need time to cross the terminal; without the pause the count could be taken too
    // early.
    std::this_thread::sleep_for(30ms);
    EXPECT_EQ(port.waitingCount(), 3);
    port.ClosePort();
    EXPECT_EQ(port.waitingCount(), 0);
    ASSERT_EQ(port.OpenPort(LineFor(line)), 0);
    // A second zero after reopening shows that the bytes were not left in the terminal's own queue
    // to turn up on the next open.
    EXPECT_EQ(port.waitingCount(), 0);
}

TEST(SendCommand, PutsTheFiveFrameBytesOnTheLine) {
    PtyLine line;
    SerialLink port;
    ASSERT_EQ(port.OpenPort(LineFor(line)), 0);
    seriallink::SendCommand(port, 0x17, 0x00, 0x00, 0xFF);
    seriallink::SendCommand(port, 0x26, 0x27, 0x28, 0x29);
    // Each frame is 0x55 and the four arguments in call order, with nothing between frames. The
    // zeros and 0xFF must pass unchanged, and the distinct values 26 to 29 would show up any
    // swapped arguments.
    EXPECT_EQ(line.receive(), (Bytes{0x55, 0x17, 0x00, 0x00, 0xFF, 0x55, 0x26, 0x27, 0x28, 0x29}));
}

TEST(SendCommand, ClosedOrHungUpPortIsIgnored) {
    PtyLine line;
    SerialLink port;
    seriallink::SendCommand(port, 0x03, 0x01, 0x00, 0xFF);
    EXPECT_FALSE(port.write(Bytes{0x55}));
    EXPECT_EQ(line.receive(50ms), Bytes{});

    ASSERT_EQ(port.OpenPort(LineFor(line)), 0);
    line.hangUp();
    seriallink::SendCommand(port, 0x03, 0x01, 0x00, 0xFF);
    // The port was opened before the hang-up, so the refusal comes from the lost line and not from
    // a port that was never open.
    EXPECT_FALSE(port.write(Bytes{0x55}));
    port.ClosePort();
}

TEST(ScanPorts, ListsThePortsThatOpenAndStopsAtTwenty) {
    PtyLine three;
    PtyLine five;
    PtyLine seven;
    PtyLine twenty;
    auto entry = [](const PtyLine& line, int number) {
        return PortDevice{number, QString::fromStdString(line.slavePath()), QString()};
    };
    const PortTable table({entry(three, 3), PortDevice{4, "/dev/tn26-no-such-device", QString()},
                           entry(five, 5), entry(seven, 7), entry(twenty, 20)});
    SerialLink holder;
    ASSERT_EQ(holder.OpenPort(seriallink::LineOf(table, 7, 9600)), 0);

    SerialLink port;
    // Number 4 does not exist and 7 is held by the other port, so both are left out. The scan
    // reaches 20 and leaves that port open.
    EXPECT_EQ(seriallink::ScanPorts(port, table, 9600), (QList<int>{3, 5, 20}));
    EXPECT_TRUE(port.isOpen());

    // The scan left this port on number 20, so it must let go before the holder can take it.
    port.ClosePort();
    holder.ClosePort();
    ASSERT_EQ(holder.OpenPort(seriallink::LineOf(table, 20, 9600)), 0);
    // Now 7 is free and 20 is taken: 7 is listed, 20 is not, and the port ends closed.
    EXPECT_EQ(seriallink::ScanPorts(port, table, 9600), (QList<int>{3, 5, 7}));
    EXPECT_FALSE(port.isOpen());
}

TEST(ScanPorts, ListsSerialServersWithoutConnecting) {
    PtyLine three;
    HostileServer silent(hostile::Silent);
    QList<PortDevice> devices{PortDevice{3, QString::fromStdString(three.slavePath()), QString()}};
    for (int number = 4; number <= seriallink::kLastComNumber; ++number) {
        // Odd numbers get a tcp address and even ones rfc2217, so both kinds are covered. The
        // server really listens, which lets accepted() reveal a connection attempt.
        devices.append(PortDevice{number, silent.url(number % 2 ? "tcp" : "rfc2217"), QString()});
    }
    SerialLink port;
    QList<int> expected{3};
    for (int number = 4; number <= seriallink::kLastComNumber; ++number) {
        expected.append(number);
    }
    EXPECT_EQ(seriallink::ScanPorts(port, PortTable(devices), 9600), expected);
    EXPECT_EQ(silent.accepted(), 0);
    EXPECT_FALSE(port.isOpen());
}

}  // namespace
