/*
 * Judges the text of a numeric box before an action sends it. ReadBox sorts the text by its
 * rounded decimal value and by whether the rule's conversion accepts it; AcceptBox turns that
 * verdict into a value or a message.
 */
#include "box_value.h"

#include <QLineEdit>
#include <string>

#include "outcome_messages.h"
#include "protocol/numbers.h"

namespace ui {

std::optional<std::int32_t> BoxToInt16(std::string_view text) {
    const auto value = protocol::ToInt16(text);
    if (!value) {
        return std::nullopt;
    }
    return *value;
}

std::optional<std::int32_t> BoxToInt32(std::string_view text) {
    return protocol::ToInt32(text);
}

std::optional<std::int32_t> BoxToInt32ViaSingle(std::string_view text) {
    return protocol::ToInt32ViaSingle(text);
}

BoxReading ReadBox(const QString& text, BoxConversion convert) {
    if (text.isEmpty()) {
        return {BoxProblem::Empty, 0};
    }
    const std::string ascii = text.toStdString();
    const auto decimal = protocol::DecimalValue(ascii);
    if (!decimal) {
        return {BoxProblem::Negative, 0};
    }
    // Zero and sign are judged after rounding, so 0.4 counts as zero and not as a small positive
    // number.
    const double rounded = protocol::RoundHalfEven(*decimal);
    // The conversion can refuse a number that the decimal reading accepts: 40000 does not fit 16
    // bits and ends as Negative, although it is above zero.
    const auto value = convert(ascii);
    if (rounded == 0) {
        return {BoxProblem::Zero, value.value_or(0)};
    }
    if (rounded < 0 || !value) {
        return {BoxProblem::Negative, 0};
    }
    return {BoxProblem::None, *value};
}

std::optional<std::int32_t> AcceptBox(QLineEdit& box, const BoxRule& rule,
                                      OutcomeMessages& messages) {
    const BoxReading reading = ReadBox(box.text(), rule.convert);
    switch (reading.problem) {
        case BoxProblem::None:
            return reading.value;
        case BoxProblem::Empty:
            messages.ShowFieldError(rule.emptyMessage);
            return std::nullopt;
        case BoxProblem::Zero:
            if (rule.zeroMessage.isEmpty()) {
                return reading.value;
            }
            messages.ShowFieldError(rule.zeroMessage);
            box.clear();
            return std::nullopt;
        // The other cases return; this one leaves the switch for the refusal below, which keeps
        // the box's text for the user to correct.
        case BoxProblem::Negative:
            break;
    }
    messages.ShowFieldError(rule.refusedMessage);
    return std::nullopt;
}

}  // namespace ui
