#pragma once

#include <QList>

#include "serial_link.h"

namespace seriallink {

// Tries the port numbers 1..20 in order, each opened and left open until the next is tried (so
// the last one stays open if it opened); pending window events are processed after every try.
// Returns the numbers that opened; the port number is left at 20.
QList<int> ScanPorts(SerialLink& port);

}  // namespace seriallink
