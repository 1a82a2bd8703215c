#pragma once

#include <QString>
#include <cstdint>
#include <optional>
#include <string_view>

#include "protocol/settings_fields.h"
#include "ui/controls/field_controls.h"

class QLineEdit;

namespace ui {

class OutcomeMessages;

// How an action reads a numeric box before it sends the value.
enum class BoxProblem {
    None,
    Empty,
    Zero,      // rounds to 0
    Negative,  // rounds below 0, or the text is not a number the action can send
};

struct BoxReading {
    BoxProblem problem = BoxProblem::None;
    std::int32_t value = 0;
};

using BoxConversion = std::optional<std::int32_t> (*)(std::string_view text);

// The conversions the actions use: 16-bit (pulses, circumference), 32-bit (alarm), and the
// preset's detour through single precision.
std::optional<std::int32_t> BoxToInt16(std::string_view text);
std::optional<std::int32_t> BoxToInt32(std::string_view text);
std::optional<std::int32_t> BoxToInt32ViaSingle(std::string_view text);

// A field of up to 16 bits is read as 16-bit, a wider one as 32-bit.
BoxConversion BoxConversionOf(const protocol::SettingsField& field);

BoxReading ReadBox(const QString& text, BoxConversion convert);

// A box of a number as the window checks it: its limits, its words, how its text becomes the
// number sent.
struct NumberBox {
    protocol::FieldLimits limits;
    BoxWords words;
    BoxConversion convert;
};

// The box of a settings field with box words.
NumberBox NumberBoxOf(const protocol::SettingsField& field);

// Checks the box on every change of its text: spaces dropped, an empty box accepted, anything
// else must be a number whose rounded value stays within the high limit (there is no lower one
// while typing); a refused edit is told and leaves the reset value.
void WatchBox(QLineEdit& box, const NumberBox& rule, OutcomeMessages& messages);

// The one check of a box before its value is sent: the value, or (after its message, and a zero
// box emptied) none.
std::optional<std::int32_t> AcceptBox(QLineEdit& box, const NumberBox& rule,
                                      OutcomeMessages& messages);

}  // namespace ui
