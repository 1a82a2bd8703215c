#include "settings.h"

#include <algorithm>

#include "crc.h"
#include "hex_text.h"
#include "numbers.h"

namespace protocol {

namespace {

constexpr std::size_t kClockStampBytes = 7;
constexpr std::size_t kValueBytes = 20;
// The reply carries every value but the range.
constexpr std::size_t kReplyValueBytes = kValueBytes - 1;
constexpr std::size_t kReplyValuesStart = 3;

using ValueBytes = std::array<std::uint8_t, kValueBytes>;

std::uint8_t Bcd(int value) {
    const int twoDigits = ((value % 100) + 100) % 100;
    return static_cast<std::uint8_t>((twoDigits / 10) << 4 | (twoDigits % 10));
}

ValueBytes EncodeValues(const SettingsValues& v) {
    const auto alarm = SplitValue(v.alarm);
    return ValueBytes{v.timeRow,
                      v.timeColumn,
                      static_cast<std::uint8_t>(v.pulses >> 8),
                      static_cast<std::uint8_t>(v.pulses & 0xFF),
                      static_cast<std::uint8_t>(v.circumference >> 8),
                      static_cast<std::uint8_t>(v.circumference & 0xFF),
                      v.horizontalShift,
                      v.verticalShift,
                      v.lineSpacing,
                      v.timeMode,
                      v.timeDisplay,
                      v.textDisplay,
                      v.valueRow,
                      v.valueColumn,
                      v.charWidth,
                      v.direction,
                      alarm[0],
                      alarm[1],
                      alarm[2],
                      v.range};
}

// Reads the values in line order from the first 19 bytes, and the range from a 20th if present.
SettingsValues DecodeValues(ByteView b) {
    SettingsValues v;
    v.timeRow = b[0];
    v.timeColumn = b[1];
    v.pulses = static_cast<std::uint16_t>(b[2] << 8 | b[3]);
    v.circumference = static_cast<std::uint16_t>(b[4] << 8 | b[5]);
    v.horizontalShift = b[6];
    v.verticalShift = b[7];
    v.lineSpacing = b[8];
    v.timeMode = b[9];
    v.timeDisplay = b[10];
    v.textDisplay = b[11];
    v.valueRow = b[12];
    v.valueColumn = b[13];
    v.charWidth = b[14];
    v.direction = b[15];
    v.alarm =
        static_cast<std::uint32_t>(b[16]) << 16 | static_cast<std::uint32_t>(b[17]) << 8 | b[18];
    if (b.size() > kReplyValueBytes) {
        v.range = b[19];
    }
    return v;
}

}  // namespace

ClockStampBytes ClockStamp(const ClockReading& clock) {
    return ClockStampBytes{Bcd(clock.second), Bcd(clock.minute),
                           Bcd(clock.hour),   Bcd(clock.day),
                           Bcd(clock.month),  static_cast<std::uint8_t>(clock.weekday),
                           Bcd(clock.year)};
}

SettingsBlockBytes SettingsBlock(const ClockStampBytes& stamp, const SettingsValues& values) {
    SettingsBlockBytes block{};
    const ValueBytes encoded = EncodeValues(values);
    std::copy(stamp.begin(), stamp.end(), block.begin());
    std::copy(encoded.begin(), encoded.end(), block.begin() + kClockStampBytes);
    return block;
}

std::string StoredSettings(const SettingsValues& values) {
    return HexText(EncodeValues(values));
}

StoredSettingsDecode DecodeStoredSettings(std::string_view text) {
    StoredSettingsDecode decode;
    decode.bytes = DecodeHexPairs(text);
    if (decode.bytes.size() >= kValueBytes) {
        decode.values = DecodeValues(ByteView(decode.bytes).first(kValueBytes));
    }
    return decode;
}

std::optional<SettingsValues> SettingsReply(ByteView reply) {
    if (reply.size() != kSettingsReplyBytes || !CRC16_2(reply)) {
        return std::nullopt;
    }
    return DecodeValues(reply.subspan(kReplyValuesStart, kReplyValueBytes));
}

std::array<std::uint8_t, 25> EncodeSettingsReply(const SettingsValues& values,
                                                 std::array<std::uint8_t, 3> head,
                                                 std::uint8_t tail) {
    std::array<std::uint8_t, 25> reply{};
    const ValueBytes encoded = EncodeValues(values);
    std::copy(head.begin(), head.end(), reply.begin());
    std::copy_n(encoded.begin(), kReplyValueBytes, reply.begin() + kReplyValuesStart);
    reply[22] = tail;
    const std::uint16_t crc = Crc16Modbus(ByteView(reply).first(23));
    reply[23] = static_cast<std::uint8_t>(crc & 0xFF);
    reply[24] = static_cast<std::uint8_t>(crc >> 8);
    return reply;
}

SettingsValues ValuesFromBlock(const SettingsBlockBytes& block) {
    return DecodeValues(ByteView(block).subspan(kClockStampBytes, kValueBytes));
}

}  // namespace protocol
