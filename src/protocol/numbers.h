#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "bytes.h"

namespace protocol {

// Optional sign, at least one digit, at most one decimal point, optional exponent
// ("12", "-3", "0.5", ".5", "1e3"). No spaces, no other characters.
bool IsDecimalNumber(std::string_view text);

// The value of a decimal number; nullopt when the text is not one.
std::optional<double> DecimalValue(std::string_view text);

// Nearest whole number, a half to the even neighbour.
double RoundHalfEven(double value);

// Decimal text rounded half to even into the given width; nullopt when the text is not a number
// or the rounded value lies outside the type's range.
std::optional<std::int16_t> ToInt16(std::string_view text);
std::optional<std::int32_t> ToInt32(std::string_view text);
// The preset's conversion: first to the nearest single-precision number, then rounded half to
// even into 32 bits (2^22 + 0.7 gives 2^22).
std::optional<std::int32_t> ToInt32ViaSingle(std::string_view text);

// High, middle, low byte of the lowest 24 bits.
std::array<std::uint8_t, 3> SplitValue(std::uint32_t value);

// H, M, L and the check byte (H + M + L) mod 256.
std::array<std::uint8_t, 4> AlarmBlock(std::uint32_t value);

constexpr int kCountReplyBytes = 5;
// "-" when byte 0 is 0x02, then bytes 1..4 as a signed 32-bit number in decimal
// ({0x02,0,0,3,0xE8} -> "-1000"). nullopt unless exactly 5 bytes.
std::optional<std::string> CountReplyText(ByteView reply);
// The 5 bytes a unit with this count answers.
std::array<std::uint8_t, 5> EncodeCountReply(std::int64_t count);

}  // namespace protocol
