/*
 * Follows a number from typed text to the bytes on the line and back from a count reply. Text is
 * first checked for its form, then turned into a double, rounded half to even and only then tested
 * against the integer range. Text of the wrong form and values out of range both end as an empty
 * optional. The later tests cover the alarm block with its check byte and the signed count reply
 * in both directions.
 */
#include "protocol/numbers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "test_bytes.h"

namespace {

using namespace protocol;

// Digits may be missing on one side of the point but not on both, and leading zeros are allowed.
TEST(IsDecimalNumber, Accepted) {
    for (const char* text : {"12", "-3", "0.5", ".5", "1e3", "5.", "+7", "1E-3", "-.5e+2", "007",
                             "0", "8000.5", "9999999"}) {
        EXPECT_TRUE(IsDecimalNumber(text)) << '"' << text << '"';
    }
}

TEST(IsDecimalNumber, Refused) {
    // The last entry is a full-width digit one, which does not count as a digit.
    for (const char* text : {"", "-", "+", ".", "-.", "1e", "e3", "1.2.3", "0x10", " 1", "1 ",
                             "+-1", "1e3.5", "1e+", "1,5", "inf", "nan", "1d3", "１"}) {
        EXPECT_FALSE(IsDecimalNumber(text)) << '"' << text << '"';
    }
}

// Well-formed text always has a value here, even beyond the range of a double: overflow gives
// infinity with the sign kept, underflow gives 0. The exponent itself may be too long for an
// integer type. "0.00001e400" is 1e395 and still overflows.
TEST(DecimalValue, Values) {
    const double inf = std::numeric_limits<double>::infinity();
    const std::pair<const char*, double> cases[] = {
        {"12", 12},       {"-3", -3},
        {".5", 0.5},      {"+.5", 0.5},
        {"5.", 5},        {"1e3", 1000},
        {"-0.25", -0.25}, {"1E-3", 0.001},
        {"1e400", inf},   {"-1e400", -inf},
        {"1e-400", 0},    {"0.00001e400", inf},
        {"100e-400", 0},  {"1e99999999999999999999", inf},
    };
    for (const auto& [text, value] : cases) {
        const auto parsed = DecimalValue(text);
        ASSERT_TRUE(parsed.has_value()) << text;
        EXPECT_EQ(*parsed, value) << text;
    }
    EXPECT_FALSE(DecimalValue("abc").has_value());
    EXPECT_FALSE(DecimalValue("").has_value());
}

// A tie goes to the even neighbour, so 2.5 gives 2 and 3.5 gives 4. The result for -0.5 may be
// negative zero, which compares equal to 0.
TEST(RoundHalfEven, Table) {
    const std::pair<double, double> cases[] = {
        {8000.5, 8000}, {8001.5, 8002}, {2.5, 2},  {3.5, 4},   {-2.5, -2}, {-3.5, -4},
        {0.5, 0},       {1.49, 1},      {2.51, 3}, {-0.7, -1}, {7, 7},     {-0.5, 0},
    };
    for (const auto& [value, rounded] : cases) {
        EXPECT_EQ(RoundHalfEven(value), rounded) << value;
    }
    EXPECT_TRUE(std::isinf(RoundHalfEven(std::numeric_limits<double>::infinity())));
}

// An empty value means that the conversion must refuse the text.
template <typename Int>
struct IntCase {
    const char* text;
    std::optional<Int> value;
};

// Rounding before the range check decides the edges: 32767.5 becomes 32768 and is refused, while
// -32768.5 becomes -32768 and still fits.
TEST(ToInt16, RangeAfterRounding) {
    const IntCase<std::int16_t> cases[] = {
        {"8000.5", 8000},     {"8001.5", 8002},          {"1000", 1000},
        {"32767", 32767},     {"32767.5", std::nullopt}, {"-32768", -32768},
        {"-32768.5", -32768}, {"-32769", std::nullopt},  {"1e400", std::nullopt},
        {"1e-400", 0},        {"abc", std::nullopt},     {"", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ToInt16(c.text), c.value) << c.text;
    }
}

TEST(ToInt32, RangeAfterRounding) {
    const IntCase<std::int32_t> cases[] = {
        {"9999999", 9999999},
        {"2.5", 2},
        {"3.5", 4},
        {"4194304.7", 4194305},
        {"2147483647", 2147483647},
        {"2147483647.5", std::nullopt},
        {"-2147483648", -2147483647 - 1},
        {"-2147483649", std::nullopt},
        {"1e99999999999", std::nullopt},
        {"-1e400", std::nullopt},
        {"1.2.3", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ToInt32(c.text), c.value) << c.text;
    }
}

// Singles near 4194304 are 0.5 apart, so 4194304.7 first becomes 4194304.5 and then rounds to the
// even 4194304; ToInt32 gives 4194305 for the same text. 16777217 has no single of its own and
// becomes 16777216.
TEST(ToInt32ViaSingle, NearestSingleFirst) {
    const IntCase<std::int32_t> cases[] = {
        {"4194304.7", 4194304},
        {"-4194304.7", -4194304},
        {"2.5", 2},
        {"3.5", 4},
        {"1000", 1000},
        {"9999999", 9999999},
        {"16777217", 16777216},
        {"1e10", std::nullopt},
        {"1e400", std::nullopt},
        {"1e-400", 0},
        {"x", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ToInt32ViaSingle(c.text), c.value) << c.text;
    }
}

// The block is the low three bytes, high byte first, and their sum modulo 256. For 9999999 that is
// 98 + 96 + 7F = 1AD, so the check byte is AD. Bits above the third byte are dropped.
TEST(AlarmBlock, ValueSplitAndCheckByte) {
    const std::pair<std::uint32_t, const char*> cases[] = {
        {1000, "0003E8EB"},
        {9999999, "98967FAD"},
        {0, "00000000"},
        {0x1FFFFFF, "FFFFFFFD"},
    };
    for (const auto& [value, hex] : cases) {
        EXPECT_EQ(Hex(AlarmBlock(value)), hex) << value;
    }
    EXPECT_EQ(Hex(SplitValue(0x12345678)), "345678");
}

// The last four bytes are a signed 32-bit number, high byte first. A first byte of 02 puts a minus
// sign in front of its text, so a number that is already negative gets two. Any length but five is
// refused.
TEST(CountReplyText, Replies) {
    const std::pair<Bytes, std::optional<std::string>> cases[] = {
        {{0x00, 0x00, 0x0F, 0x3E, 0x58}, "999000"},
        {{0x02, 0x00, 0x00, 0x03, 0xE8}, "-1000"},
        {{0x01, 0x00, 0x00, 0x03, 0xE8}, "1000"},
        {{0x00, 0x00, 0x00, 0x00, 0x00}, "0"},
        {{0x00, 0xFF, 0xFF, 0xFF, 0xFF}, "-1"},
        {{0x02, 0x80, 0x00, 0x00, 0x00}, "--2147483648"},
        {{0x00, 0x00, 0x03, 0xE8}, std::nullopt},
        {{0x00, 0x00, 0x00, 0x03, 0xE8, 0x00}, std::nullopt},
        {{}, std::nullopt},
    };
    for (const auto& [reply, text] : cases) {
        EXPECT_EQ(CountReplyText(reply), text) << Hex(reply);
    }
}

TEST(EncodeCountReply, ReadsBackAsTheCount) {
    EXPECT_EQ(Hex(EncodeCountReply(-1000)), "02000003E8");
    EXPECT_EQ(Hex(EncodeCountReply(999000)), "00000F3E58");
    // The magnitudes stay within 2147483647 because the reply is read back as a signed 32-bit
    // number.
    for (std::int64_t count : {0LL, 1LL, -1LL, 999000LL, -9999999LL, 2147483647LL, -2147483647LL}) {
        EXPECT_EQ(CountReplyText(EncodeCountReply(count)), std::to_string(count)) << count;
    }
    // The smallest 64-bit count has no positive counterpart in its type, so only the sign byte is
    // checked.
    EXPECT_EQ(EncodeCountReply(std::numeric_limits<std::int64_t>::min())[0], 0x02);
}

}  // namespace
