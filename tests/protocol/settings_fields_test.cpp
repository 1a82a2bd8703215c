#include "protocol/settings_fields.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "protocol/crc.h"
#include "test_bytes.h"

namespace {

using namespace protocol;

// Where each field goes on the line, as the unit's block layout gives it.
struct Place {
    const char* key;
    int block;  // first byte in the 27-byte block; kNotInBlock for the text's row and column
    int width;
    bool reported;
};

constexpr Place kPlaces[] = {
    {"time_row", 7, 1, true},
    {"time_column", 8, 1, true},
    {"pulses_per_revolution", 9, 2, true},
    {"circumference_mm", 11, 2, true},
    {"horizontal_shift", 13, 1, true},
    {"vertical_shift", 14, 1, true},
    {"line_spacing", 15, 1, true},
    {"time_mode", 16, 1, true},
    {"time_shown", 17, 1, true},
    {"text_shown", 18, 1, true},
    {"value_row", 19, 1, true},
    {"value_column", 20, 1, true},
    {"character_width", 21, 1, true},
    {"counting", 22, 1, true},
    {"alarm_mm", 23, 3, true},
    {"range", 26, 1, false},
    {"text_row", kNotInBlock, 1, false},
    {"text_column", kNotInBlock, 1, false},
};

void PrintTo(const Place& place, std::ostream* out) {
    *out << place.key;
}

const SettingsField* FieldOf(const char* key) {
    for (const SettingsField& field : kSettingsFields) {
        if (field.key == key) {
            return &field;
        }
    }
    return nullptr;
}

// A value whose bytes all differ and are not zero, so that a byte out of place shows.
std::uint32_t Pattern(int width) {
    std::uint32_t value = 0;
    for (int i = 0; i < width; ++i) {
        value = value << 8 | static_cast<std::uint32_t>(0xA5 + 0x11 * i);
    }
    return value;
}

class FieldPlace : public ::testing::TestWithParam<Place> {};

// One field alone holds a value; the block, the stored settings and the reply carry it exactly at
// its place and decode it back.
TEST_P(FieldPlace, CarriesTheFieldAtItsPlaceAndNowhereElse) {
    const Place p = GetParam();
    const SettingsField* field = FieldOf(p.key);
    ASSERT_NE(field, nullptr);
    SettingsModel model;
    model.values = SettingsValues{};
    const std::uint32_t value = Pattern(p.width);
    field->access.set(model, value);
    ASSERT_EQ(field->access.get(model), value) << "the field's member cannot hold its bytes";

    SettingsBlockBytes expected{};
    for (int i = 0; p.block != kNotInBlock && i < p.width; ++i) {
        expected[static_cast<std::size_t>(p.block + i)] =
            static_cast<std::uint8_t>(value >> (8 * (p.width - 1 - i)));
    }
    const SettingsBlockBytes block = SettingsBlock(ClockStampBytes{}, model.values);
    EXPECT_EQ(Hex(block), Hex(expected));
    EXPECT_EQ(ValuesFromBlock(block), model.values);

    const std::string stored = StoredSettings(model.values);
    EXPECT_EQ(stored, Hex(expected).substr(2 * kClockStampBytes));
    EXPECT_EQ(DecodeStoredSettings(stored).values, model.values);

    const SettingsReplyBytes reply = EncodeSettingsReply(model.values);
    ASSERT_TRUE(CRC16_2(reply));
    const std::string replyValues = Hex(reply).substr(6, 38);
    const std::string blockValues = Hex(expected).substr(14, 38);
    if (p.reported) {
        EXPECT_EQ(replyValues, blockValues);
        EXPECT_EQ(SettingsReply(reply), model.values);
    } else {
        EXPECT_EQ(replyValues, std::string(38, '0'));
        EXPECT_EQ(SettingsReply(reply), SettingsValues{});
    }
}

INSTANTIATE_TEST_SUITE_P(Fields, FieldPlace, ::testing::ValuesIn(kPlaces),
                         [](const auto& info) { return std::string(info.param.key); });

TEST(SettingsFields, EveryFieldHasItsPlace) {
    for (const SettingsField& field : kSettingsFields) {
        EXPECT_TRUE(std::any_of(std::begin(kPlaces), std::end(kPlaces), [&](const Place& p) {
            return field.key == p.key;
        })) << field.key;
    }
}

}  // namespace
