#include "port_scan.h"

#include <QCoreApplication>
#include <cerrno>

#include "network_address.h"

namespace seriallink {

QList<int> ScanPorts(SerialLink& port, const PortTable& table, qint32 baudRate) {
    constexpr int kFirst = 1;
    constexpr int kLast = 20;
    QList<int> found;
    for (int number = kFirst; number <= kLast; ++number) {
        port.ClosePort();
        const LineSettings line = LineOf(table, number, baudRate);
        // A serial server is listed as it stands and reached when an exchange uses it: one
        // that does not answer must not hold the scan, and a connection can take its port
        // from another program.
        if (IsNetworkLine(line)) {
            found.append(number);
            continue;
        }
        if (port.OpenPort(line) == 0) {
            found.append(number);
        } else {
            port.ClosePort();
        }
        // The drain may run here and empty the input of the port just opened.
        QCoreApplication::processEvents();
    }
    return found;
}

bool IsNetworkLine(const LineSettings& line) {
    return ParseNetworkPort(line.devicePath).has_value();
}

LineSettings LineOf(const PortTable& table, int number, qint32 baudRate) {
    const std::optional<PortDevice> device = table.device(number);
    return {device ? device->devicePath : QString(), baudRate};
}

NoPortReason ExplainNoPort(const PortTable& table, const DeviceOpenTry& tryOpen) {
    NoPortReason reason;
    bool present = false;
    for (const PortDevice& device : table.devices()) {
        const int error = tryOpen(device.devicePath);
        if (error == EACCES) {
            reason.refusedDevices.append(device.devicePath);
        }
        // No node, or a node whose hardware is gone.
        present = present || (error != ENOENT && error != ENODEV && error != ENXIO);
    }
    if (!reason.refusedDevices.isEmpty()) {
        reason.cause = NoPortCause::PermissionDenied;
    } else if (present) {
        reason.cause = NoPortCause::Unavailable;
    }
    return reason;
}

}  // namespace seriallink
