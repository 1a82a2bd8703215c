#pragma once

namespace ctl {

// Readies standard output for the reports, before anything is opened: on Linux a closed output is
// held by a descriptor that refuses writing (console_posix.cpp); on Windows the console is told
// that the program prints UTF-8 (console_windows.cpp).
void PrepareOutput();

}  // namespace ctl
