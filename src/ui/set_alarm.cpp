/*
 * Sends the alarm value typed in Text3 to the unit; an empty or negative box gets an error message
 * instead.
 */
#include <QLineEdit>

#include "actions.h"
#include "box_value.h"
#include "ui_Form1.h"

namespace ui {

void SetAlarm(WindowContext& ctx) {
    const BoxReading reading = ReadBox(ctx.ui.Text3->text(), BoxToInt32);
    if (reading.problem == BoxProblem::Empty) {
        ctx.messages.show(MessageIcon::Critical, kErrorTitle,
                          QStringLiteral(QT_TRANSLATE_NOOP("Message", "报警值不能为空")));
        return;
    }
    if (reading.problem == BoxProblem::Negative) {
        ctx.messages.show(MessageIcon::Critical, kErrorTitle, kAlarmNotNumeric);
        return;
    }
    // A negative number would wrap in this cast, -1 becoming 4294967295, so it has to be refused
    // above.
    ctx.unit.SetAlarm(static_cast<std::uint32_t>(reading.value));
}

}  // namespace ui
