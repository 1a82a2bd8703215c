#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "bytes.h"

namespace protocol {

constexpr int kOverlayTextLimit = 120;  // UTF-16 code units, a line break counting two

// The GB2312 codes the unit draws, two bytes a character and one a line-break character; a last
// odd byte is dropped, so that the count is always even.
Bytes EncodeOverlayText(std::u16string_view text);

// A character of the text that the unit cannot show and that goes out as a stand-in (a full-width
// "?" or space): the code point and its place, both counted from 1, lines split at LF.
struct ReplacedCharacter {
    char32_t codePoint;
    int line;
    int column;  // in characters
};
std::vector<ReplacedCharacter> ReplacedCharacters(std::u16string_view text);

// Every byte of the text transfer in line order: the 5-byte header (0x55, code, N + 2, column,
// address), the N text bytes, the row, the column. The sender writes the header in one write and
// every later byte in a write of its own.
Bytes TextTransferBytes(std::uint8_t code, std::uint8_t row, std::uint8_t column,
                        std::uint8_t address, std::u16string_view text);

}  // namespace protocol
