#pragma once

#include <QList>
#include <QString>
#include <optional>

#include "port_table.h"

namespace seriallink {

// Where the system shows its terminals and the stable names of its serial adapters; a test
// gives a tree of its own.
struct SystemPortPlaces {
    QString ttyClassDir = QStringLiteral("/sys/class/tty");
    QString persistentNamesDir = QString::fromLatin1(kPersistentNamesDir);
};

// The serial ports the system has now: the terminals with a device behind them (virtual consoles
// and pseudo-terminals have none), except the UART slots the kernel reserves without a chip
// fitted. Read from sysfs names and a few small attributes: the window lists them at every start.
QList<SystemPort> ListSystemPorts(const SystemPortPlaces& places = {});

// A device named without its folder ("ttyUSB0", "COM25") as the system opens it: "/dev/ttyUSB0" on
// Linux; on Windows the name itself, which the communications calls open among the devices.
QString SystemDevicePath(const QString& name);

// One device node as ListSystemPorts describes it; nothing when it is no serial port.
std::optional<SystemPort> DescribeSystemPort(const QString& devicePath,
                                             const SystemPortPlaces& places = {});

}  // namespace seriallink
