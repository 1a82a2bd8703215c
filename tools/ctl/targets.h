#pragma once

#include <QString>
#include <QStringList>
#include <vector>

#include "link/port_table.h"

namespace ctl {

// One unit to serve: how the user knows it, its device and a port table in which it has a
// number of its own.
struct Target {
    QString port;    // "COM3"; the device path itself when the table has no number for it
    QString device;  // empty for a COM number the table does not know
    seriallink::PortTable table;
    int number = 1;
};

struct TableLoad {
    seriallink::PortTable table;
    QString error;
};
// The COMn table: the given "ports.txt"-format file, else "ports.txt" in the current directory
// if there is one; then the system's serial devices as the window numbers them.
TableLoad LoadPortTable(const QString& portsFile);

// The units the -p values name ("COM3", "/dev/ttyUSB0", comma-separated lists), in the order
// given; a unit named twice, under any of its names, is served once.
std::vector<Target> ResolveTargets(const QStringList& given, const seriallink::PortTable& table);

}  // namespace ctl
