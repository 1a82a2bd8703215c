// Who owns a device and who asks for it, from the user and group databases.
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <algorithm>
#include <vector>

#include "permission_advice.h"

namespace device {

namespace {

// An id without a database entry comes back as its decimal number, so the result is never empty
// for want of a name.
QString GroupName(gid_t id) {
    const group* entry = ::getgrgid(id);
    return entry != nullptr ? QString::fromLocal8Bit(entry->gr_name) : QString::number(id);
}

QString UserName(uid_t id) {
    const passwd* entry = ::getpwuid(id);
    return entry != nullptr ? QString::fromLocal8Bit(entry->pw_name) : QString::number(id);
}

bool ProcessHasGroup(gid_t id) {
    // POSIX leaves open whether getgroups() includes the effective group, so it is compared
    // separately.
    if (::getegid() == id) {
        return true;
    }
    // A size of 0 only asks for the count; a failure's -1 becomes 0 rather than a huge size.
    std::vector<gid_t> groups(static_cast<std::size_t>(std::max(::getgroups(0, nullptr), 0)));
    const int got = ::getgroups(static_cast<int>(groups.size()), groups.data());
    groups.resize(static_cast<std::size_t>(std::max(got, 0)));
    return std::find(groups.begin(), groups.end(), id) != groups.end();
}

// Reads the database, not the process: a user added to the group after login is listed here while
// ProcessHasGroup still says false.
bool GroupListsUser(gid_t id, const QString& user) {
    const group* entry = ::getgrgid(id);
    if (entry == nullptr) {
        return false;
    }
    for (char** member = entry->gr_mem; *member != nullptr; ++member) {
        if (QString::fromLocal8Bit(*member) == user) {
            return true;
        }
    }
    return false;
}

}  // namespace

DeviceAccess ReadDeviceAccess(const QString& device) {
    DeviceAccess access;
    access.device = device;
    // Filled in before stat(), so a device that cannot be examined still reports who asked.
    access.user = UserName(::geteuid());
    struct stat info {};
    if (::stat(QFile::encodeName(device).constData(), &info) != 0) {
        return access;
    }
    access.owner = UserName(info.st_uid);
    access.group = GroupName(info.st_gid);
    // Keeps the permission bits only: a character device's 020660 becomes 0660.
    access.mode = info.st_mode & 0777u;
    access.inGroup = ProcessHasGroup(info.st_gid);
    access.groupListsUser = GroupListsUser(info.st_gid, access.user);
    return access;
}

}  // namespace device
