#pragma once

#include <string>
#include <string_view>

#include "bytes.h"

namespace protocol {

// Two upper-case hex digits per byte, no separators: {0x4F, 0x4B} -> "4F4B".
std::string HexText(ByteView bytes);

// Reads the text as hex pairs from its start and stops at the first pair that is not two hex
// digits (or at a last odd character). Never reads past the text.
Bytes DecodeHexPairs(std::string_view text);

}  // namespace protocol
