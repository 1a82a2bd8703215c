#pragma once

#include <string>

#include "bytes.h"

namespace protocol {

// The text bytes of a text transfer back into the text the tool encoded: 0x13 0x13 gives "\r\n"
// (a lone 0x13 "\n"), A1A1 a space, A3A1..A3FE the printable ASCII character, everything else is
// decoded as code page 936.
std::u16string DecodeOverlayText(ByteView bytes);

}  // namespace protocol
