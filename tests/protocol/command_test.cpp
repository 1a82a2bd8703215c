/*
 * Pins down the command layer byte by byte: the frames sent, the reply length and time-out listed
 * for each command, the acknowledgement, and the hex helpers. Most tests loop over a table of
 * cases and name the failing one in the message.
 */
#include "protocol/command.h"

#include <gtest/gtest.h>

#include "test_bytes.h"

namespace {

using namespace protocol;

// A frame is 0x55, the command code and three data bytes. The raw code 0x25 with 00 03 E8 gives
// "55250003E8", a value of 1000 with the high byte first.
TEST(CommandFrame, FixedAndBuiltFrames) {
    struct FrameCase {
        const char* name;
        Frame frame;
        const char* hex;
    };
    const FrameCase cases[] = {
        {"read count", FixedFrame(Command::ReadCount), "5526272829"},
        {"read settings", FixedFrame(Command::ReadSettings), "55A8010203"},
        {"diagnostic query", FixedFrame(Command::DiagnosticQuery), "55FD272829"},
        {"diagnostic dump", FixedFrame(Command::DiagnosticDump), "5520200000"},
        {"set alarm", FixedFrame(Command::SetAlarm), "5527010203"},
        {"settings prelude", CommandFrame(Command::SettingsPrelude, 0x00, 0x00, 0xFF),
         "55170000FF"},
        {"raw code", CommandFrame(0x25, 0x00, 0x03, 0xE8), "55250003E8"},
    };
    for (const FrameCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Hex(c.frame), c.hex);
    }
}

// Where a command has no reply, both the length and the time-out are 0.
TEST(CommandTable, RepliesAndTimeouts) {
    struct Row {
        std::uint8_t code;
        const char* name;
        int replyBytes;
        int timeoutMs;
    };
    const Row rows[] = {
        {0x03, "TimeRowPreview", 0, 0},     {0x12, "TextPrelude", 0, 0},
        {0x13, "TextHeader", 0, 0},         {0x17, "SettingsPrelude", 2, 550},
        {0x20, "DiagnosticDump", 26, 150},  {0x24, "PresetNegative", 2, 550},
        {0x25, "PresetPositive", 2, 550},   {0x26, "ReadCount", 5, 1000},
        {0x27, "SetAlarm", 2, 550},         {0xA8, "ReadSettings", 25, 200},
        {0xFD, "DiagnosticQuery", 2, 1000},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const auto info = FindCommand(row.code);
        // Stops the test here, since the checks below read through the optional.
        ASSERT_TRUE(info.has_value());
        EXPECT_EQ(static_cast<std::uint8_t>(info->code), row.code);
        EXPECT_EQ(info->name, row.name);
        EXPECT_EQ(info->replyBytes, row.replyBytes);
        EXPECT_EQ(info->timeoutMs, row.timeoutMs);
    }
    // 0x04 and 0xA9 directly follow listed codes, and 0x55 is the byte that starts a frame. The
    // cast to int prints a number instead of a character.
    for (std::uint8_t unknown : {0x00, 0x04, 0x55, 0xA9, 0xFF}) {
        EXPECT_FALSE(FindCommand(unknown).has_value()) << int{unknown};
    }
}

// The whole reply must match: a missing, swapped or extra byte at either end is refused, and so is
// an empty reply.
TEST(Acknowledgement, OnlyTheExactBytes) {
    EXPECT_TRUE(Acknowledgement(Bytes{0x4F, 0x4B}));
    for (const Bytes& other : {Bytes{}, Bytes{0x4F, 0x4B, 0x00}, Bytes{0x4F}, Bytes{0x4B, 0x4F},
                               Bytes{0x00, 0x00}, Bytes{0x00, 0x4F, 0x4B}}) {
        EXPECT_FALSE(Acknowledgement(other)) << Hex(other);
    }
    EXPECT_EQ(Hex(kAcknowledgementBytes), "4F4B");
}

// A sign or a trailing space is refused even where the text is only two characters long.
TEST(DeviceAddress, OneOrTwoHexDigits) {
    const std::pair<const char*, std::optional<std::uint8_t>> cases[] = {
        {"ff", 0xFF},         {"FF", 0xFF},         {"0", 0x00},           {"7", 0x07},
        {"1a", 0x1A},         {"", std::nullopt},   {"fff", std::nullopt}, {"g", std::nullopt},
        {"-1", std::nullopt}, {"f ", std::nullopt},
    };
    for (const auto& [text, address] : cases) {
        EXPECT_EQ(DeviceAddress(text), address) << '"' << text << '"';
    }
}

// Each byte keeps its leading zero, so 0x0A becomes "0A" and the length is twice the byte count.
TEST(HexText, UpperCaseTwoDigitsPerByte) {
    EXPECT_EQ(HexText(Bytes{}), "");
    EXPECT_EQ(HexText(Bytes{0x4F, 0x4B}), "4F4B");
    EXPECT_EQ(HexText(Bytes{0x00, 0x0A, 0xFF}), "000AFF");
}

// Decoding does not resume after a bad pair: "4FZZ4B" yields only 4F. An odd last digit is
// dropped, a line break ends the data, and "4 F" yields nothing because its first pair is "4 ".
TEST(DecodeHexPairs, StopsAtTheFirstBadPair) {
    const std::pair<const char*, const char*> cases[] = {
        {"4F4B", "4F4B"}, {"4f4b", "4F4B"}, {"4F4", "4F"},    {"4FZZ4B", "4F"},
        {"", ""},         {"G0", ""},       {"0C\r\n", "0C"}, {"4 F", ""},
    };
    for (const auto& [text, hex] : cases) {
        EXPECT_EQ(HexText(DecodeHexPairs(text)), hex) << '"' << text << '"';
    }
}

}  // namespace
