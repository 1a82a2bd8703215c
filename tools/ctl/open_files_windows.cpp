// Windows counts handles, not descriptors, and gives each process millions of them: there is no
// limit to raise, and none that a run of units could reach.
#include "open_files.h"

namespace ctl {

void RaiseOpenFileLimit() {}

QString OpenFilesRefusal(std::size_t) {
    return {};
}

}  // namespace ctl
