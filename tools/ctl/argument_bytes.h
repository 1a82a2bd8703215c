#pragma once

#include <QString>

namespace ctl {

// The refusal of the first argument that is not UTF-8, or nothing. Qt would give such a name as
// another one (each stray byte U+FFFD), and the program would read, create or overwrite a file
// of that other name; no name is ever silently replaced, so it is refused, its bytes shown.
QString NotUtf8Refusal(int argc, char** argv);

}  // namespace ctl
