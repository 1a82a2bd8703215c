#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "bytes.h"

namespace protocol {

// The settings values as they go on the line; their limits and places are in settings_fields.h.
struct SettingsValues {
    std::uint8_t timeRow = 0;
    std::uint8_t timeColumn = 0;
    std::uint16_t pulses = 0;         // encoder pulses per revolution
    std::uint16_t circumference = 0;  // mm
    std::uint8_t horizontalShift = 0;
    std::uint8_t verticalShift = 0;
    std::uint8_t lineSpacing = 0;
    std::uint8_t timeMode = 0;
    std::uint8_t timeDisplay = 0;
    std::uint8_t textDisplay = 0;
    std::uint8_t valueRow = 0;
    std::uint8_t valueColumn = 0;
    std::uint8_t charWidth = 0;
    std::uint8_t direction = 0;
    std::uint32_t alarm = 0;  // mm
    std::uint8_t range = 0;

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

// The block: the clock stamp, then the values; the stored settings are the values alone.
constexpr std::size_t kClockStampBytes = 7;
constexpr std::size_t kSettingsBlockBytes = 27;
constexpr std::size_t kStoredSettingsBytes = kSettingsBlockBytes - kClockStampBytes;
using ClockStampBytes = std::array<std::uint8_t, kClockStampBytes>;
using SettingsBlockBytes = std::array<std::uint8_t, kSettingsBlockBytes>;

// The reply: three bytes the system does not read, the reported values in block order, one more
// byte it does not read, the CRC low byte first.
constexpr std::size_t kReplyValuesStart = 3;
constexpr int kSettingsReplyBytes = 25;
constexpr int kSettingsReplyTailByte = kSettingsReplyBytes - 3;
using SettingsReplyBytes = std::array<std::uint8_t, kSettingsReplyBytes>;

// BCD seconds, minutes, hours, day, month, plain weekday, BCD year mod 100.
ClockStampBytes ClockStamp(const ClockReading& clock);

SettingsBlockBytes SettingsBlock(const ClockStampBytes& stamp, const SettingsValues& values);

// The values as the hex digits stored between runs, two a byte.
std::string StoredSettings(const SettingsValues& values);

struct StoredSettingsDecode {
    Bytes bytes;                           // every byte that could be decoded, in order
    std::optional<SettingsValues> values;  // present only when all of the stored bytes were decoded
};
// Decodes stored text; stops at the first pair that is not hex, ignores a last odd character and
// bytes beyond the stored settings.
StoredSettingsDecode DecodeStoredSettings(std::string_view text);

// The reported values of a reply (the others left 0); nullopt unless exactly 25 bytes with a
// matching CRC.
std::optional<SettingsValues> SettingsReply(ByteView reply);
// The reply a unit holding these values answers (the bytes not read as given), CRC appended.
SettingsReplyBytes EncodeSettingsReply(const SettingsValues& values,
                                       std::array<std::uint8_t, kReplyValuesStart> head = {0, 0, 0},
                                       std::uint8_t tail = 0);

// The values carried by a block; used by the virtual unit.
SettingsValues ValuesFromBlock(const SettingsBlockBytes& block);

}  // namespace protocol
