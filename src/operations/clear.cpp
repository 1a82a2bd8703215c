/*
 * Clears the unit's count by presetting it to positive zero, hence the three zero value bytes. The
 * port is closed whether or not the unit acknowledges.
 */
#include "acknowledgement.h"
#include "actions.h"
#include "link/send_command.h"
#include "open_port.h"
#include "protocol/command.h"

namespace operations {

void ClearCount(WindowContext& ctx) {
    if (!OpenPortOrReport(ctx)) {
        return;
    }
    seriallink::SendCommand(ctx.port, static_cast<std::uint8_t>(protocol::Command::PresetPositive),
                            0x00, 0x00, 0x00);
    AwaitAcknowledgement(ctx, QStringLiteral("清零成功"), QStringLiteral("清零失败"));
    ctx.port.ClosePort();
}

}  // namespace operations
