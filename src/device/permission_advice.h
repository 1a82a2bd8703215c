#pragma once

#include <QString>

namespace device {

// Why a device refused this user, as far as the programs can tell.
struct DeviceAccess {
    QString device;
    QString owner;  // the device's owner and group, by name
    QString group;
    unsigned mode = 0;            // the permission bits
    QString user;                 // who runs the program
    bool inGroup = false;         // this process has the device's group
    bool groupListsUser = false;  // the group database names the user (a login may not have it)
};

// The reading of a device path's owner, group and mode and of this process's user and groups;
// one implementation per platform (device_access_posix.cpp, device_access_windows.cpp).
DeviceAccess ReadDeviceAccess(const QString& device);

// What to do about the refusal, one advice in both programs' words: joining the dialout group
// only when that group owns the device and the user is not in it, else the device's owner, group
// and mode. The command line's words start "permission refused: "; the window's are translated in
// the "Message" context.
QString PermissionLineWords(const DeviceAccess& access);
QString PermissionWindowWords(const DeviceAccess& access);

}  // namespace device
