#pragma once

#include <QObject>

#include "port_table.h"

namespace seriallink {

// News of serial devices plugged in and pulled out while the program runs. The real one listens
// to the system (UdevPortMonitor); tests play it themselves.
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

}  // namespace seriallink
