/*
 * Turns a monitor's plug and unplug news into changes of the port table, then into signals, which
 * go out once the table already holds the change.
 */
#include "port_tracker.h"

namespace seriallink {

PortTracker::PortTracker(PortTable table, PortMonitor& monitor, QObject* parent)
    : QObject(parent), table_(std::move(table)) {
    // With this as context, the connection ends when the tracker is destroyed.
    connect(&monitor, &PortMonitor::deviceAdded, this,
            [this](const SystemPort& port) { report(table_.addDevice(port)); });
    connect(&monitor, &PortMonitor::deviceRemoved, this,
            [this](const SystemPort& port) { report(table_.removeDevice(port)); });
}

const PortTable& PortTracker::table() const {
    return table_;
}

void PortTracker::report(const std::optional<PortChange>& change) {
    // Empty when the table had nothing to change, so no signal goes out.
    if (!change) {
        return;
    }
    switch (change->kind) {
        case PortChange::Kind::Appeared:
            emit portAppeared(change->device);
            break;
        case PortChange::Kind::Disappeared:
            emit portDisappeared(change->device);
            break;
    }
}

}  // namespace seriallink
