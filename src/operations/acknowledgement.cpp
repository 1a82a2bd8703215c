/*
 * Waits for the unit's short answer to a command and judges it, with or without telling the user.
 * Neither function opens or closes the port, so the caller does both around the exchange.
 */
#include "acknowledgement.h"

#include "link/receive_reply.h"
#include "protocol/command.h"

namespace operations {

namespace {
constexpr int kAckBytes = 2;
constexpr int kAckTimeoutMs = 550;
}  // namespace

bool Acknowledged(seriallink::SerialLink& port) {
    return protocol::Acknowledgement(seriallink::ReceiveReply(port, kAckBytes, kAckTimeoutMs));
}

bool AwaitAcknowledgement(WindowContext& ctx, const QString& success, const QString& failure) {
    const bool acknowledged = Acknowledged(ctx.port);
    if (acknowledged) {
        ctx.messages.show(MessageIcon::None, QString(), success);
    } else {
        ctx.messages.show(MessageIcon::Critical, QString(), failure);
    }
    return acknowledged;
}

}  // namespace operations
