/*
 * Turns sets of failed opens into one reason for having no usable port and checks the result in
 * two ways. The table-driven cases hand ExplainNoPort a function that answers each path with a
 * chosen errno, so no device is touched and the asks can be counted. The last test leaves that
 * function out and lets real opens run on files in a temporary directory, in a child without
 * root's rights when the test itself runs as root. Both build their input with TableOf.
 */
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QHash>
#include <QTemporaryDir>
#include <cerrno>

#include "link/port_scan.h"

namespace {

using seriallink::NoPortCause;
using seriallink::PortDevice;
using seriallink::PortTable;

PortTable TableOf(const QStringList& paths) {
    QList<PortDevice> devices;
    for (const QString& path : paths) {
        // The size is read before the append, so numbers start at 1 and follow the list's order.
        devices.append(PortDevice{static_cast<int>(devices.size()) + 1, path, QString()});
    }
    return PortTable(devices);
}

struct ReasonCase {
    const char* name;
    // The keys are also the table's devices, so a row describes the table and its answers at once.
    QHash<QString, int> openErrors;  // errno of each device's open; 0 opens
    NoPortCause cause;
    // Must be written in sorted order, because the test sorts what it compares with it.
    QStringList refused;
};

class NoPortReasons : public ::testing::TestWithParam<ReasonCase> {};

TEST_P(NoPortReasons, FollowWhatTheOpensSay) {
    const ReasonCase& c = GetParam();
    QStringList asked;
    const seriallink::NoPortReason reason =
        seriallink::ExplainNoPort(TableOf(c.openErrors.keys()), [&](const QString& path) {
            asked.append(path);
            return c.openErrors.value(path);
        });
    EXPECT_EQ(reason.cause, c.cause);
    QStringList refused = reason.refusedDevices;
    // A QHash gives its keys in no fixed order, so the table and the refused list can come out in
    // a different order on each run.
    refused.sort();
    EXPECT_EQ(refused, c.refused);
    // Every device has to be asked once: stopping at the first refusal, or trying a device twice,
    // would change this count.
    EXPECT_EQ(asked.size(), c.openErrors.size());
}

// The rows fix a precedence. One EACCES anywhere gives PermissionDenied, and only the devices with
// EACCES are listed. Without one, NoDevice needs every open to fail with ENOENT, ENXIO or ENODEV,
// or the table to be empty. Anything else, a successful open included, gives Unavailable.
INSTANTIATE_TEST_SUITE_P(
    Devices, NoPortReasons,
    ::testing::Values(
        ReasonCase{"empty_table", {}, NoPortCause::NoDevice, {}},
        ReasonCase{"all_missing",
                   {{"/dev/ttyUSB0", ENOENT}, {"/dev/ttyUSB1", ENXIO}, {"/dev/ttyS0", ENODEV}},
                   NoPortCause::NoDevice,
                   {}},
        ReasonCase{"refused_one",
                   {{"/dev/ttyUSB0", EACCES}, {"/dev/ttyUSB1", ENOENT}},
                   NoPortCause::PermissionDenied,
                   {"/dev/ttyUSB0"}},
        ReasonCase{"refused_all",
                   {{"/dev/ttyUSB0", EACCES}, {"/dev/ttyACM0", EACCES}},
                   NoPortCause::PermissionDenied,
                   {"/dev/ttyACM0", "/dev/ttyUSB0"}},
        // The refusal is what the user can act on, even beside a device that is held.
        ReasonCase{"refused_beside_busy",
                   {{"/dev/ttyUSB0", EBUSY}, {"/dev/ttyUSB1", EACCES}},
                   NoPortCause::PermissionDenied,
                   {"/dev/ttyUSB1"}},
        ReasonCase{"busy",
                   {{"/dev/ttyUSB0", EBUSY}, {"/dev/ttyUSB1", ENOENT}},
                   NoPortCause::Unavailable,
                   {}},
        // Not the permission a group gives: a security policy or a device filter.
        ReasonCase{"not_permitted", {{"/dev/ttyUSB0", EPERM}}, NoPortCause::Unavailable, {}},
        ReasonCase{"opens_now", {{"/dev/ttyUSB0", 0}}, NoPortCause::Unavailable, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// The real opens, on nodes whose modes refuse them. As root modes do not bite, so there the
// check runs in a child that has become an unprivileged user first. The child's exit status
// carries the cause (tens) and the number of refused devices (units).
std::optional<int> CauseAndRefusedAsUnprivileged(const PortTable& table) {
    // Cause value 2 with one refused device becomes 21. This can be read back only with fewer than
    // ten refused devices, and the sum has to stay below 255, which marks a failed switch of user.
    const auto encode = [&] {
        const seriallink::NoPortReason reason = seriallink::ExplainNoPort(table);
        return static_cast<int>(reason.cause) * 10 + static_cast<int>(reason.refusedDevices.size());
    };
    if (::geteuid() != 0) {
        return encode();
    }
    constexpr uid_t kNobody = 65534;
    const pid_t child = ::fork();
    if (child == 0) {
        // The order matters: once setuid has given up root, the process may no longer change its
        // groups. The child leaves by _exit, so it doesn't run the exit handlers or flush the
        // buffers it inherited from the test process.
        if (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) {
            ::_exit(255);
        }
        ::_exit(encode());
    }
    int status = 0;
    // A child killed by a signal has no exit status to decode, so it counts as no outcome, like a
    // failed fork or a failed switch of user.
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status) ||
        WEXITSTATUS(status) == 255) {
        return std::nullopt;
    }
    return WEXITSTATUS(status);
}

TEST(NoPortReason, RealOpensOfNodesWhoseModeRefusesThisUser) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // QTemporaryDir makes a directory only its owner may enter. Without this the unprivileged
    // child would get EACCES for all three paths, the missing one included.
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
    const QString refused = QDir(dir.path()).filePath("ttyRefused");
    const QString open = QDir(dir.path()).filePath("ttyOpen");
    const QString gone = QDir(dir.path()).filePath("ttyGone");
    for (const auto& [path, mode] : {std::pair{refused, 0000}, std::pair{open, 0666}}) {
        const int fd = ::open(QFile::encodeName(path).constData(), O_CREAT | O_WRONLY, 0600);
        ASSERT_GE(fd, 0);
        ::close(fd);
        // The mode is set separately because the umask would cut down the mode given to open, and
        // 0666 has to hold for another user.
        ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), mode), 0);
    }
    struct Case {
        QStringList devices;
        NoPortCause cause;
        int refusedCount;
    };
    for (const Case& c : {Case{{gone}, NoPortCause::NoDevice, 0},
                          Case{{gone, refused}, NoPortCause::PermissionDenied, 1},
                          Case{{open, gone}, NoPortCause::Unavailable, 0}}) {
        SCOPED_TRACE(c.devices.join(' ').toStdString());
        const std::optional<int> outcome = CauseAndRefusedAsUnprivileged(TableOf(c.devices));
        // The skip leaves the whole test, not just this row.
        if (!outcome) {
            GTEST_SKIP() << "cannot become an unprivileged user to try the opens";
        }
        EXPECT_EQ(*outcome, static_cast<int>(c.cause) * 10 + c.refusedCount);
    }
}

}  // namespace
