// Loaded into Wine for the tests (LD_PRELOAD): a pseudo-terminal refuses the modem-line requests
// that Wine's COM port makes of its device (DTR, RTS, the line's status), where a UART answers
// them. This answers them as a UART with its lines up does; every other request goes through.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <stdarg.h>
#include <sys/ioctl.h>
#include <termios.h>

int ioctl(int fd, unsigned long request, ...) {
    static int (*real)(int, unsigned long, ...);
    if (!real) {
        real = (int (*)(int, unsigned long, ...))dlsym(RTLD_NEXT, "ioctl");
    }
    va_list arguments;
    va_start(arguments, request);
    void* argument = va_arg(arguments, void*);
    va_end(arguments);
    const int result = real(fd, request, argument);
    if (result == 0 || (errno != EINVAL && errno != ENOTTY && errno != EIO)) {
        return result;
    }
    switch (request) {
        case TIOCMGET:
            *(int*)argument = TIOCM_DTR | TIOCM_RTS | TIOCM_CTS | TIOCM_DSR | TIOCM_CD;
            return 0;
        case TIOCMSET:
        case TIOCMBIS:
        case TIOCMBIC:
        case TIOCSBRK:
        case TIOCCBRK:
            return 0;
        default:
            return result;
    }
}
