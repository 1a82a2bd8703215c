#pragma once

class QLineEdit;

namespace ui {

class OutcomeMessages;

// The four numeric boxes, each with its limit, its messages and its reset value.
enum class NumericField { Circumference, Pulses, Alarm, Preset };

// Checks the box on every change of its text: spaces dropped, an empty box accepted, anything else
// must be a number whose rounded value stays within the limit.
void WatchNumericField(QLineEdit& box, NumericField field, OutcomeMessages& messages);

}  // namespace ui
