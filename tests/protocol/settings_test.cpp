/*
 * Checks the settings in their three byte forms: the 27-byte block sent to the unit, the stored
 * hex text and the 25-byte reply. The block is a seven-byte clock stamp followed by twenty bytes
 * of values, and the stored text is those twenty bytes in hex. The reply carries nineteen of them
 * and leaves out the range. One example set of values runs through most tests, so the forms are
 * compared with each other as well as with fixed text.
 */
#include "protocol/settings.h"

#include <gtest/gtest.h>

#include "protocol/crc.h"
#include "test_bytes.h"

namespace {

using namespace protocol;

// Block bytes 7 to 26 in order: 0C 03 for the time position, 03E8 twice for pulses and
// circumference, ten single-byte fields from 04 to 01, 0F3E58 for the alarm and 00 for the range.
constexpr const char* kStoredExample = "0C0303E803E8042007000101010F01010F3E5800";

// Row 12, column 3, 1000 pulses, 1000 mm, shifts 4 and 32, spacing 7, first time mode, both
// displays on, value at row 1 column 15, second width, both directions, alarm 999000, first range.
SettingsValues ExampleValues() {
    SettingsValues v;
    v.timeRow = 12;
    v.timeColumn = 3;
    v.pulses = 1000;
    v.circumference = 1000;
    v.horizontalShift = 4;
    v.verticalShift = 32;
    v.lineSpacing = 7;
    v.timeMode = 0;
    v.timeDisplay = 1;
    v.textDisplay = 1;
    v.valueRow = 1;
    v.valueColumn = 15;
    v.charWidth = 1;
    v.direction = 1;
    v.alarm = 999000;
    v.range = 0;
    return v;
}

ClockReading FridayAfternoon() {
    // Year, month, day, hour, minute, second and weekday, with Sunday as 0.
    return {2019, 11, 1, 15, 55, 3, 5};
}

// Each byte holds two decimal digits, so 55 minutes is 0x55. The order is second, minute, hour,
// day, month, weekday and the last two digits of the year. Hours run from 00 to 23.
TEST(ClockStamp, Table) {
    struct Case {
        const char* name;
        ClockReading clock;
        const char* hex;
    };
    const Case cases[] = {
        {"Friday afternoon", FridayAfternoon(), "03551501110519"},
        {"Sunday morning", {2020, 2, 2, 9, 5, 7, 0}, "07050902020020"},
        {"half past noon", {2020, 2, 2, 12, 30, 0, 0}, "00301202020020"},
        {"half past midnight", {2020, 2, 2, 0, 30, 0, 0}, "00300002020020"},
        {"midnight of a new year", {2021, 1, 1, 0, 0, 0, 5}, "00000001010521"},
        {"Saturday in 2009", {2009, 12, 31, 23, 59, 59, 6}, "59592331120609"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Hex(ClockStamp(c.clock)), c.hex);
    }
}

TEST(SettingsBlock, FullExampleAndStoredText) {
    const SettingsBlockBytes block = SettingsBlock(ClockStamp(FridayAfternoon()), ExampleValues());
    EXPECT_EQ(Hex(block), std::string("03551501110519") + kStoredExample);
    EXPECT_EQ(StoredSettings(ExampleValues()), kStoredExample);
    EXPECT_EQ(ValuesFromBlock(block), ExampleValues());
}

// Multi-byte values go high byte first: 8000 is 1F40, 7999 is 1F3F, and 9999999 fills three bytes
// as 98967F.
TEST(SettingsBlock, LargestValues) {
    SettingsValues v = ExampleValues();
    v.pulses = 8000;
    v.circumference = 7999;
    v.alarm = 9999999;
    v.range = 1;
    const SettingsBlockBytes block = SettingsBlock(ClockStamp(FridayAfternoon()), v);
    EXPECT_EQ(Hex(std::array{block[9], block[10]}), "1F40");
    EXPECT_EQ(Hex(std::array{block[11], block[12]}), "1F3F");
    EXPECT_EQ(Hex(std::array{block[23], block[24], block[25]}), "98967F");
    EXPECT_EQ(block[26], 1);
    EXPECT_EQ(ValuesFromBlock(block), v);
}

TEST(DecodeStoredSettings, Texts) {
    const std::string full = kStoredExample;
    struct Case {
        const char* name;
        std::string text;
        std::size_t bytes;
        bool values;
    };
    // Values need at least twenty whole bytes, and whatever follows them is ignored. Decoding
    // stops at the first bad pair: a G at index 10 starts the sixth pair and leaves 5 bytes, while
    // a space at index 9 spoils the fifth and leaves 4.
    const Case cases[] = {
        {"exactly 40 digits", full, 20, true},
        {"41 characters", full + "7", 20, true},
        {"42 characters", full + "7F", 21, true},
        {"with a line end", full + "\r\n", 20, true},
        {"lower case", "0c0303e803e8042007000101010f01010f3e5800", 20, true},
        {"empty", "", 0, false},
        {"38 digits", full.substr(0, 38), 19, false},
        {"39 digits", full.substr(0, 39), 19, false},
        {"non-hex pair stops the decode", full.substr(0, 10) + "G" + full.substr(11), 5, false},
        {"space inside", full.substr(0, 9) + " " + full.substr(9), 4, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const StoredSettingsDecode decode = DecodeStoredSettings(c.text);
        EXPECT_EQ(decode.bytes.size(), c.bytes);
        // Stops the case on a mismatch, so the optional is never dereferenced while empty.
        ASSERT_EQ(decode.values.has_value(), c.values);
        if (c.values) {
            EXPECT_EQ(*decode.values, ExampleValues());
        }
    }
}

TEST(SettingsReply, RoundTripCarriesEverythingButTheRange) {
    SettingsValues v = ExampleValues();
    v.range = 1;
    // The three leading bytes and byte 22 hold no settings. Unusual values here show that they are
    // carried and covered by the CRC but do not disturb the decoded result.
    const auto reply = EncodeSettingsReply(v, {0xA1, 0xB2, 0xC3}, 0xD4);
    EXPECT_TRUE(CRC16_2(reply));
    EXPECT_EQ(Hex(reply).substr(0, 6), "A1B2C3");
    EXPECT_EQ(reply[22], 0xD4);
    // Reply bytes 3 to 21 are block bytes 7 to 25.
    const SettingsBlockBytes block = SettingsBlock(ClockStamp(FridayAfternoon()), v);
    // Two digits stand for one byte: digit 6 is reply byte 3, digit 14 is block byte 7, and 38
    // digits are 19 bytes.
    EXPECT_EQ(Hex(reply).substr(6, 38), Hex(block).substr(14, 38));

    SettingsValues expected = v;
    // The range lies in block byte 26, just past the part the reply carries, so it decodes as 0
    // whatever was encoded.
    expected.range = 0;
    const auto decoded = SettingsReply(reply);
    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ(*decoded, expected);
}

TEST(SettingsReply, RejectsCorruptedOrWrongLength) {
    const auto reply = EncodeSettingsReply(ExampleValues());
    // Every position is tried, the bytes without settings and the CRC itself included; a CRC
    // detects any single flipped bit.
    for (std::size_t i = 0; i < reply.size(); ++i) {
        auto corrupted = reply;
        corrupted[i] ^= 0x40;
        EXPECT_FALSE(SettingsReply(corrupted).has_value()) << "byte " << i;
    }
    // A valid reply with one byte appended, so the contents are intact and the length is wrong.
    const Bytes longer = [&] {
        Bytes bytes(reply.begin(), reply.end());
        bytes.push_back(0x00);
        return bytes;
    }();
    EXPECT_FALSE(SettingsReply(ByteView(reply).first(24)).has_value());
    EXPECT_FALSE(SettingsReply(longer).has_value());
    EXPECT_FALSE(SettingsReply(Bytes(25, 0x00)).has_value());
    EXPECT_FALSE(SettingsReply(Bytes{}).has_value());
}

}  // namespace
