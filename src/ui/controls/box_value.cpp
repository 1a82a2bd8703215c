/*
 * Checks numeric boxes at two moments: on each change of the text, where a bad entry is replaced
 * by the rule's reset value, and before sending, where AcceptBox yields a value or shows a
 * message. Both take limits and wording from the same NumberBox, and both round half to even
 * before comparing.
 */
#include "box_value.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QObject>
#include <string>

#include "protocol/numbers.h"
#include "ui/messages/outcome_messages.h"
#include "ui/program/translation_contexts.h"

namespace ui {

namespace {

QString Words(const char* source) {
    return QCoreApplication::translate(kMessageContext, source);
}

QString NotNumberText(const NumberBox& rule) {
    return Words(rule.words.notNumber)
        .arg(QString::number(rule.limits.low), QString::number(rule.limits.high));
}

// Resetting runs the check once more, on a value that passes, so one bad edit gives one message.
void CheckEdit(QLineEdit& box, const NumberBox& rule, OutcomeMessages& messages) {
    QString stripped = box.text();
    stripped.remove(QChar(u' '));
    if (stripped != box.text()) {
        // On a watched box setText emits textChanged, so this check runs nested and may already
        // have reset the box. The text is therefore read again below, and the outer run then sees
        // the corrected value.
        box.setText(stripped);
    }
    const std::string text = box.text().toStdString();
    // An empty box passes, so the user can clear it and type anew; AcceptBox refuses it later.
    if (text.empty()) {
        return;
    }
    const auto value = protocol::DecimalValue(text);
    // Just the upper limit is tested while typing; zero and negative numbers are left to
    // AcceptBox.
    if (!value) {
        messages.ShowFieldError(NotNumberText(rule));
    } else if (protocol::RoundHalfEven(*value) > rule.limits.high) {
        messages.ShowFieldError(Words(rule.words.tooLarge).arg(rule.limits.high));
    } else {
        return;
    }
    box.setText(QString::number(rule.words.reset));
}

}  // namespace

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

BoxConversion BoxConversionOf(const protocol::SettingsField& field) {
    return field.width <= 2 ? BoxToInt16 : BoxToInt32;
}

NumberBox NumberBoxOf(const protocol::SettingsField& field) {
    return {protocol::LimitsOf(field), ControlOfField(field).box, BoxConversionOf(field)};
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
    const double rounded = protocol::RoundHalfEven(*decimal);
    const auto value = convert(ascii);
    // Zero is tested before the sign and the conversion: "0.5" and "-0.4" both round to 0 and
    // count as Zero, while "-0.6" rounds to -1 and is Negative. A number that convert refuses is
    // reported as Negative too.
    if (rounded == 0) {
        return {BoxProblem::Zero, value.value_or(0)};
    }
    if (rounded < 0 || !value) {
        return {BoxProblem::Negative, 0};
    }
    return {BoxProblem::None, *value};
}

// The rule is copied into the connection, but messages is held by reference and must outlive the
// box.
void WatchBox(QLineEdit& box, const NumberBox& rule, OutcomeMessages& messages) {
    QObject::connect(&box, &QLineEdit::textChanged, &box,
                     [&box, rule, &messages] { CheckEdit(box, rule, messages); });
}

std::optional<std::int32_t> AcceptBox(QLineEdit& box, const NumberBox& rule,
                                      OutcomeMessages& messages) {
    const BoxReading reading = ReadBox(box.text(), rule.convert);
    switch (reading.problem) {
        case BoxProblem::None:
            return reading.value;
        case BoxProblem::Empty:
            messages.ShowFieldError(Words(rule.words.empty));
            return std::nullopt;
        case BoxProblem::Zero:
            // Without a zero text the rule accepts zero as a value.
            if (rule.words.zero == nullptr) {
                return reading.value;
            }
            messages.ShowFieldError(Words(rule.words.zero));
            // Clearing fires textChanged, which CheckEdit ignores for an empty text, so no second
            // message follows.
            box.clear();
            return std::nullopt;
        case BoxProblem::Negative:
            break;
    }
    messages.ShowFieldError(NotNumberText(rule));
    return std::nullopt;
}

}  // namespace ui
