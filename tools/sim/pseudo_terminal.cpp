/*
 * Opens pseudo-terminals, counts the clients on the slave end, keeps the symbolic link that names
 * it and translates between baud numbers and termios speed codes. PseudoTerminal::open acquires
 * master, slave and inotify watch in that order; a failure after the first goes through close(),
 * so the three descriptors end up all open or all -1. The client count moves only when
 * takeOpenNotices is called. LinkTo and Unlink check where a link points before they touch it. One
 * rate table serves SetRawLine, KnownLineRate and lineBaud, so they agree on which rates exist.
 */
#include "pseudo_terminal.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <utility>

namespace sim {

namespace {

// Reads errno, so it must run before any call that may change it; callers therefore keep its
// result and clean up afterwards. The constant false lets a failing caller return it directly.
bool Fail(std::string* error, const std::string& what) {
    if (error) {
        *error = what + ": " + std::strerror(errno);
    }
    return false;
}

// The first line of a /proc limit file; "?" when it cannot be read.
std::string ReadLimit(const char* path) {
    std::ifstream file(path);
    std::string value;
    return std::getline(file, value) ? value : std::string("?");
}

// Where a symbolic link points; empty when it is none.
std::string LinkTarget(const std::string& linkPath) {
    char pointsTo[4096];
    // readlink writes no terminating zero, so the string is built from the returned length; a
    // failure gives -1 and ends as the empty string.
    const ssize_t length = readlink(linkPath.c_str(), pointsTo, sizeof pointsTo);
    return length > 0 ? std::string(pointsTo, static_cast<std::size_t>(length)) : std::string();
}

// stat follows links, so a link whose target is gone counts as absent.
bool PathExists(const std::string& path) {
    struct stat status {};
    return stat(path.c_str(), &status) == 0;
}

}  // namespace

int OpenPseudoTerminal(std::string& slavePath) {
    const int master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master < 0) {
        return -1;
    }
    char name[128];
    // The slave cannot be opened before grantpt and unlockpt have succeeded. ptsname_r fills the
    // caller's buffer, where ptsname would use one shared by all threads.
    if (grantpt(master) != 0 || unlockpt(master) != 0 ||
        ptsname_r(master, name, sizeof name) != 0) {
        // Closing may overwrite errno, which the caller is promised.
        const int cause = errno;
        ::close(master);
        errno = cause;
        return -1;
    }
    // Written only on success; after a failure the caller's string keeps its old value.
    slavePath = name;
    return master;
}

PseudoTerminal::~PseudoTerminal() {
    close();
}

bool PseudoTerminal::open(std::string* error) {
    close();
    master_ = OpenPseudoTerminal(slavePath_);
    if (master_ < 0) {
        return Fail(error, "opening a pseudo-terminal");
    }
    slave_ = ::open(slavePath_.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    termios raw{};
    if (slave_ < 0 || tcgetattr(slave_, &raw) != 0) {
        const bool result = Fail(error, "open " + slavePath_);
        close();
        return result;
    }
    cfmakeraw(&raw);
    // lineBaud() reports 9600 until a client sets another rate.
    cfsetispeed(&raw, B9600);
    cfsetospeed(&raw, B9600);
    // F_SETFL replaces the whole set of status flags, so the present ones are read and kept.
    if (tcsetattr(slave_, TCSANOW, &raw) != 0 ||
        fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK) != 0) {
        const bool result = Fail(error, "raw mode on " + slavePath_);
        close();
        return result;
    }
    watch_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (watch_ < 0 && errno == EMFILE) {
        // Not the descriptors: the system's count of inotify instances per user is full.
        if (error) {
            *error = "watching " + slavePath_ + ": the limit of inotify instances of this user (" +
                     ReadLimit("/proc/sys/fs/inotify/max_user_instances") +
                     ", sysctl fs.inotify.max_user_instances) is reached";
        }
        close();
        return false;
    }
    // Added after the unit's own open of the slave, so that open raises no notice and clients_
    // rightly starts at 0.
    if (watch_ < 0 || inotify_add_watch(watch_, slavePath_.c_str(),
                                        IN_OPEN | IN_CLOSE_WRITE | IN_CLOSE_NOWRITE) < 0) {
        const bool result = Fail(error, "watching " + slavePath_);
        close();
        return result;
    }
    return true;
}

