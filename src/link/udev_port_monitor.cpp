/*
 * Turns udev's events for terminals into deviceAdded and deviceRemoved signals. Create sets up the
 * udev context and its monitor and hands both to the object, which owns them until its destructor.
 * A socket notifier on the monitor's descriptor calls receive from the event loop, so signals come
 * only while that loop runs. An added device is looked up in the system's port list; a removed one
 * is described from the event itself.
 */
#include "udev_port_monitor.h"

#include <libudev.h>

#include <QStringList>
#include <cstring>

#include "system_ports.h"

namespace seriallink {

namespace {

// The closing slash keeps a folder whose name merely begins the same from matching, and leaves the
// bare link name after the cut.
const QString kPersistentNamePrefix = QLatin1String(kPersistentNamesDir) + QLatin1Char('/');

// The by-id name among a device's links ("DEVLINKS": paths separated by spaces).
QString PersistentName(udev_device* device) {
    // A device without the property gives a null pointer, which becomes an empty string and so an
    // empty name.
    const QString links =
        QString::fromLocal8Bit(udev_device_get_property_value(device, "DEVLINKS"));
    for (const QString& link : links.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (link.startsWith(kPersistentNamePrefix)) {
            return link.mid(kPersistentNamePrefix.size());
        }
    }
    return QString();
}

}  // namespace

std::unique_ptr<UdevPortMonitor> UdevPortMonitor::Create(QString& failure, QObject* parent) {
    udev* context = udev_new();
    if (!context) {
        failure = QStringLiteral("udev is not available");
        return nullptr;
    }
    // "udev" asks for events after udev's rules have run; "kernel" would deliver them before the
    // links are made.
    udev_monitor* monitor = udev_monitor_new_from_netlink(context, "udev");
    if (!monitor) {
        udev_unref(context);
        failure = QStringLiteral("udev's event socket cannot be opened");
        return nullptr;
    }
    // The filter is set before receiving starts, so no event of another subsystem gets into the
    // queue.
    const int filtered = udev_monitor_filter_add_match_subsystem_devtype(monitor, "tty", nullptr);
    // Carries the first failing step's result, a negative errno, which is why strerror below gets
    // it negated.
    const int receiving = filtered < 0 ? filtered : udev_monitor_enable_receiving(monitor);
    if (receiving < 0) {
        udev_monitor_unref(monitor);
        udev_unref(context);
        failure = QStringLiteral("udev's events cannot be received: %1")
                      .arg(QString::fromLocal8Bit(std::strerror(-receiving)));
        return nullptr;
    }
    // The constructor is private, out of make_unique's reach. From here the object holds both
    // references.
    return std::unique_ptr<UdevPortMonitor>(new UdevPortMonitor(context, monitor, parent));
}

UdevPortMonitor::UdevPortMonitor(udev* context, udev_monitor* monitor, QObject* parent)
    : PortMonitor(parent),
      context_(context),
      monitor_(monitor),
      notifier_(udev_monitor_get_fd(monitor), QSocketNotifier::Read) {
    connect(&notifier_, &QSocketNotifier::activated, this, &UdevPortMonitor::receive);
}

UdevPortMonitor::~UdevPortMonitor() {
    // The notifier is a member and outlives this body, so it must stop watching before the monitor
    // closes the descriptor.
    notifier_.setEnabled(false);
    udev_monitor_unref(monitor_);
    udev_unref(context_);
}

bool UdevPortMonitor::isWatching() const {
    return notifier_.isValid() && notifier_.isEnabled();
}

void UdevPortMonitor::receive() {
    // The socket does not block: every event waiting is taken, then the loop ends.
    while (udev_device* device = udev_monitor_receive_device(monitor_)) {
        const char* action = udev_device_get_action(device);
        const char* node = udev_device_get_devnode(device);
        // Either can be null, and such an event is only released. Actions other than "add" and
        // "remove" are dropped too.
        if (action && node) {
            const QString devicePath = QString::fromLocal8Bit(node);
            if (std::strcmp(action, "add") == 0) {
                // Gives nothing for a terminal that is no serial port, so a new pseudo-terminal
                // raises no signal.
                if (const std::optional<SystemPort> port = DescribeSystemPort(devicePath)) {
                    emit deviceAdded(*port);
                }
            } else if (std::strcmp(action, "remove") == 0) {
                // The device's sysfs entry is gone by now, so the path and stable name come from
                // the event and the product stays empty. No serial check is made here: the signal
                // can name a device that was never announced.
                emit deviceRemoved(SystemPort{devicePath, QString(), PersistentName(device)});
            }
        }
        // Each received device carries a reference of its own, released on every round, whatever
        // the event was.
        udev_device_unref(device);
    }
}

std::unique_ptr<PortMonitor> CreateSystemPortMonitor(QString& failure, QObject* parent) {
    return UdevPortMonitor::Create(failure, parent);
}

}  // namespace seriallink
