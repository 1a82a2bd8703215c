/*
 * Sends the alarm value from Text3 to the unit. The box is checked before the port is opened, so a
 * refused value sends nothing.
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

void SetAlarm(WindowContext& ctx) {
    const BoxReading reading = ReadBox(ctx.ui.Text3->text(), BoxToInt32);
    if (reading.problem == BoxProblem::Empty) {
        ctx.messages.show(MessageIcon::Critical, kErrorTitle, QStringLiteral("报警值不能为空"));
        return;
    }
    // Only empty and negative are refused; a zero passes, though the write-all checks stop it.
    if (reading.problem == BoxProblem::Negative) {
        ctx.messages.show(MessageIcon::Critical, kErrorTitle, kAlarmNotNumeric);
        return;
    }
    if (!OpenPortOrReport(ctx)) {
        return;
    }
    const protocol::Frame frame = protocol::SetAlarmFrame();
    seriallink::SendCommand(ctx.port, frame[1], frame[2], frame[3], frame[4]);
    // The command above carries no value from the box; this block does. One acknowledgement is
    // awaited for the two.
    ctx.port.write(protocol::AlarmBlock(static_cast<std::uint32_t>(reading.value)));
    AwaitAcknowledgement(ctx, QStringLiteral("预置报警值成功"), QStringLiteral("预置报警值失败"));
    ctx.port.ClosePort();
}

}  // namespace operations
