/*
 * Builds an imitation of the kernel's tty tree in a temporary folder and checks which terminals
 * count as ports and what they are called. SysfsTree lays out devices and links with addTerminal
 * and adds attribute files with write; places() then points ListSystemPorts and DescribeSystemPort
 * at the tree instead of the machine's own. Described turns the result into text lines that can be
 * compared in one go.
 */
#include "link/system_ports.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

using seriallink::SystemPort;
using seriallink::SystemPortPlaces;

// A tree shaped like sysfs: the tty class holds links to device directories, as the kernel's does.
class SysfsTree {
  public:
    SysfsTree() {
        places_.ttyClassDir = root_.filePath(QStringLiteral("class/tty"));
        // This folder is named but not created, so the listing has to manage without it.
        places_.persistentNamesDir = root_.filePath(QStringLiteral("by-id"));
        QDir().mkpath(places_.ttyClassDir);
    }

    // A terminal whose device sits at `devicePath` (under the tree's "devices"), or none.
    void addTerminal(const QString& name, const QString& devicePath = QString(),
                     const QByteArray& uartType = QByteArray()) {
        // For ttyUSB0 this gives devices/usb1/1-1/1-1:1.0/ttyUSB0/tty/ttyUSB0, below the adapter's
        // own directory.
        const QString own =
            root_.filePath(QStringLiteral("devices/") +
                           (devicePath.isEmpty() ? QStringLiteral("virtual") : devicePath) +
                           QStringLiteral("/tty/") + name);
        QDir().mkpath(own);
        QFile::link(own, places_.ttyClassDir + QLatin1Char('/') + name);
        // The "device" link is what sets a terminal with hardware apart; tty0 and ptmx get none
        // and must not be listed.
        if (!devicePath.isEmpty()) {
            QFile::link(root_.filePath(QStringLiteral("devices/") + devicePath),
                        own + QStringLiteral("/device"));
        }
        // USB terminals are added without a type, so a missing file must not be taken for type 0.
        if (!uartType.isEmpty()) {
            write(own + QStringLiteral("/type"), uartType + '\n');
        }
    }

    void write(const QString& path, const QByteArray& content) {
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        // ASSERT_TRUE leaves just this helper, not the calling test: a failed write is reported,
        // but the test goes on.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    QString path(const QString& relative) const { return root_.filePath(relative); }
    const SystemPortPlaces& places() const { return places_; }

  private:
    QTemporaryDir root_;
    SystemPortPlaces places_;
};

// Gives "path|description" for each port; a line that ends in '|' has no description.
QStringList Described(const QList<SystemPort>& ports) {
    QStringList lines;
    for (const SystemPort& port : ports) {
        lines << port.devicePath + QLatin1Char('|') + port.description;
    }
    return lines;
}

TEST(SystemPorts, ListsTerminalsWithHardwareAndNamesTheirAdapters) {
    SysfsTree sys;
    sys.addTerminal(QStringLiteral("tty0"));
    sys.addTerminal(QStringLiteral("ptmx"));
    sys.addTerminal(QStringLiteral("ttyS0"), QStringLiteral("pnp0/00:04"), "4");
    // The kernel's spare UART slots: a "type" of 0 says no chip is fitted.
    sys.addTerminal(QStringLiteral("ttyS1"), QStringLiteral("platform/serial8250"), "0");
    sys.addTerminal(QStringLiteral("ttyUSB0"), QStringLiteral("usb1/1-1/1-1:1.0/ttyUSB0"));
    // The product text sits two levels above the terminal's device directory, so it is found by
    // climbing. Its line end must not reach the description.
    sys.write(sys.path(QStringLiteral("devices/usb1/1-1/product")), "FT232R USB UART\n");
    sys.addTerminal(QStringLiteral("ttyACM0"), QStringLiteral("usb1/1-2/1-2:1.0"));
    sys.write(sys.path(QStringLiteral("devices/usb1/1-2/product")), "CDC Serial");
    // An adapter without a product string is not named after the hub it hangs on.
    sys.write(sys.path(QStringLiteral("devices/usb1/product")), "xHCI Host Controller");
    sys.addTerminal(QStringLiteral("ttyUSB1"), QStringLiteral("usb1/1-3/1-3:1.0/ttyUSB1"));
    // The vendor file marks 1-3 as the USB device itself, where the climb has to stop before it
    // reaches the hub's product text in usb1.
    sys.write(sys.path(QStringLiteral("devices/usb1/1-3/idVendor")), "067b");
    // A node in a subdirectory of /dev is named with '!' in sysfs.
    sys.addTerminal(QStringLiteral("serial!port3"), QStringLiteral("platform/board-uart"), "1");

    // The order is by path, not the order in which the terminals were added, and serial!port3 has
    // become serial/port3.
    EXPECT_EQ(Described(seriallink::ListSystemPorts(sys.places())),
              (QStringList{"/dev/serial/port3|", "/dev/ttyACM0|CDC Serial", "/dev/ttyS0|",
                           "/dev/ttyUSB0|FT232R USB UART", "/dev/ttyUSB1|"}));

    const auto adapter =
        seriallink::DescribeSystemPort(QStringLiteral("/dev/ttyUSB0"), sys.places());
    ASSERT_TRUE(adapter);
    EXPECT_EQ(adapter->description, QStringLiteral("FT232R USB UART"));
    // The single lookup applies the same rules as the list: no hardware, then type 0, then a path
    // outside /dev whose last part matches a listed port.
    EXPECT_FALSE(seriallink::DescribeSystemPort(QStringLiteral("/dev/tty0"), sys.places()));
    EXPECT_FALSE(seriallink::DescribeSystemPort(QStringLiteral("/dev/ttyS1"), sys.places()));
    EXPECT_FALSE(seriallink::DescribeSystemPort(QStringLiteral("/tmp/ttyUSB0"), sys.places()));
}

TEST(SystemPorts, NoTtyClassMeansNoPorts) {
    SystemPortPlaces nowhere;
    nowhere.ttyClassDir = QStringLiteral("/nonexistent/class/tty");
    EXPECT_TRUE(seriallink::ListSystemPorts(nowhere).isEmpty());
}

}  // namespace
