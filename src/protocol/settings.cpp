/*
 * Encodes and decodes the settings in three layouts: the block with its clock stamp, the stored
 * hex text and the unit's reply. Each one walks the kSettingsFields table and moves values with
 * PutField and GetField, so a field's place and width come from its table row alone. Stored and
 * block layouts share EncodeStored and DecodeStored, while the reply has its own places and a CRC.
 */
#include "settings.h"

#include <algorithm>

#include "crc.h"
#include "hex_text.h"
#include "settings_fields.h"

namespace protocol {

namespace {

using StoredBytes = std::array<std::uint8_t, kStoredSettingsBytes>;

std::uint8_t Bcd(int value) {
    // The second addition and remainder bring negative input into 0..99: -1 gives 99, and 2024
    // gives 24, coded as 0x24.
    const int twoDigits = ((value % 100) + 100) % 100;
    return static_cast<std::uint8_t>((twoDigits / 10) << 4 | (twoDigits % 10));
}

// The table's accessors take a whole model, so bare values are wrapped in one; its other members
// keep their defaults.
SettingsModel ModelHolding(const SettingsValues& values) {
    SettingsModel model;
    model.values = values;
    return model;
}

// Writes a field's value at `place`, high byte first.
void PutField(std::span<std::uint8_t> bytes, int place, const SettingsField& field,
              const SettingsModel& model) {
    const std::uint32_t value = field.access.get(model);
    for (int i = 0; i < field.width; ++i) {
        // A width of 3 gives shifts 16, 8 and 0, so 999000 goes out as 0F 3E 58.
        const int shift = 8 * (field.width - 1 - i);
        bytes[static_cast<std::size_t>(place + i)] = static_cast<std::uint8_t>(value >> shift);
    }
}

// Does not check bounds: the caller must make sure that place + width lies within bytes.
void GetField(ByteView bytes, int place, const SettingsField& field, SettingsModel& model) {
    std::uint32_t value = 0;
    for (int i = 0; i < field.width; ++i) {
        value = value << 8 | bytes[static_cast<std::size_t>(place + i)];
    }
    field.access.set(model, value);
}

StoredBytes EncodeStored(const SettingsValues& values) {
    const SettingsModel model = ModelHolding(values);
    StoredBytes bytes{};
    for (const SettingsField& field : kSettingsFields) {
        // The text's row and column have no place in the block, and StoredPlace would be negative
        // for them. The order of the table does not matter here, as each field carries its own
        // place.
        if (InBlock(field)) {
            PutField(bytes, StoredPlace(field), field, model);
        }
    }
    return bytes;
}

// The values of the stored bytes (which are also the block after its clock stamp).
SettingsValues DecodeStored(ByteView stored) {
    // Needs at least kStoredSettingsBytes bytes. DecodeStoredSettings checks this first, and
    // ValuesFromBlock passes exactly 27 - 7 = 20.
    SettingsModel model;
    for (const SettingsField& field : kSettingsFields) {
        if (InBlock(field)) {
            GetField(stored, StoredPlace(field), field, model);
        }
    }
    return model.values;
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
    const StoredBytes encoded = EncodeStored(values);
    std::copy(stamp.begin(), stamp.end(), block.begin());
    std::copy(encoded.begin(), encoded.end(), block.begin() + kClockStampBytes);
    return block;
}

std::string StoredSettings(const SettingsValues& values) {
    return HexText(EncodeStored(values));
}

StoredSettingsDecode DecodeStoredSettings(std::string_view text) {
    StoredSettingsDecode decode;
    decode.bytes = DecodeHexPairs(text);
    if (decode.bytes.size() >= kStoredSettingsBytes) {
        decode.values = DecodeStored(decode.bytes);
    }
    return decode;
}

std::optional<SettingsValues> SettingsReply(ByteView reply) {
    // The length is tested on its own because CRC16_2 accepts other lengths too, and the places
    // read below need all 25 bytes.
    if (reply.size() != kSettingsReplyBytes || !CRC16_2(reply)) {
        return std::nullopt;
    }
    SettingsModel model;
    for (const SettingsField& field : kSettingsFields) {
        // The range field is not reported, so it stays 0 in the result whatever the unit holds.
        if (field.reported) {
            GetField(reply, ReplyPlace(field), field, model);
        }
    }
    return model.values;
}

SettingsReplyBytes EncodeSettingsReply(const SettingsValues& values,
                                       std::array<std::uint8_t, kReplyValuesStart> head,
                                       std::uint8_t tail) {
    SettingsReplyBytes reply{};
    const SettingsModel model = ModelHolding(values);
    std::copy(head.begin(), head.end(), reply.begin());
    for (const SettingsField& field : kSettingsFields) {
        if (field.reported) {
            PutField(reply, ReplyPlace(field), field, model);
        }
    }
    reply[kSettingsReplyTailByte] = tail;
    // Computed last, as it covers bytes 0 to 22: head, values and tail. CRC16_2 checks the same 23
    // bytes of a 25-byte reply.
    const std::uint16_t crc = Crc16Modbus(ByteView(reply).first(kSettingsReplyTailByte + 1));
    reply[kSettingsReplyTailByte + 1] = static_cast<std::uint8_t>(crc & 0xFF);
    reply[kSettingsReplyTailByte + 2] = static_cast<std::uint8_t>(crc >> 8);
    return reply;
}

SettingsValues ValuesFromBlock(const SettingsBlockBytes& block) {
    return DecodeStored(ByteView(block).subspan(kClockStampBytes));
}

}  // namespace protocol
