#include "port_scan.h"

#include <QCoreApplication>

namespace seriallink {

QList<int> ScanPorts(SerialLink& port) {
    constexpr int kFirst = 1;
    constexpr int kLast = 20;
    QList<int> found;
    for (int number = kFirst; number <= kLast; ++number) {
        port.ClosePort();
        port.setPortNumber(number);
        if (port.OpenPort() == 0) {
            found.append(number);
        } else {
            port.ClosePort();
        }
        // The drain may run here and empty the input of the port just opened.
        QCoreApplication::processEvents();
    }
    return found;
}

}  // namespace seriallink
