#pragma once

#include <QObject>
#include <QString>
#include <memory>

#include "port_table.h"

namespace seriallink {

// News of serial devices plugged in and pulled out while the program runs. The real one listens
// to the system (CreateSystemPortMonitor); tests play it themselves.
class PortMonitor : public QObject {
    Q_OBJECT
  public:
    using QObject::QObject;

  signals:
    // A serial device appeared: its path, description and persistent name, as at start-up.
    void deviceAdded(const seriallink::SystemPort& port);
    // A device went away: its path and, where it had one, its persistent name.
    void deviceRemoved(const seriallink::SystemPort& port);
};

// The system's own news: udev's events on Linux (udev_port_monitor.cpp), the system's port list
// looked at again and again on Windows (port_monitor_windows.cpp). Null, with the reason in
// `failure`, when it cannot be followed.
std::unique_ptr<PortMonitor> CreateSystemPortMonitor(QString& failure, QObject* parent = nullptr);

}  // namespace seriallink
