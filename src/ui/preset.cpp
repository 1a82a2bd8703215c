#include <QLineEdit>

#include "actions.h"
#include "box_value.h"
#include "control_table.h"
#include "ui_Form1.h"

namespace ui {

void PresetCount(WindowContext& ctx) {
    const BoxReading reading = ReadBox(ctx.ui.Text5->text(), BoxToInt32ViaSingle);
    if (reading.problem == BoxProblem::Empty) {
        ctx.messages.show(MessageIcon::Critical, kErrorTitle,
                          QStringLiteral(QT_TRANSLATE_NOOP("Message", "预置测试值不能为空")));
        return;
    }
    // The sign travels in Text6; the value itself has no room for one.
    if (reading.problem == BoxProblem::Negative) {
        ctx.messages.show(MessageIcon::Critical, kErrorTitle, kPresetNotNumeric);
        return;
    }
    ctx.unit.Preset(PresetIsNegative(ctx.ui), static_cast<std::uint32_t>(reading.value));
}

}  // namespace ui
