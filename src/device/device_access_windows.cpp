// Windows grants a COM port to whoever opens it first: a refusal is a port in use, never a
// matter of groups and modes, so only the user who asks is read.
#include <windows.h>

#include "permission_advice.h"

namespace device {

DeviceAccess ReadDeviceAccess(const QString& device) {
    DeviceAccess access;
    access.device = device;
    wchar_t name[256];
    DWORD size = sizeof name / sizeof name[0];
    if (GetUserNameW(name, &size) && size > 0) {
        access.user = QString::fromWCharArray(name, static_cast<int>(size - 1));
    }
    return access;
}

}  // namespace device
