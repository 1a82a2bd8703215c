#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "link/port_table.h"

namespace ctl {

// One unit to serve: how the user knows it, its device and a port table in which it has a
// number of its own.
struct Target {
    QString port;  // "COM3"; the device path itself when the table has no number for it
    // The -p names that stand for it, as the user gave them ("/dev/ttyUSB0", "com3"), first
    // given first: a unit given under several names is served once.
    QStringList names;
    QString device;  // empty for a COM number the table does not know
    seriallink::PortTable table;
    int number = 1;
    // The rate a "PORT@RATE" value gives, else --baud's; `findRate` for "@auto" (or --baud auto):
    // found as detect finds it before the command runs.
    std::optional<int> baud;
    bool findRate = false;
};

struct TableLoad {
    seriallink::PortTable table;
    QString source;  // where the COM numbers came from, in words
    QString error;   // a table file that cannot be read or has a line that names no port
};
// The COMn table: the given "ports.txt"-format file, else the window's "ports.txt" where the
// window finds it (WindowPortsFolder) if there is one; then the system's serial devices as the
// window numbers them. The system's list takes a while, so it is read only when the -p values
// need it: when none are given (every port is wanted) or one is a COM name that the file does not
// give.
TableLoad LoadPortTable(const QString& portsFile, const QStringList& given = {});
// Where the window keeps its files for this user, as the window chooses it from this program's
// folder (tn26ctl is installed beside it); nothing is created.
QString WindowPortsFolder();
// The same from a file's content and the system's devices, for tests and the fuzzers: every line
// of the file must name a port.
TableLoad PortTableOf(const QString& fileName, const QByteArray& content,
                      const QList<seriallink::SystemPort>& system);

struct TargetsLoad {
    std::vector<Target> targets;
    QString error;  // a name that can be no port (COM0)
};
// The units the -p values name ("COM3", "/dev/ttyUSB0", "./unit", comma-separated lists), in the
// order given; a unit named twice, under any of its names, is served once. A name with a slash,
// or one that exists in the current directory, is that path; another plain name is in /dev. A
// name may end in "@RATE" (one of the eleven rates, or "auto"): that unit's own rate.
TargetsLoad ResolveTargets(const QStringList& given, const seriallink::PortTable& table);

// A raw tcp:// port's line runs at the server's own rate: when --baud or a port's own rate was
// given, says so on standard error for each such target.
void SayWhereBaudDoesNotApply(bool baudGiven, const std::vector<Target>& targets);

// Whether the target's line is a raw tcp:// port, whose rate is the server's.
bool RateIsTheServers(const Target& target);

}  // namespace ctl
