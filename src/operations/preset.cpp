/*
 * Presets the unit's count from Text5, with the sign taken from Text6. The box is checked before
 * the port is opened, so a refused value sends nothing and leaves no port to close.
 */
#include <QLineEdit>

#include "acknowledgement.h"
#include "actions.h"
#include "box_value.h"
#include "link/send_command.h"
#include "open_port.h"
#include "protocol/command.h"
#include "protocol/numbers.h"
#include "ui_Form1.h"

namespace operations {

void PresetCount(WindowContext& ctx) {
    // BoxProblem::Zero is not tested below, so a zero goes on to the port, unlike in the write-all
    // checks.
    const BoxReading reading = ReadBox(ctx.ui.Text5->text(), BoxToInt32ViaSingle);
    if (reading.problem == BoxProblem::Empty) {
        ctx.messages.show(MessageIcon::Critical, kErrorTitle, QStringLiteral("预置测试值不能为空"));
        return;
    }
    // The sign travels in Text6; the value itself has no room for one.
    if (reading.problem == BoxProblem::Negative) {
        ctx.messages.show(MessageIcon::Critical, kErrorTitle, kPresetNotNumeric);
        return;
    }
    if (!OpenPortOrReport(ctx)) {
        return;
    }
    const auto [high, middle, low] =
        protocol::SplitValue(static_cast<std::uint32_t>(reading.value));
    // The sign picks the command: "-" with 500 sends PresetNegative and the bytes of 500. Any
    // other text, an empty one included, means positive.
    const protocol::Command code = ctx.ui.Text6->text() == QStringLiteral("-")
                                       ? protocol::Command::PresetNegative
                                       : protocol::Command::PresetPositive;
    seriallink::SendCommand(ctx.port, static_cast<std::uint8_t>(code), high, middle, low);
    AwaitAcknowledgement(ctx, QStringLiteral("预置成功"), QStringLiteral("预置失败"));
    ctx.port.ClosePort();
}

}  // namespace operations
