#pragma once

#include <QList>

#include "port_table.h"
#include "serial_link.h"

namespace seriallink {

// Tries the port numbers 1..20 of the table in order at the given speed, each opened and left open
// until the next is tried (so the last one stays open if it opened); pending events are processed
// after every try. Returns the numbers that opened.
QList<int> ScanPorts(SerialLink& port, const PortTable& table, qint32 baudRate);

// The line of a port number: its device in the table (none: a port that does not exist).
LineSettings LineOf(const PortTable& table, int number, qint32 baudRate);

}  // namespace seriallink
