/*
 * Parses typed decimal numbers into rounded integers and converts counts and alarm values to and
 * from their bytes on the line. Text is first checked by IsDecimalNumber, then read by
 * ParseDecimal as double or float, and RoundedInto rounds the result and tests its range. Failure
 * at a step travels on as nullopt. The byte functions at the end are separate from that path and
 * keep no state.
 */
#include "numbers.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace protocol {

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Whether a valid decimal number is at least 1 in magnitude, judged from its digits alone so that
// values beyond the floating-point range are told apart from values too small for it.
bool MagnitudeAtLeastOne(std::string_view text) {
    // The text must have passed IsDecimalNumber: the reads of text[i] here and after the exponent
    // letter rely on at least one digit being there.
    std::size_t i = 0;
    if (text[i] == '+' || text[i] == '-') {
        ++i;
    }
    long long integerDigits = 0;
    long long digitIndex = 0;
    long long firstNonZero = -1;
    bool afterPoint = false;
    for (; i < text.size() && text[i] != 'e' && text[i] != 'E'; ++i) {
        if (text[i] == '.') {
            afterPoint = true;
            continue;
        }
        if (firstNonZero < 0 && text[i] != '0') {
            firstNonZero = digitIndex;
        }
        ++digitIndex;
        if (!afterPoint) {
            ++integerDigits;
        }
    }
    // All digits are zero, so no exponent can lift the value to 1.
    if (firstNonZero < 0) {
        return false;
    }
    long long exponent = 0;
    if (i < text.size()) {
        ++i;
        bool negative = false;
        if (text[i] == '+' || text[i] == '-') {
            negative = text[i] == '-';
            ++i;
        }
        // Reading stops once the exponent reaches this bound, so it stays below 10^10 and cannot
        // overflow however many digits follow.
        constexpr long long kSaturation = 1'000'000'000;
        for (; i < text.size() && exponent < kSaturation; ++i) {
            exponent = exponent * 10 + (text[i] - '0');
        }
        if (negative) {
            exponent = -exponent;
        }
    }
    // The sum is the power of ten of the first non-zero digit. "0.05e2" has one integer digit and
    // its 5 at index 2, so 1 - 2 - 1 + 2 = 0 and the value, 5, is at least 1; "1e-400" gives -400.
    return integerDigits - firstNonZero - 1 + exponent >= 0;
}

// The nearest value of type F; beyond its range, infinity or zero with the number's sign.
template <typename F>
std::optional<F> ParseDecimal(std::string_view text) {
    // from_chars would also take "inf" and "nan" or stop after a valid beginning, so the whole
    // text is checked first.
    if (!IsDecimalNumber(text)) {
        return std::nullopt;
    }
    // from_chars does not accept a leading plus. Both signs are cut here, and the minus is applied
    // again at the end, also to an infinity or a zero.
    const bool negative = text.front() == '-';
    std::string body(text.substr(text.front() == '+' || negative ? 1 : 0));
    if (body.front() == '.') {
        body.insert(body.begin(), '0');
    }
    F value{};
    const auto result =
        std::from_chars(body.data(), body.data() + body.size(), value, std::chars_format::general);
    // from_chars reports the same error for too large and too small and leaves value untouched, so
    // the digits must decide which it was.
    if (result.ec == std::errc::result_out_of_range) {
        value = MagnitudeAtLeastOne(text) ? std::numeric_limits<F>::infinity() : F{0};
    } else if (result.ec != std::errc{} || result.ptr != body.data() + body.size()) {
        return std::nullopt;
    }
    return negative ? -value : value;
}

template <typename Int>
std::optional<Int> RoundedInto(std::optional<double> value) {
    if (!value) {
        return std::nullopt;
    }
    const double rounded = RoundHalfEven(*value);
    // The range is tested before the cast, since casting a double outside the type's range is
    // undefined. Rounding comes first: for 16 bits "32767.5" becomes 32768 and is refused, while
    // "-32768.5" becomes -32768 and is accepted. The negated form also refuses NaN.
    if (!(rounded >= static_cast<double>(std::numeric_limits<Int>::min()) &&
          rounded <= static_cast<double>(std::numeric_limits<Int>::max()))) {
        return std::nullopt;
    }
    return static_cast<Int>(rounded);
}

}  // namespace

