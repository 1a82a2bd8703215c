/*
 * Runs two diagnostic exchanges that show the unit's reply as text without judging it, the query
 * in a message and the dump in Text7. Each opens the port, sends, waits for its reply and closes.
 */
#include <QPlainTextEdit>

#include "actions.h"
#include "link/receive_reply.h"
#include "link/send_command.h"
#include "open_port.h"
#include "protocol/command.h"
#include "ui_Form1.h"

namespace operations {

namespace {
constexpr int kQueryReplyBytes = 2;
constexpr int kQueryTimeoutMs = 1000;
constexpr int kDumpReplyBytes = 26;
constexpr int kDumpTimeoutMs = 150;
}  // namespace

void DiagnosticQuery(WindowContext& ctx) {
    if (!OpenPortOrReport(ctx)) {
        return;
    }
    ctx.port.write(protocol::DiagnosticQueryFrame());
    const std::string reply = seriallink::ReceiveReply(ctx.port, kQueryReplyBytes, kQueryTimeoutMs);
    // The critical icon says nothing about the outcome: it goes with whatever came back.
    ctx.messages.show(MessageIcon::Critical, QString(), QString::fromStdString(reply));
    ctx.port.ClosePort();
}

void DiagnosticDump(WindowContext& ctx) {
    if (!OpenPortOrReport(ctx)) {
        return;
    }
    const protocol::Frame frame = protocol::DiagnosticDumpFrame();
    // SendCommand takes the command and its three operands separately, so elements 1 to 4 are
    // passed and frame[0] is not.
    seriallink::SendCommand(ctx.port, frame[1], frame[2], frame[3], frame[4]);
    const std::string reply = seriallink::ReceiveReply(ctx.port, kDumpReplyBytes, kDumpTimeoutMs);
    ctx.ui.Text7->setPlainText(QString::fromStdString(reply));
    ctx.port.ClosePort();
}

}  // namespace operations
