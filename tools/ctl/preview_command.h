#pragma once

#include "arguments.h"

namespace ctl {

// preview PROFILE -o FILE.png [--count N] [--time "YYYY-MM-DD hh:mm:ss"]: the overlay picture of a
// profile as the unit would show it, without a unit or a display.
int PreviewCommand(const Invocation& invocation);

// True when the command line asks for a picture, which needs the fonts of a GUI application.
bool AsksForPicture(int argc, char** argv);

}  // namespace ctl
