#pragma once

#include <QtGlobal>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "protocol/settings_fields.h"

namespace ui {

// The window's side of every settings field, keyed as the protocol's table is: the form's control
// that shows it, the entries of its list and the messages of its box. The checks under the table
// hold both tables to one row each per key.

// A number the window shows in a box: what it refuses, in which words, and what a refused edit
// leaves in it. In `notNumber`, %1 and %2 are the field's low and high limits; in `tooLarge`, %1
// is the high one. The window translates them in the context "Message".
struct BoxWords {
    const char* empty = nullptr;
    const char* zero = nullptr;       // none: zero is sent as it is
    const char* notNumber = nullptr;  // also a negative value, or one the conversion cannot carry
    const char* tooLarge = nullptr;
    std::uint32_t reset = 0;
};

struct FieldControl {
    std::string_view key;      // the protocol table's key
    std::string_view control;  // the form's object name: a list, or a box when the row has words
    std::span<const char* const> words = {};  // Switch, Choice: the list's entry of each position
    BoxWords box = {};
};

constexpr bool ShownInBox(const FieldControl& control) {
    return control.box.empty != nullptr;
}

// The list entries of a switch or a choice, one for each position; the window translates them in
// the context "Form1", beside the form's own words.
inline constexpr const char* kSwitchWords[] = {QT_TRANSLATE_NOOP("Form1", "关"),
                                               QT_TRANSLATE_NOOP("Form1", "开")};
inline constexpr const char* kTimeModeWords[] = {QT_TRANSLATE_NOOP("Form1", "年月日时分秒"),
                                                 QT_TRANSLATE_NOOP("Form1", "月日时分秒"),
                                                 QT_TRANSLATE_NOOP("Form1", "时分秒")};
inline constexpr const char* kCharacterWidthWords[] = {
    QT_TRANSLATE_NOOP("Form1", "最宽"), QT_TRANSLATE_NOOP("Form1", "较宽"),
    QT_TRANSLATE_NOOP("Form1", "较窄"), QT_TRANSLATE_NOOP("Form1", "最窄")};
inline constexpr const char* kCountingWords[] = {QT_TRANSLATE_NOOP("Form1", "仅正向"),
                                                 QT_TRANSLATE_NOOP("Form1", "双向")};
inline constexpr const char* kRangeWords[] = {QT_TRANSLATE_NOOP("Form1", "量程1KM"),
                                              QT_TRANSLATE_NOOP("Form1", "量程10KM")};

inline constexpr FieldControl kFieldControls[] = {
    {.key = "text_row", .control = "Combo9"},
    {.key = "text_column", .control = "Combo3"},
    {.key = "text_shown", .control = "Combo8", .words = kSwitchWords},
    {.key = "value_row", .control = "Combo12"},
    {.key = "value_column", .control = "Combo13"},
    {.key = "time_row", .control = "Combo2"},
    {.key = "time_column", .control = "Combo4"},
    {.key = "time_shown", .control = "Combo10", .words = kSwitchWords},
    {.key = "time_mode", .control = "Combo11", .words = kTimeModeWords},
    {.key = "horizontal_shift", .control = "Combo5"},
    {.key = "vertical_shift", .control = "Combo6"},
    {.key = "line_spacing", .control = "Combo7"},
    {.key = "character_width", .control = "Combo14", .words = kCharacterWidthWords},
    {.key = "counting", .control = "Combo15", .words = kCountingWords},
    {.key = "pulses_per_revolution",
     .control = "Text4",
     .box = {.empty = QT_TRANSLATE_NOOP("Message", "脉冲数不能为空"),
             .zero = QT_TRANSLATE_NOOP("Message", "脉冲数不能为0"),
             .notNumber = QT_TRANSLATE_NOOP("Message", "脉冲数有效值%1-%2的十进制数"),
             .tooLarge = QT_TRANSLATE_NOOP("Message", "脉冲数不能大于%1"),
             .reset = 1}},
    {.key = "circumference_mm",
     .control = "Text2",
     .box = {.empty = QT_TRANSLATE_NOOP("Message", "同步转动轮周长不能为空"),
             .zero = QT_TRANSLATE_NOOP("Message", "同步转动轮周长不能为0"),
             .notNumber = QT_TRANSLATE_NOOP("Message", "同步转动轮直径有效值%1-%2mm的十进制数"),
             .tooLarge = QT_TRANSLATE_NOOP("Message", "同步转动轮直径不能大于%1mm"),
             .reset = 1}},
    {.key = "alarm_mm",
     .control = "Text3",
     .box = {.empty = QT_TRANSLATE_NOOP("Message", "报警值不能为空"),
             .zero = QT_TRANSLATE_NOOP("Message", "报警值不能为0"),
             .notNumber = QT_TRANSLATE_NOOP("Message", "报警有效值必须为%1-%2mm的十进制数"),
             .tooLarge = QT_TRANSLATE_NOOP("Message", "报警有效值不能大于%1mm"),
             .reset = protocol::kAlarmLimit}},
    {.key = "range", .control = "Combo16", .words = kRangeWords},
};

// The window's row of a protocol field; every field has one (checked below).
constexpr const FieldControl& ControlOfField(const protocol::SettingsField& field) {
    for (const FieldControl& control : kFieldControls) {
        if (control.key == field.key) {
            return control;
        }
    }
    throw "the settings field has no window row";
}

constexpr bool ShownInBox(const protocol::SettingsField& field) {
    return ShownInBox(ControlOfField(field));
}

namespace controls_check {

constexpr int RowsWithKey(std::string_view key) {
    int rows = 0;
    for (const FieldControl& control : kFieldControls) {
        rows += control.key == key ? 1 : 0;
    }
    return rows;
}

constexpr bool NamesAField(std::string_view key) {
    for (const protocol::SettingsField& field : protocol::kSettingsFields) {
        if (field.key == key) {
            return true;
        }
    }
    return false;
}

// Every protocol field has exactly one window row, and every window row a protocol field.
constexpr bool OneRowPerField() {
    for (const protocol::SettingsField& field : protocol::kSettingsFields) {
        if (RowsWithKey(field.key) != 1) {
            return false;
        }
    }
    for (const FieldControl& control : kFieldControls) {
        if (!NamesAField(control.key)) {
            return false;
        }
    }
    return true;
}

// Whether a message has the place for a number (%1, %2) that the window fills in.
constexpr bool Names(const char* words, std::string_view place) {
    return std::string_view(words).find(place) != std::string_view::npos;
}

// Every row names its control; a box only for a number, with all its words but the zero rule's,
// the limits' places in its words, and a reset value the box accepts; a list of a switch or a
// choice has an entry for each position, a list of numbers none (its entries are the numbers).
constexpr bool ControlsFitFields() {
    for (const protocol::SettingsField& field : protocol::kSettingsFields) {
        const FieldControl& control = ControlOfField(field);
        if (control.control.empty() ||
            control.words.size() != (field.kind == protocol::FieldKind::Number
                                         ? 0
                                         : protocol::LimitsOf(field).high + 1)) {
            return false;
        }
        if (ShownInBox(control) &&
            (field.kind != protocol::FieldKind::Number || control.box.notNumber == nullptr ||
             control.box.tooLarge == nullptr || control.box.reset > field.high ||
             !Names(control.box.notNumber, "%1") || !Names(control.box.notNumber, "%2") ||
             !Names(control.box.tooLarge, "%1"))) {
            return false;
        }
    }
    return true;
}

}  // namespace controls_check

static_assert(controls_check::OneRowPerField(),
              "each settings field has exactly one window row, each window row a field");
static_assert(controls_check::ControlsFitFields(),
              "each row names its control; a box shows a number and has its words");

}  // namespace ui
