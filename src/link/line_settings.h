#pragma once

#include <QString>

namespace seriallink {

// What opening the port needs: the device and its speed. Parity, data and stop bits are fixed (no
// parity, 8 data bits, 1 stop bit), so they are not carried.
struct LineSettings {
    QString devicePath;  // empty: no such port
    qint32 baudRate = 9600;

    bool operator==(const LineSettings&) const = default;
};

}  // namespace seriallink
