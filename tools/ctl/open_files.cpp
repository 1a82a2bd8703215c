/*
 * Raises the process's soft limit of open files and works out beforehand whether a number of units
 * fits within it. The raise must come first to count, as `OpenFilesRefusal` reads the limit anew.
 */
#include "open_files.h"

#include <sys/resource.h>

#include <cstdio>
#include <cstring>

namespace ctl {

void RaiseOpenFileLimit() {
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur >= limit.rlim_max) {
        return;
    }
    limit.rlim_cur = limit.rlim_max;
    if (::setrlimit(RLIMIT_NOFILE, &limit) != 0) {
        // The units are then checked against the lower limit, which still holds.
        std::fprintf(stderr, "tn26ctl: the limit of open files stays as it is: %s\n",
                     std::strerror(errno));
    }
}

QString OpenFilesRefusal(std::size_t units) {
    rlimit limit{};
    // A limit that cannot be read, or that is infinite, refuses nothing.
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) {
        return {};
    }
    const std::size_t allowed = limit.rlim_cur;
    // With a limit of 1024, 244 units need 48 + 244 * 4 = 1024 and fit; 245 need 1028 and are
    // refused.
    const std::size_t needed = kFilesOfTheProgram + units * kFilesPerUnit;
    if (needed <= allowed) {
        return {};
    }
    // The test keeps the unsigned subtraction from wrapping when the limit is below the program's
    // own share.
    const std::size_t fit =
        allowed > kFilesOfTheProgram ? (allowed - kFilesOfTheProgram) / kFilesPerUnit : 0;
    return QStringLiteral(
               "%1 units need about %2 open files, and this program may open %3 "
               "(ulimit -n; hard limit %4): serve at most %5 units at once, or raise "
               "the limit; nothing was sent")
        .arg(units)
        .arg(needed)
        .arg(allowed)
        .arg(limit.rlim_max == RLIM_INFINITY ? QStringLiteral("unlimited")
                                             : QString::number(limit.rlim_max))
        .arg(fit);
}

}  // namespace ctl