void PseudoTerminal::takeOpenNotices() {
    // The buffer is read as inotify_event structures and needs their alignment.
    alignas(inotify_event) char notices[4096];
    ssize_t got;
    while ((got = read(watch_, notices, sizeof notices)) > 0) {
        // One read can return several notices, each followed by `len` bytes of name, so the step
        // differs from notice to notice.
        for (ssize_t at = 0; at < got;) {
            const auto* notice = reinterpret_cast<const inotify_event*>(notices + at);
            if (notice->mask & IN_OPEN) {
                ++clients_;
            } else if ((notice->mask & (IN_CLOSE_WRITE | IN_CLOSE_NOWRITE)) && clients_ > 0) {
                // Two opens and two closes take the count through 1, 2, 1, 0, and only the last
                // step flushes. The check above keeps an unmatched close from making the count
                // negative.
                if (--clients_ == 0) {
                    // What the unit wrote to the master waits in the slave's input queue, hence
                    // TCIFLUSH on the slave.
                    tcflush(slave_, TCIFLUSH);
                }
            }
            at += static_cast<ssize_t>(sizeof(inotify_event) + notice->len);
        }
    }
}

// May be called repeatedly. The slave's path is kept, so slavePath() still names the last line
// afterwards.
void PseudoTerminal::close() {
    clients_ = 0;
    if (watch_ >= 0) {
        ::close(watch_);
        watch_ = -1;
    }
    if (slave_ >= 0) {
        ::close(slave_);
        slave_ = -1;
    }
    if (master_ >= 0) {
        ::close(master_);
        master_ = -1;
    }
}

bool LinkTo(const std::string& linkPath, const std::string& target, const std::string& previous,
            std::string* error) {
    struct stat existing {};
    // lstat looks at the link itself, so a link to a vanished terminal is found here too.
    if (lstat(linkPath.c_str(), &existing) == 0) {
        const std::string pointsTo = S_ISLNK(existing.st_mode) ? LinkTarget(linkPath) : "";
        // A regular file also yields an empty pointsTo; without the check for an empty `previous`
        // it would pass as the unit's own link and be replaced.
        const bool ours = !previous.empty() && pointsTo == previous;
        // A link to /dev/pts/7 is stale only while no /dev/pts/7 exists.
        const bool stale = pointsTo.starts_with("/dev/pts/") && !PathExists(pointsTo);
        if (!ours && !stale) {
            if (error) {
                *error = linkPath +
                         (pointsTo.empty() ? " exists and is not a symbolic link"
                                           : " already points to " + pointsTo +
                                                 ", a file or a running unit's line") +
                         ": remove it or choose another --link path";
            }
            return false;
        }
    }
    // Made beside the link and renamed over it, so the link never points nowhere.
    const std::string temporary = linkPath + ".new" + std::to_string(getpid());
    ::unlink(temporary.c_str());
    // symlink refuses a name that exists, so a leftover is removed first; the process id keeps two
    // running units from sharing the name.
    if (symlink(target.c_str(), temporary.c_str()) != 0) {
        return Fail(error, "symlink " + temporary);
    }
    if (rename(temporary.c_str(), linkPath.c_str()) != 0) {
        const bool result = Fail(error, "rename to " + linkPath);
        ::unlink(temporary.c_str());
        return result;
    }
    return true;
}

void Unlink(const std::string& linkPath, const std::string& target) {
    // A link that has since been pointed elsewhere is left alone.
    if (LinkTarget(linkPath) == target) {
        ::unlink(linkPath.c_str());
    }
}

namespace {

// A speed_t code need not equal its baud number, so the pairs are searched in both directions.
constexpr std::pair<speed_t, int> kRates[] = {
    {B300, 300},     {B600, 600},       {B1200, 1200},     {B2400, 2400},
    {B4800, 4800},   {B9600, 9600},     {B19200, 19200},   {B38400, 38400},
    {B57600, 57600}, {B115200, 115200}, {B230400, 230400},
};

}  // namespace

bool KnownLineRate(int baud) {
    return std::any_of(std::begin(kRates), std::end(kRates),
                       [baud](const auto& rate) { return rate.second == baud; });
}

bool SetRawLine(int fd, int baud) {
    const auto rate = std::find_if(std::begin(kRates), std::end(kRates),
                                   [baud](const auto& known) { return known.second == baud; });
    termios settings{};
    // An unlisted rate is refused before the terminal is touched.
    if (rate == std::end(kRates) || tcgetattr(fd, &settings) != 0) {
        return false;
    }
    cfmakeraw(&settings);
    cfsetispeed(&settings, rate->first);
    cfsetospeed(&settings, rate->first);
    return tcsetattr(fd, TCSANOW, &settings) == 0;
}

// The rate belongs to the terminal, not to a descriptor, so the unit's own slave descriptor shows
// what a client set through another.
int PseudoTerminal::lineBaud() const {
    termios settings{};
    if (slave_ < 0 || tcgetattr(slave_, &settings) != 0) {
        return 0;
    }
    const speed_t speed = cfgetospeed(&settings);
    for (const auto& [code, baud] : kRates) {
        if (code == speed) {
            return baud;
        }
    }
    return 0;
}

}  // namespace sim
