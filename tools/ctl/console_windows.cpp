#include <windows.h>

#include "console.h"

namespace ctl {

void PrepareOutput() {
    // The console shows the UTF-8 the program prints; without one (a pipe, a file) the bytes pass
    // as they are. A closed output is no descriptor number for a port to take here.
    SetConsoleOutputCP(CP_UTF8);
}

}  // namespace ctl
