#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "bytes.h"

namespace protocol {

// The 20 settings values as they go on the line (block bytes 7 to 26).
struct SettingsValues {
    std::uint8_t timeRow = 0;          // 1..12
    std::uint8_t timeColumn = 0;       // 1..24
    std::uint16_t pulses = 0;          // encoder pulses per revolution
    std::uint16_t circumference = 0;   // mm
    std::uint8_t horizontalShift = 0;  // 0..63
    std::uint8_t verticalShift = 0;    // 0..63
    std::uint8_t lineSpacing = 0;      // 0..15
    std::uint8_t timeMode = 0;         // 0..2
    std::uint8_t timeDisplay = 0;      // 0/1
    std::uint8_t textDisplay = 0;      // 0/1
    std::uint8_t valueRow = 0;         // 1..12
    std::uint8_t valueColumn = 0;      // 1..24
    std::uint8_t charWidth = 0;        // 0..3
    std::uint8_t direction = 0;        // 0/1
    std::uint32_t alarm = 0;           // 24 bits on the line
    std::uint8_t range = 0;            // 0/1; not part of the unit's reply

    bool operator==(const SettingsValues&) const = default;
};

// One reading of the local clock; weekday 0 = Sunday.
struct ClockReading {
    int year = 2000;
    int month = 1;
    int day = 1;
    int hour = 0;  // 0..23
    int minute = 0;
    int second = 0;
    int weekday = 0;

    bool operator==(const ClockReading&) const = default;
};

using ClockStampBytes = std::array<std::uint8_t, 7>;
using SettingsBlockBytes = std::array<std::uint8_t, 27>;

// BCD seconds, minutes, hours, day, month, plain weekday, BCD year mod 100.
ClockStampBytes ClockStamp(const ClockReading& clock);

SettingsBlockBytes SettingsBlock(const ClockStampBytes& stamp, const SettingsValues& values);

// The 20 values as the 40 hex digits stored between runs.
std::string StoredSettings(const SettingsValues& values);

struct StoredSettingsDecode {
    Bytes bytes;                           // every byte that could be decoded, in order
    std::optional<SettingsValues> values;  // present only when 20 or more bytes were decoded
};
// Decodes stored text; stops at the first pair that is not hex, ignores a last odd character and
// bytes after the 20th.
StoredSettingsDecode DecodeStoredSettings(std::string_view text);

constexpr int kSettingsReplyBytes = 25;
// Reply bytes 3 to 21 into the values (range left 0); nullopt unless exactly 25 bytes with a
// matching CRC.
std::optional<SettingsValues> SettingsReply(ByteView reply);
// The 25 bytes a unit holding these values answers (bytes 0 to 2 and 22 as given), CRC appended.
std::array<std::uint8_t, 25> EncodeSettingsReply(const SettingsValues& values,
                                                 std::array<std::uint8_t, 3> head = {0, 0, 0},
                                                 std::uint8_t tail = 0);

// The values carried by a 27-byte block (bytes 7 to 26); used by the virtual unit.
SettingsValues ValuesFromBlock(const SettingsBlockBytes& block);

}  // namespace protocol
