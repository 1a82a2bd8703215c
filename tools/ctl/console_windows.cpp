#include <windows.h>

#include "console.h"

namespace ctl {

void UseUtf8Console() {
    // Without a console (output to a pipe or a file) there is nothing to tell: the bytes pass.
    SetConsoleOutputCP(CP_UTF8);
}

}  // namespace ctl
