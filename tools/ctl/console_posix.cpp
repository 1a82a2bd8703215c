#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "console.h"

namespace ctl {

void PrepareOutput() {
    // A closed standard output would hand its number to the next file opened (a port), and the
    // reports would go there: it is held by a descriptor that refuses writing instead, so that
    // each write fails as on a closed output.
    if (::fcntl(STDOUT_FILENO, F_GETFD) == -1 && errno == EBADF) {
        const int refusing = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
        if (refusing >= 0 && refusing != STDOUT_FILENO) {
            ::dup2(refusing, STDOUT_FILENO);
            ::close(refusing);
        }
    }
}

}  // namespace ctl
