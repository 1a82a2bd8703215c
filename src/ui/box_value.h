#pragma once

#include <QString>
#include <cstdint>
#include <optional>
#include <string_view>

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

BoxReading ReadBox(const QString& text, BoxConversion convert);

// What an action refuses in a box before it sends the value, and in which words.
struct BoxRule {
    BoxConversion convert;
    QString emptyMessage;
    QString zeroMessage;     // empty: zero is sent as it is
    QString refusedMessage;  // a negative value, or a text that is not a number the action can send
};

// The one check of a box before its value is sent: the value, or (after its message, and a zero
// box emptied) none.
std::optional<std::int32_t> AcceptBox(QLineEdit& box, const BoxRule& rule,
                                      OutcomeMessages& messages);

// The "not a valid number" texts of the boxes; a negative value is refused with them.
inline const QString kPulsesNotNumeric =
    QStringLiteral(QT_TRANSLATE_NOOP("Message", "脉冲数有效值1-8000的十进制数"));
inline const QString kCircumferenceNotNumeric =
    QStringLiteral(QT_TRANSLATE_NOOP("Message", "同步转动轮直径有效值1-8000mm的十进制数"));
inline const QString kAlarmNotNumeric =
    QStringLiteral(QT_TRANSLATE_NOOP("Message", "报警有效值必须为1-9999999mm的十进制数"));
inline const QString kPresetNotNumeric =
    QStringLiteral(QT_TRANSLATE_NOOP("Message", "预置测试值必须为1-9999999mm的十进制数"));

}  // namespace ui
