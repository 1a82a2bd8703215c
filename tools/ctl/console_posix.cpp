#include "console.h"

namespace ctl {

// The terminal's own character set is the session's, which the program follows already.
void UseUtf8Console() {}

}  // namespace ctl
