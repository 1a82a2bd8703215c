#include "port_scan.h"

#include <QCoreApplication>

namespace seriallink {

QList<int> ScanPorts(SerialLink& port, const PortTable& table, qint32 baudRate) {
    constexpr int kFirst = 1;
    constexpr int kLast = 20;
    QList<int> found;
    for (int number = kFirst; number <= kLast; ++number) {
        port.ClosePort();
        if (port.OpenPort(LineOf(table, number, baudRate)) == 0) {
            found.append(number);
        } else {
            port.ClosePort();
        }
        // The drain may run here and empty the input of the port just opened.
        QCoreApplication::processEvents();
    }
    return found;
}

LineSettings LineOf(const PortTable& table, int number, qint32 baudRate) {
    const std::optional<PortDevice> device = table.device(number);
    return {device ? device->devicePath : QString(), baudRate};
}

}  // namespace seriallink
