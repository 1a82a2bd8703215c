/*
 * Checks the CRC calculation against known values and then the reply check built on it. The
 * helpers build replies that are valid by construction, and the table mixes them with damaged,
 * short and overlong ones. The last covered byte has index length minus 3, held in eight bits, so
 * replies longer than 258 bytes wrap around and are judged by their first few bytes.
 */
#include "protocol/crc.h"

#include <gtest/gtest.h>

#include "test_bytes.h"

namespace {

using protocol::Bytes;
using protocol::CRC16_2;
using protocol::Crc16Modbus;

// The covered bytes followed by their CRC, low byte first.
Bytes WithCrc(Bytes bytes) {
    // Taken before the bytes are appended, since the CRC must not cover itself.
    const std::uint16_t crc = Crc16Modbus(bytes);
    bytes.push_back(static_cast<std::uint8_t>(crc & 0xFF));
    bytes.push_back(static_cast<std::uint8_t>(crc >> 8));
    return bytes;
}

// 0x4B37 travels as 37 4B. With no input the start value 0xFFFF comes back unchanged.
TEST(Crc16Modbus, CheckValueOfTheNineDigits) {
    EXPECT_EQ(Crc16Modbus(BytesOf("123456789")), 0x4B37);
    EXPECT_EQ(Crc16Modbus(Bytes{}), 0xFFFF);
}

struct CrcCase {
    const char* name;
    Bytes reply;
    bool passes;
};

Bytes Digits(std::initializer_list<std::uint8_t> tail) {
    Bytes bytes = BytesOf("123456789");
    for (std::uint8_t byte : tail) {
        bytes.push_back(byte);
    }
    return bytes;
}

// n bytes whose last two carry the CRC of the first five (what a wrapped index of 4 covers),
// with filler in between.
Bytes FiveCoveredOfLength(std::size_t n) {
    // The CRC sits at indexes 5 and 6 and is saved before the resize, which may cut it off or
    // leave it as filler. n must be at least 7 to keep the five covered bytes.
    Bytes bytes = WithCrc({1, 2, 3, 4, 5});
    const std::uint8_t low = bytes[5];
    const std::uint8_t high = bytes[6];
    bytes.resize(n - 2, 0xAA);
    bytes.push_back(low);
    bytes.push_back(high);
    return bytes;
}

TEST(Crc16_2, ReplyTable) {
    // Four covered bytes plus two of CRC: the CRC matches, so only the length can make this reply
    // fail.
    const Bytes sixWithValidCrcOfFour = WithCrc({1, 2, 3, 4});
    Bytes corrupted = WithCrc(Bytes(23, 0x5A));
    // One bit of a covered byte changes, 0x5A to 0x5B, while the CRC stays as it was.
    corrupted[10] ^= 0x01;
    const CrcCase cases[] = {
        {"digits then 37 4B", Digits({0x37, 0x4B}), true},
        {"digits then 4B 37 (swapped)", Digits({0x4B, 0x37}), false},
        {"6 bytes fail even with a matching CRC", sixWithValidCrcOfFour, false},
        {"7 bytes cover the first five", WithCrc({0x10, 0x20, 0x30, 0x40, 0x50}), true},
        {"7 bytes with a wrong CRC", Bytes{0x10, 0x20, 0x30, 0x40, 0x50, 0x00, 0x00}, false},
        {"25 zero bytes after a time-out", Bytes(25, 0x00), false},
        {"25-byte reply with its CRC", WithCrc(Bytes(23, 0x5A)), true},
        {"25-byte reply with one bit flipped", corrupted, false},
        {"empty", Bytes{}, false},
        {"one byte", Bytes{0x01}, false},
        {"two bytes", Bytes{0xFF, 0xFF}, false},
        {"three bytes", Bytes{0xFF, 0xFF, 0xFF}, false},
        {"259 bytes wrap the index to 0", FiveCoveredOfLength(259), false},
        {"263 bytes wrap the index to 4", FiveCoveredOfLength(263), true},
    };
    // Worked lengths: 7 - 3 = 4 covers five bytes; 259 - 3 = 256 wraps to 0 and fails; 263 - 3 =
    // 260 wraps to 4 and passes on the first five.
    for (const CrcCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CRC16_2(c.reply), c.passes) << Hex(c.reply);
    }
}

}  // namespace
