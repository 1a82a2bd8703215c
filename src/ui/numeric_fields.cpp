/*
 * Keeps the number boxes usable while the user types. Each change of a box's text runs CheckField
 * with the rule that its NumericField maps to; a refused text is reported and then replaced.
 * CheckField writes to the same box it listens to, so it runs again, nested, through textChanged,
 * and the order of its steps allows for that.
 */
#include "numeric_fields.h"

#include <QLineEdit>
#include <QObject>
#include <string>

#include "outcome_messages.h"
#include "protocol/numbers.h"
#include "protocol/settings_model.h"
#include "ui/box_value.h"

namespace ui {

namespace {

struct FieldRule {
    double limit;
    QString notNumeric;
    QString aboveLimit;
    // Must pass its own rule: a value above the limit would bring up a second message when it is
    // put in.
    QString resetValue;
};

const FieldRule kCircumference{
    protocol::kCircumferenceLimit, ui::kCircumferenceNotNumeric,
    QStringLiteral(QT_TRANSLATE_NOOP("Message", "同步转动轮直径不能大于8000mm")),
    QStringLiteral("1")};
const FieldRule kPulses{protocol::kPulsesLimit, ui::kPulsesNotNumeric,
                        QStringLiteral(QT_TRANSLATE_NOOP("Message", "脉冲数不能大于8000")),
                        QStringLiteral("1")};
const FieldRule kAlarm{protocol::kAlarmLimit, ui::kAlarmNotNumeric,
                       QStringLiteral(QT_TRANSLATE_NOOP("Message", "报警有效值不能大于9999999mm")),
                       QStringLiteral("9999999")};
const FieldRule kPreset{protocol::kPresetLimit, ui::kPresetNotNumeric,
                        QStringLiteral(QT_TRANSLATE_NOOP("Message", "预置测试值不能大于9999999mm")),
                        QStringLiteral("100000")};

// Spaces are dropped, an empty box is accepted, anything else must be a number whose rounded
// value stays within the limit; there is no lower bound. Resetting runs the check once more,
// on a value that passes, so one bad edit gives one message.
void CheckField(QLineEdit& field, const FieldRule& rule, OutcomeMessages& messages) {
    QString stripped = field.text();
    stripped.remove(QChar(u' '));
    if (stripped != field.text()) {
        field.setText(stripped);
    }
    // Read from the box again, not taken from stripped: the setText above has already run a nested
    // check, which may have put the reset value there.
    const std::string text = field.text().toStdString();
    if (text.empty()) {
        return;
    }
    const auto value = protocol::DecimalValue(text);
    if (!value) {
        messages.ShowFieldError(rule.notNumeric);
        field.setText(rule.resetValue);
        return;
    }
    // With a limit of 8000, 8000.4 rounds to 8000 and passes, while 8000.6 becomes 8001 and is
    // refused.
    if (protocol::RoundHalfEven(*value) > rule.limit) {
        messages.ShowFieldError(rule.aboveLimit);
        field.setText(rule.resetValue);
    }
}

const FieldRule& RuleOf(NumericField field) {
    switch (field) {
        case NumericField::Circumference:
            return kCircumference;
        case NumericField::Pulses:
            return kPulses;
        case NumericField::Alarm:
            return kAlarm;
        case NumericField::Preset:
            break;
    }
    return kPreset;
}

}  // namespace

void WatchNumericField(QLineEdit& box, NumericField field, OutcomeMessages& messages) {
    const FieldRule& rule = RuleOf(field);
    // The rules live as long as the program, so their reference may be kept. messages must outlive
    // the box, whose end also ends the connection.
    QObject::connect(&box, &QLineEdit::textChanged, &box,
                     [&box, &rule, &messages] { CheckField(box, rule, messages); });
}

}  // namespace ui
