#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

#include "port_table.h"
#include "serial_link.h"

namespace seriallink {

// Tries the port numbers 1..20 of the table in order at the given speed, each opened and left open
// until the next is tried (so the last one stays open if it opened); pending events are processed
// after every try. Returns the numbers that opened, and those of serial servers, which are not
// tried.
QList<int> ScanPorts(SerialLink& port, const PortTable& table, qint32 baudRate);

// Whether the line is a port on a serial server (tcp://, rfc2217://).
bool IsNetworkLine(const LineSettings& line);

// The line of a port number: its device in the table (none: a port that does not exist).
LineSettings LineOf(const PortTable& table, int number, qint32 baudRate);

// Why a scan found no port, so that the start-up message can say what to do about it.
enum class NoPortCause {
    NoDevice,          // nothing the port table names is there: an adapter is missing
    PermissionDenied,  // a device is there, but the system refuses it to this user
    Unavailable,       // devices are there, but held by another program or failing
};

struct NoPortReason {
    NoPortCause cause = NoPortCause::NoDevice;
    QStringList refusedDevices;  // the devices refused for lack of permission
};

// Tries to open a device for reading and writing and closes it again at once: the errno of the
// failure, or 0 when it opened.
using DeviceOpenTry = std::function<int(const QString& devicePath)>;
int TryOpenDevice(const QString& devicePath);

// Asks every device of the table once. A refusal weighs more than anything else: joining the
// group that owns the devices is what the user can do about it.
NoPortReason ExplainNoPort(const PortTable& table, const DeviceOpenTry& tryOpen = TryOpenDevice);

}  // namespace seriallink
