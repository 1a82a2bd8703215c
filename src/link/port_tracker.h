#pragma once

#include <QObject>

#include "port_monitor.h"
#include "port_table.h"

namespace seriallink {

// Keeps a port table up to date with what a monitor reports, and tells the port list what to
// show or drop. The port in use is not its business: a number it keeps never moves, and one that
// disappears is reported like any other.
class PortTracker : public QObject {
    Q_OBJECT
  public:
    PortTracker(PortTable table, PortMonitor& monitor, QObject* parent = nullptr);

    const PortTable& table() const;

  signals:
    void portAppeared(const seriallink::PortDevice& device);
    void portDisappeared(const seriallink::PortDevice& device);

  private:
    void report(const std::optional<PortChange>& change);

    PortTable table_;
};

}  // namespace seriallink