bool IsDecimalNumber(std::string_view text) {
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        ++i;
    }
    // Digits before and after the point count together, so "5." and ".5" pass while "." and "+" do
    // not.
    int digits = 0;
    bool point = false;
    for (; i < text.size(); ++i) {
        if (IsDigit(text[i])) {
            ++digits;
        } else if (text[i] == '.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    if (digits == 0) {
        return false;
    }
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
            ++i;
        }
        int exponentDigits = 0;
        for (; i < text.size() && IsDigit(text[i]); ++i) {
            ++exponentDigits;
        }
        if (exponentDigits == 0) {
            return false;
        }
    }
    return i == text.size();
}

std::optional<double> DecimalValue(std::string_view text) {
    return ParseDecimal<double>(text);
}

double RoundHalfEven(double value) {
    // An infinity from an overflowing number passes unchanged and is then refused by RoundedInto's
    // range test.
    if (!std::isfinite(value)) {
        return value;
    }
    const double below = std::floor(value);
    const double fraction = value - below;
    if (fraction < 0.5) {
        return below;
    }
    if (fraction > 0.5) {
        return below + 1;
    }
    // Exactly half way: floor goes downwards for negative values too, so -2.5 has below = -3,
    // which is odd, and gives -2; 2.5 gives 2.
    return std::fmod(below, 2.0) == 0 ? below : below + 1;
}

std::optional<std::int16_t> ToInt16(std::string_view text) {
    return RoundedInto<std::int16_t>(DecimalValue(text));
}

std::optional<std::int32_t> ToInt32(std::string_view text) {
    return RoundedInto<std::int32_t>(DecimalValue(text));
}

// Results can differ from ToInt32: "16777217" gives 16777216, and "2147483647" becomes 2147483648
// as a float, which no longer fits and gives nullopt.
std::optional<std::int32_t> ToInt32ViaSingle(std::string_view text) {
    const std::optional<float> single = ParseDecimal<float>(text);
    if (!single) {
        return std::nullopt;
    }
    return RoundedInto<std::int32_t>(static_cast<double>(*single));
}

// Bits above the lowest 24 are dropped; 999000 gives 0F 3E 58.
std::array<std::uint8_t, 3> SplitValue(std::uint32_t value) {
    return {static_cast<std::uint8_t>(value >> 16 & 0xFF),
            static_cast<std::uint8_t>(value >> 8 & 0xFF), static_cast<std::uint8_t>(value & 0xFF)};
}

std::array<std::uint8_t, 4> AlarmBlock(std::uint32_t value) {
    const auto [high, middle, low] = SplitValue(value);
    // The sum is computed as int and the cast keeps its low byte: 0F + 3E + 58 = A5.
    return {high, middle, low, static_cast<std::uint8_t>(high + middle + low)};
}

std::optional<std::string> CountReplyText(ByteView reply) {
    if (reply.size() != kCountReplyBytes) {
        return std::nullopt;
    }
    constexpr std::uint8_t kNegative = 0x02;
    // The bytes are widened to unsigned before shifting, so a high bit in reply[1] is not shifted
    // into the sign of an int.
    const auto magnitude = static_cast<std::int32_t>(
        static_cast<std::uint32_t>(reply[1]) << 24 | static_cast<std::uint32_t>(reply[2]) << 16 |
        static_cast<std::uint32_t>(reply[3]) << 8 | reply[4]);
    return (reply[0] == kNegative ? "-" : "") + std::to_string(magnitude);
}

std::array<std::uint8_t, 5> EncodeCountReply(std::int64_t count) {
    const auto raw = static_cast<std::uint64_t>(count);
    // Negating in unsigned arithmetic also works for the smallest 64-bit count, where -count would
    // overflow. Only the low 32 bits of the magnitude go out; -1000 gives 02 00 00 03 E8.
    const std::uint64_t magnitude = count < 0 ? 0 - raw : raw;
    return {static_cast<std::uint8_t>(count < 0 ? 0x02 : 0x00),
            static_cast<std::uint8_t>(magnitude >> 24 & 0xFF),
            static_cast<std::uint8_t>(magnitude >> 16 & 0xFF),
            static_cast<std::uint8_t>(magnitude >> 8 & 0xFF),
            static_cast<std::uint8_t>(magnitude & 0xFF)};
}

}  // namespace protocol
