/*
 * Reads the unit's settings and shows them in the window. The window changes only after the whole
 * reply has been decoded and the port closed; a failed read leaves its contents alone.
 */
#include "actions.h"
#include "link/receive_reply.h"
#include "open_port.h"
#include "protocol/command.h"
#include "settings_in_window.h"

namespace operations {

namespace {
constexpr int kReplyTimeoutMs = 200;
}

void ReadSettingsBack(WindowContext& ctx) {
    if (!OpenPortOrReport(ctx)) {
        return;
    }
    ctx.port.write(protocol::ReadSettingsFrame());
    // The returned text is not used: the decoding below works on the port's reply buffer and alone
    // decides success.
    seriallink::ReceiveReply(ctx.port, protocol::kSettingsReplyBytes, kReplyTimeoutMs);
    const auto values = protocol::SettingsReply(ctx.port.ReplyBuffer());
    if (!values) {
        ctx.messages.show(MessageIcon::Critical, QString(), QStringLiteral("通信错误"));
        ctx.port.ClosePort();
        return;
    }
    // Closed before the fill, so that the row preview it raises sends nothing.
    ctx.port.ClosePort();
    PutSettingsIntoWindow(ctx.ui, *values);
    ctx.messages.show(MessageIcon::None, QString(), QStringLiteral("读出成功"));
}

}  // namespace operations
