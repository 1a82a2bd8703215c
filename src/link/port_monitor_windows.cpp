// Adapters plugged in and out on Windows: the system's port list, looked at again every second
// and compared with the last look.
#include <QTimer>
#include <algorithm>

#include "port_monitor.h"
#include "system_ports.h"

namespace seriallink {

namespace {

constexpr int kLookIntervalMs = 1000;

class PortListMonitor final : public PortMonitor {
  public:
    // The first look is taken before the timer starts, so ports already present are not announced
    // as added.
    explicit PortListMonitor(QObject* parent) : PortMonitor(parent), known_(ListSystemPorts()) {
        timer_.setInterval(kLookIntervalMs);
        connect(&timer_, &QTimer::timeout, this, &PortListMonitor::look);
        timer_.start();
    }

  private:
    // Only the path counts: a port whose description changed between two looks is no news.
    static bool Lists(const QList<SystemPort>& ports, const SystemPort& port) {
        return std::any_of(ports.begin(), ports.end(), [&](const SystemPort& other) {
            return other.devicePath == port.devicePath;
        });
    }

    void look() {
        const QList<SystemPort> now = ListSystemPorts();
        // Departures are told before arrivals, so a listener can free a number before a newcomer
        // asks for one. A port that leaves and returns under the same path between two looks goes
        // unnoticed.
        for (const SystemPort& port : known_) {
            if (!Lists(now, port)) {
                emit deviceRemoved(port);
            }
        }
        for (const SystemPort& port : now) {
            if (!Lists(known_, port)) {
                emit deviceAdded(port);
            }
        }
        known_ = now;
    }

    QList<SystemPort> known_;
    QTimer timer_;
};

}  // namespace

// This monitor is never null, so the failure text stays untouched.
std::unique_ptr<PortMonitor> CreateSystemPortMonitor(QString&, QObject* parent) {
    return std::make_unique<PortListMonitor>(parent);
}

}  // namespace seriallink
