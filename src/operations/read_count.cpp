/*
 * Asks the unit for its count and shows it in a message, or a failure text, then closes the port.
 */
#include "actions.h"
#include "link/receive_reply.h"
#include "open_port.h"
#include "protocol/command.h"
#include "protocol/numbers.h"

namespace operations {

namespace {
constexpr int kReplyTimeoutMs = 1000;
}

void ReadCount(WindowContext& ctx) {
    if (!OpenPortOrReport(ctx)) {
        return;
    }
    ctx.port.write(protocol::ReadCountFrame());
    const bool replied =
        !seriallink::ReceiveReply(ctx.port, protocol::kCountReplyBytes, kReplyTimeoutMs).empty();
    const auto count = protocol::CountReplyText(ctx.port.ReplyBuffer());
    // Both tests are needed: the wait must have returned something, and the reply buffer must
    // decode to a count.
    if (replied && count) {
        ctx.messages.show(MessageIcon::None, QString(), QString::fromStdString(*count));
    } else {
        ctx.messages.show(MessageIcon::Critical, QString(), QStringLiteral("读出失败"));
    }
    ctx.port.ClosePort();
}

}  // namespace operations
