#pragma once

#include <QSocketNotifier>
#include <QString>
#include <memory>

#include "port_monitor.h"

struct udev;
struct udev_monitor;

namespace seriallink {

// Serial devices plugged in and out, from udev's events on the "tty" subsystem: the monitor's
// socket is watched by the event loop, so news arrives as soon as udev has set the device up
// (its /dev/serial/by-id link included).
class UdevPortMonitor final : public PortMonitor {
    Q_OBJECT
  public:
    // Null, with the reason in `failure`, when udev's monitor cannot be set up (a sandbox without
    // udev's netlink socket, say).
    static std::unique_ptr<UdevPortMonitor> Create(QString& failure, QObject* parent = nullptr);
    ~UdevPortMonitor() override;

    // True while the event loop watches the monitor's socket.
    bool isWatching() const;

  private:
    UdevPortMonitor(udev* context, udev_monitor* monitor, QObject* parent);
    void receive();

    udev* context_;
    udev_monitor* monitor_;
    QSocketNotifier notifier_;
};

}  // namespace seriallink
