#include "failure_words.h"

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <algorithm>
#include <vector>

#include "link/comm_errors.h"

namespace ctl {

namespace {

QString GroupName(gid_t id) {
    const group* entry = ::getgrgid(id);
    return entry != nullptr ? QString::fromLocal8Bit(entry->gr_name) : QString::number(id);
}

QString UserName(uid_t id) {
    const passwd* entry = ::getpwuid(id);
    return entry != nullptr ? QString::fromLocal8Bit(entry->pw_name) : QString::number(id);
}

bool ProcessHasGroup(gid_t id) {
    if (::getegid() == id) {
        return true;
    }
    std::vector<gid_t> groups(static_cast<std::size_t>(std::max(::getgroups(0, nullptr), 0)));
    const int got = ::getgroups(static_cast<int>(groups.size()), groups.data());
    groups.resize(static_cast<std::size_t>(std::max(got, 0)));
    return std::find(groups.begin(), groups.end(), id) != groups.end();
}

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

// "crw-rw----"
QString ModeText(unsigned mode) {
    QString text = QStringLiteral("c");
    const char letters[] = "rwxrwxrwx";
    for (int bit = 0; bit < 9; ++bit) {
        text += (mode & (0400u >> bit)) != 0 ? QChar::fromLatin1(letters[bit]) : QChar(u'-');
    }
    return text;
}

// What a unit stopped by a signal had received.
QString StoppedWords(const device::Outcome& outcome) {
    switch (outcome.delivered) {
        case device::Delivered::Nothing:
            return QStringLiteral("stopped: nothing reached the unit");
        case device::Delivered::TextOnly:
            return QStringLiteral("stopped: the text reached the unit, the settings did not");
        case device::Delivered::Everything:
            return QStringLiteral("stopped: everything reached the unit, unconfirmed");
    }
    return {};
}

}  // namespace

DeviceAccess ReadDeviceAccess(const QString& device) {
    DeviceAccess access;
    access.device = device;
    access.user = UserName(::geteuid());
    struct stat info {};
    if (::stat(QFile::encodeName(device).constData(), &info) != 0) {
        return access;
    }
    access.owner = UserName(info.st_uid);
    access.group = GroupName(info.st_gid);
    access.mode = info.st_mode & 0777u;
    access.inGroup = ProcessHasGroup(info.st_gid);
    access.groupListsUser = GroupListsUser(info.st_gid, access.user);
    return access;
}

QString PermissionWords(const DeviceAccess& access) {
    if (access.group == QLatin1String("dialout") && !access.inGroup) {
        if (access.groupListsUser) {
            return QStringLiteral(
                       "permission refused: %1 joined the dialout group, which has %2, after "
                       "this session began: log out and in again")
                .arg(access.user, access.device);
        }
        return QStringLiteral(
                   "permission refused: %1 belongs to the dialout group and %2 is not in it: "
                   "sudo usermod -aG dialout %2, then log out and in again")
            .arg(access.device, access.user);
    }
    if (access.owner.isEmpty()) {
        return QStringLiteral("permission refused: %1").arg(access.device);
    }
    return QStringLiteral(
               "permission refused: %1 is %2, owner %3, group %4; %5 may not read and "
               "write it")
        .arg(access.device, ModeText(access.mode), access.owner, access.group, access.user);
}

void DescribeFailure(const Target& target, const device::Outcome& outcome,
                     const QString& tableSource, UnitReport& report) {
    report.error = QString::fromStdString(device::FailureCode(outcome));
    report.message = QString::fromStdString(device::FailureText(outcome));
    if (outcome.failure == device::Failure::Stopped) {
        report.message = StoppedWords(outcome);
        return;
    }
    if (outcome.failure != device::Failure::PortNotOpened) {
        return;
    }
    switch (outcome.portError) {
        case seriallink::kNoSuchPort:
            if (target.device.isEmpty()) {
                report.message =
                    QStringLiteral(
                        "no such port: %1 is not in the COM table (from %2); 'tn26ctl ports' "
                        "lists the ports there are")
                        .arg(target.port, tableSource);
            } else {
                report.message =
                    QStringLiteral("no such port: %1 does not exist").arg(target.device);
            }
            break;
        case seriallink::kCommStateFailed:
            report.message = target.device + QStringLiteral(" is ") + report.message;
            break;
        case seriallink::kPermissionDenied:
            report.message = PermissionWords(ReadDeviceAccess(target.device));
            break;
        default:
            break;
    }
}

}  // namespace ctl
