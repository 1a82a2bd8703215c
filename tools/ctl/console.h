#pragma once

namespace ctl {

// Makes a console show the UTF-8 that the program prints. A Linux terminal takes it as it is;
// Windows' console is told so (console_windows.cpp).
void UseUtf8Console();

}  // namespace ctl
