#pragma once

#include <cstdint>
#include <limits>
#include <span>
#include <string_view>
#include <type_traits>

#include "overlay_text.h"
#include "settings.h"
#include "settings_model.h"

namespace protocol {

// The one description of every field of the settings: the profile's key, where the field lives in
// the model, where it goes on the line, what a profile accepts, the first-run value and whether
// the unit's reply carries it. Encoding, decoding, the defaults, the command line's profiles and
// the virtual unit all read it, and the window's own table of controls is keyed by it; the checks
// under the table keep the three byte layouts whole.

enum class FieldKind {
    Number,  // a whole number from low to high
    Switch,  // off (0) or on (1)
    Choice,  // a position in the list of choices
};

// A number of the model, read and written as a whole number.
struct FieldAccess {
    std::uint32_t (*get)(const SettingsModel&) = nullptr;
    void (*set)(SettingsModel&, std::uint32_t) = nullptr;
    std::uint32_t largest = 0;  // the largest number the member holds
};

template <typename Member>
constexpr std::uint32_t LargestOf() {
    return static_cast<std::uint32_t>(std::min<std::uint64_t>(
        std::numeric_limits<Member>::max(), std::numeric_limits<std::uint32_t>::max()));
}

// A member of the settings values (the fields on the line).
template <auto member>
constexpr FieldAccess InValues() {
    using Member = std::remove_cvref_t<decltype(SettingsValues{}.*member)>;
    return {[](const SettingsModel& m) { return static_cast<std::uint32_t>(m.values.*member); },
            [](SettingsModel& m, std::uint32_t v) { m.values.*member = static_cast<Member>(v); },
            LargestOf<Member>()};
}

// A member of the model itself (the fields that travel with the text).
template <auto member>
constexpr FieldAccess InModel() {
    using Member = std::remove_cvref_t<decltype(SettingsModel{}.*member)>;
    return {[](const SettingsModel& m) { return static_cast<std::uint32_t>(m.*member); },
            [](SettingsModel& m, std::uint32_t v) { m.*member = static_cast<Member>(v); },
            LargestOf<Member>()};
}

// The text's row and column are sent after the text, not in the settings block.
constexpr int kNotInBlock = -1;

struct SettingsField {
    std::string_view key;  // in a profile
    FieldAccess access;
    int block = kNotInBlock;  // first byte in the settings block
    int width = 1;            // bytes on the line, high byte first
    FieldKind kind = FieldKind::Number;
    std::uint32_t low = 0;  // Number: the window's and a profile's limits
    std::uint32_t high = 0;
    std::span<const std::string_view> choices = {};  // Choice: a profile's name of each position
    std::uint32_t firstRun = 0;                      // the value before any stored file
    bool reported = false;                           // carried by the unit's settings reply
    // Number: a profile may also give 0, what a unit reports before the value was ever set, so
    // that a fresh unit's read writes back as it came.
    bool zeroWhenUnset = false;
};

// The unit's character grid: the rows and columns a place on the screen can name.
constexpr std::uint32_t kScreenRows = 12;
constexpr std::uint32_t kScreenColumns = 24;

inline constexpr std::string_view kTimeModeChoices[] = {"year-second", "month-second",
                                                        "hour-second"};
inline constexpr std::string_view kCharacterWidthChoices[] = {"widest", "wider", "narrower",
                                                              "narrowest"};
inline constexpr std::string_view kCountingChoices[] = {"forward", "both"};
inline constexpr std::string_view kRangeChoices[] = {"1km", "10km"};

// In the order of a profile file.
inline constexpr SettingsField kSettingsFields[] = {
    {.key = "text_row",
     .access = InModel<&SettingsModel::textRow>(),
     .low = 1,
     .high = kScreenRows,
     .firstRun = 1},
    {.key = "text_column",
     .access = InModel<&SettingsModel::textColumn>(),
     .low = 1,
     .high = kScreenColumns,
     .firstRun = 1},
    {.key = "text_shown",
     .access = InValues<&SettingsValues::textDisplay>(),
     .block = 18,
     .kind = FieldKind::Switch,
     .firstRun = 1,
     .reported = true},
    {.key = "value_row",
     .access = InValues<&SettingsValues::valueRow>(),
     .block = 19,
     .low = 1,
     .high = kScreenRows,
     .firstRun = 1,
     .reported = true},
    {.key = "value_column",
     .access = InValues<&SettingsValues::valueColumn>(),
     .block = 20,
     .low = 1,
     .high = kScreenColumns,
     .firstRun = 15,
     .reported = true},
    {.key = "time_row",
     .access = InValues<&SettingsValues::timeRow>(),
     .block = 7,
     .low = 1,
     .high = kScreenRows,
     .firstRun = 12,
     .reported = true},
    {.key = "time_column",
     .access = InValues<&SettingsValues::timeColumn>(),
     .block = 8,
     .low = 1,
     .high = kScreenColumns,
     .firstRun = 3,
     .reported = true},
    {.key = "time_shown",
     .access = InValues<&SettingsValues::timeDisplay>(),
     .block = 17,
     .kind = FieldKind::Switch,
     .firstRun = 1,
     .reported = true},
    {.key = "time_mode",
     .access = InValues<&SettingsValues::timeMode>(),
     .block = 16,
     .kind = FieldKind::Choice,
     .choices = kTimeModeChoices,
     .firstRun = 0,
     .reported = true},
    {.key = "horizontal_shift",
     .access = InValues<&SettingsValues::horizontalShift>(),
     .block = 13,
     .low = 0,
     .high = 63,
     .firstRun = 4,
     .reported = true},
    {.key = "vertical_shift",
     .access = InValues<&SettingsValues::verticalShift>(),
     .block = 14,
     .low = 0,
     .high = 63,
     .firstRun = 32,
     .reported = true},
    {.key = "line_spacing",
     .access = InValues<&SettingsValues::lineSpacing>(),
     .block = 15,
     .low = 0,
     .high = 15,
     .firstRun = 7,
     .reported = true},
    {.key = "character_width",
     .access = InValues<&SettingsValues::charWidth>(),
     .block = 21,
     .kind = FieldKind::Choice,
     .choices = kCharacterWidthChoices,
     .firstRun = 1,
     .reported = true},
    {.key = "counting",
     .access = InValues<&SettingsValues::direction>(),
     .block = 22,
     .kind = FieldKind::Choice,
     .choices = kCountingChoices,
     .firstRun = 1,
     .reported = true},
    {.key = "pulses_per_revolution",
     .access = InValues<&SettingsValues::pulses>(),
     .block = 9,
     .width = 2,
     .low = 1,
     .high = kPulsesLimit,
     .firstRun = 1000,
     .reported = true},
    {.key = "circumference_mm",
     .access = InValues<&SettingsValues::circumference>(),
     .block = 11,
     .width = 2,
     .low = 1,
     .high = kCircumferenceLimit,
     .firstRun = 1000,
     .reported = true},
    {.key = "alarm_mm",
     .access = InValues<&SettingsValues::alarm>(),
     .block = 23,
     .width = 3,
     .low = 1,
     .high = kAlarmLimit,
     .firstRun = 999000,
     .reported = true,
     .zeroWhenUnset = true},
    {.key = "range",
     .access = InValues<&SettingsValues::range>(),
     .block = 26,
     .kind = FieldKind::Choice,
     .choices = kRangeChoices,
     .firstRun = 0},
};

// The explanatory text: a string, not a number, so it has a description of its own.
struct TextField {
    std::string_view key;
    std::u16string SettingsModel::*member;
    int limit;  // characters, a line break counting two
    std::u16string_view firstRun;
};
// The editor's first-run text is data sent to the unit, never translated.
inline constexpr TextField kTextField{"text", &SettingsModel::text, kOverlayTextLimit,
                                      u"字符叠加器"};

struct FieldLimits {
    std::uint32_t low;
    std::uint32_t high;
};
constexpr FieldLimits LimitsOf(const SettingsField& field) {
    switch (field.kind) {
        case FieldKind::Switch:
            return {0, 1};
        case FieldKind::Choice:
            return {0, static_cast<std::uint32_t>(field.choices.size()) - 1};
        case FieldKind::Number:
            break;
    }
    return {field.low, field.high};
}

// The largest number the field's bytes carry: what a unit could report.
constexpr std::uint32_t LineMax(const SettingsField& field) {
    return field.width >= 4 ? std::numeric_limits<std::uint32_t>::max()
                            : (std::uint32_t{1} << (8 * field.width)) - 1;
}

constexpr bool InBlock(const SettingsField& field) {
    return field.block != kNotInBlock;
}
// Place in the stored settings: the block without its clock stamp.
constexpr int StoredPlace(const SettingsField& field) {
    return field.block - static_cast<int>(kClockStampBytes);
}
// Place in the settings reply, whose values follow the block's order from byte 3 on.
constexpr int ReplyPlace(const SettingsField& field) {
    return StoredPlace(field) + static_cast<int>(kReplyValuesStart);
}

// The row of a key; naming a key that has no row does not compile.
consteval const SettingsField& SettingsFieldNamed(std::string_view key) {
    for (const SettingsField& field : kSettingsFields) {
        if (field.key == key) {
            return field;
        }
    }
    throw "no settings field has this key";
}

// The position of a named choice; a name not in the list does not compile.
consteval std::uint8_t ChoicePosition(std::string_view key, std::string_view name) {
    const SettingsField& field = SettingsFieldNamed(key);
    for (std::size_t i = 0; i < field.choices.size(); ++i) {
        if (field.choices[i] == name) {
            return static_cast<std::uint8_t>(i);
        }
    }
    throw "the field has no choice of this name";
}

namespace fields_check {

// Marks the bytes [first, first + width) of a layout of `size` bytes; false when one falls
// outside or is marked twice.
constexpr bool Mark(bool* taken, int size, int first, int width) {
    for (int i = first; i < first + width; ++i) {
        if (i < 0 || i >= size || taken[i]) {
            return false;
        }
        taken[i] = true;
    }
    return true;
}

// Every byte of the stored settings (the block after the clock stamp) belongs to exactly one field.
constexpr bool StoredLayoutIsWhole() {
    constexpr int size = kStoredSettingsBytes;
    bool taken[size] = {};
    for (const SettingsField& field : kSettingsFields) {
        if (InBlock(field) && !Mark(taken, size, StoredPlace(field), field.width)) {
            return false;
        }
    }
    for (bool t : taken) {
        if (!t) {
            return false;
        }
    }
    return true;
}

// The reported fields fill the reply's values, bytes 3 up to its tail byte, exactly.
constexpr bool ReplyLayoutIsWhole() {
    constexpr int size = kSettingsReplyTailByte;
    bool taken[size] = {};
    for (int i = 0; i < static_cast<int>(kReplyValuesStart); ++i) {
        taken[i] = true;
    }
    for (const SettingsField& field : kSettingsFields) {
        if (field.reported &&
            (!InBlock(field) || !Mark(taken, size, ReplyPlace(field), field.width))) {
            return false;
        }
    }
    for (bool t : taken) {
        if (!t) {
            return false;
        }
    }
    return true;
}

constexpr bool KeysAreUnique() {
    for (const SettingsField& a : kSettingsFields) {
        if (a.key.empty() || a.key == kTextField.key) {
            return false;
        }
        int same = 0;
        for (const SettingsField& b : kSettingsFields) {
            same += a.key == b.key ? 1 : 0;
        }
        if (same != 1) {
            return false;
        }
    }
    return true;
}

// Limits that the field's bytes and its member can carry, a first-run value within them, and
// choices exactly for the fields that choose.
constexpr bool ValuesFit() {
    for (const SettingsField& field : kSettingsFields) {
        const FieldLimits limits = LimitsOf(field);
        if (field.width < 1 || LineMax(field) > field.access.largest || limits.low > limits.high ||
            limits.high > LineMax(field) || field.firstRun < limits.low ||
            field.firstRun > limits.high ||
            (field.kind == FieldKind::Choice) == field.choices.empty()) {
            return false;
        }
    }
    return kTextField.firstRun.size() <= static_cast<std::size_t>(kTextField.limit);
}

}  // namespace fields_check

static_assert(fields_check::KeysAreUnique(), "each profile key names one field");
static_assert(fields_check::StoredLayoutIsWhole(),
              "the fields in the block must fill bytes 7 to 26 once each");
static_assert(fields_check::ReplyLayoutIsWhole(),
              "the reported fields must fill the reply's value bytes once each");
static_assert(fields_check::ValuesFit(),
              "limits and first-run values must fit the field's bytes and its member");

}  // namespace protocol
