#pragma once

#include <QString>

#include "device/outcome.h"
#include "report.h"
#include "targets.h"

namespace ctl {

// Why a device refused this user, as far as the command line can tell.
struct DeviceAccess {
    QString device;
    QString owner;  // the device's owner and group, by name
    QString group;
    unsigned mode = 0;            // the permission bits
    QString user;                 // who runs the program
    bool inGroup = false;         // this process has the device's group
    bool groupListsUser = false;  // the group database names the user (a login may not have it)
};

// The reading of a device path's owner, group and mode and of this process's user and groups.
DeviceAccess ReadDeviceAccess(const QString& device);

// "permission refused: ..." naming what to do: joining the dialout group only when that group owns
// the device and the user is not in it, else the device's owner and mode.
QString PermissionWords(const DeviceAccess& access);

// A failed unit's code and words into its report: the port-error table's, with the target named
// where it helps (a COM number not in the table, whose table came from `tableSource`).
void DescribeFailure(const Target& target, const device::Outcome& outcome,
                     const QString& tableSource, UnitReport& report);

}  // namespace ctl
