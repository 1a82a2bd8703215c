#include "exchanges.h"

#include "link/network_address.h"
#include "link/receive_reply.h"
#include "link/send_command.h"
#include "overlay_text_transfer.h"
#include "protocol/command.h"
#include "protocol/numbers.h"

namespace device {

namespace {

using protocol::Command;

void Trace(ExchangeContext& ctx, LineEvent::Kind kind, protocol::ByteView bytes,
           int milliseconds = 0) {
    if (ctx.trace) {
        ctx.trace({kind, protocol::Bytes(bytes.begin(), bytes.end()), milliseconds});
    }
}

// Writes a frame or a block, and tells the trace.
void Write(ExchangeContext& ctx, protocol::ByteView bytes) {
    ctx.link.write(bytes);
    Trace(ctx, LineEvent::Kind::Sent, bytes);
}

// Waits for the reply that the command table gives for `code`; false when none came. A stop or a
// line that never goes quiet is a failure; a plain time-out is left to the caller.
bool AwaitReply(ExchangeContext& ctx, Command code, Outcome& outcome) {
    const protocol::CommandInfo& info = protocol::InfoOf(code);
    outcome.replyBytes = info.replyBytes;
    outcome.timeoutMs = info.timeoutMs;
    // Without an overall bound only a quiet line ends the wait; ending it from outside is then
    // the one way out of a line that never goes quiet. A unit that answers in time is still
    // heard: that end comes only after twice the time-out.
    seriallink::ReplyGuard guard{ctx.replyOverallFactor};
    const auto heard =
        std::chrono::steady_clock::now() + 2 * std::chrono::milliseconds(info.timeoutMs);
    guard.stopped = [&ctx, heard] {
        return ctx.stopped() || (ctx.waitEnded() && std::chrono::steady_clock::now() >= heard);
    };
    const seriallink::ReplyWait wait =
        seriallink::ReceiveReply(ctx.link, info.replyBytes, info.timeoutMs, guard);
    outcome.reply = wait.reply;
    outcome.receivedBytes = wait.received;
    outcome.unexpected = wait.unexpected;
    if (outcome.reply) {
        Trace(ctx, LineEvent::Kind::Received, *outcome.reply);
        return true;
    }
    Trace(ctx, LineEvent::Kind::NoReply, wait.came, info.timeoutMs);
    if (wait.stopped) {
        outcome.failure = Failure::Stopped;
    } else if (wait.hungUp) {
        outcome.failure = Failure::ConnectionClosed;
    } else if (wait.stillTalking) {
        outcome.failure = Failure::StillTalking;
    }
    return false;
}

// As AwaitReply, for the exchanges that fail without a reply.
bool Replied(ExchangeContext& ctx, Command code, Outcome& outcome) {
    if (AwaitReply(ctx, code, outcome)) {
        return true;
    }
    if (outcome.failure == Failure::None) {
        outcome.failure = Failure::NoReply;
    }
    return false;
}

void AwaitAcknowledgement(ExchangeContext& ctx, Command code, Outcome& outcome) {
    if (Replied(ctx, code, outcome) && !protocol::Acknowledgement(*outcome.reply)) {
        outcome.failure = Failure::WrongReply;
    }
}

void Send(ExchangeContext& ctx, const protocol::Frame& frame) {
    seriallink::SendCommand(ctx.link, frame[1], frame[2], frame[3], frame[4]);
    Trace(ctx, LineEvent::Kind::Sent, frame);
}

void Send(ExchangeContext& ctx, Command code, std::uint8_t p1, std::uint8_t p2, std::uint8_t p3) {
    Send(ctx, protocol::CommandFrame(static_cast<std::uint8_t>(code), p1, p2, p3));
}

bool Paused(ExchangeContext& ctx, Outcome& outcome) {
    Trace(ctx, LineEvent::Kind::Pause, {}, static_cast<int>(ctx.settlePause.count()));
    if (ctx.pause(ctx.settlePause)) {
        return true;
    }
    outcome.failure = Failure::Stopped;
    return false;
}

// An exchange that opens the port and runs `body` unless stopped.
template <typename Body>
Outcome Run(ExchangeContext& ctx, Exchange exchange, Body body) {
    Outcome outcome;
    outcome.exchange = exchange;
    if (ctx.stopped()) {
        outcome.failure = Failure::Stopped;
        return outcome;
    }
    outcome.serverLine = seriallink::ParseNetworkPort(ctx.line.devicePath).has_value();
    outcome.portError = ctx.link.OpenPort(ctx.line, ctx.stopped);
    if (outcome.portError != 0) {
        // A stop during a serial server's open ends it early, failed: it is the stop's doing.
        outcome.failure = ctx.stopped() ? Failure::Stopped : Failure::PortNotOpened;
        return outcome;
    }
    if (ctx.discardOnOpen) {
        // The tail of a reply to someone else's earlier command is no answer to ours.
        ctx.link.discardInput();
    }
    body(outcome);
    return outcome;
}

// How a query takes its reply.
enum class QueryReply {
    AsItCame,  // whatever came back, a time-out included: it never fails on the reply
    Count,     // the count as the unit means it
    Settings,  // the settings with their CRC; the port is closed before they are handed over
};

// The exchanges that send one command's fixed frame and take its reply; the command table gives
// the frame, the reply's length and its time-out.
struct Query {
    Exchange exchange;
    Command command;
    QueryReply reply;
};

constexpr Query kQueries[] = {
    {.exchange = Exchange::ReadBack,
     .command = Command::ReadSettings,
     .reply = QueryReply::Settings},
    {.exchange = Exchange::ReadCount, .command = Command::ReadCount, .reply = QueryReply::Count},
    {.exchange = Exchange::DiagnosticQuery,
     .command = Command::DiagnosticQuery,
     .reply = QueryReply::AsItCame},
    {.exchange = Exchange::DiagnosticDump,
     .command = Command::DiagnosticDump,
     .reply = QueryReply::AsItCame},
};

const Query* QueryOf(Exchange exchange) {
    for (const Query& query : kQueries) {
        if (query.exchange == exchange) {
            return &query;
        }
    }
    return nullptr;
}

}  // namespace

Outcome RunOpen(ExchangeContext& ctx) {
    return Run(ctx, Exchange::Open, [](Outcome&) {});
}

Outcome RunWriteAll(ExchangeContext& ctx, const protocol::SettingsModel& model) {
    return Run(ctx, Exchange::WriteAll, [&](Outcome& outcome) {
        const std::chrono::milliseconds acknowledgement(
            protocol::InfoOf(Command::SettingsPrelude).timeoutMs);
        auto report = [&](WriteStep step, int pausesLeft) {
            if (ctx.progress) {
                ctx.progress({step, pausesLeft * ctx.settlePause + acknowledgement});
            }
        };
        report(WriteStep::SendingText, 2);
        Send(ctx, Command::TextPrelude, 0x00, 0x00, model.address);
        if (!Paused(ctx, outcome)) {
            return;
        }
        const protocol::Bytes text =
            SendOverlayText(ctx.link, model.textRow, model.textColumn, model.address, model.text);
        Trace(ctx, LineEvent::Kind::Sent, text);
        outcome.delivered = Delivered::TextOnly;
        report(WriteStep::Pause, 1);
        if (!Paused(ctx, outcome)) {
            return;
        }
        report(WriteStep::SendingSettings, 0);
        const protocol::ClockStampBytes stamp = protocol::ClockStamp(ctx.clock());
        Send(ctx, Command::SettingsPrelude, 0x00, 0x00, model.address);
        Write(ctx, protocol::SettingsBlock(stamp, model.values));
        outcome.delivered = Delivered::Everything;
        report(WriteStep::AwaitingUnit, 0);
        AwaitAcknowledgement(ctx, Command::SettingsPrelude, outcome);
        if (outcome.ok()) {
            outcome.settings = model.values;
        }
    });
}

Outcome RunPreset(ExchangeContext& ctx, bool negative, std::uint32_t magnitude) {
    return Run(ctx, Exchange::Preset, [&](Outcome& outcome) {
        const auto [high, middle, low] = protocol::SplitValue(magnitude);
        const Command code = negative ? Command::PresetNegative : Command::PresetPositive;
        Send(ctx, code, high, middle, low);
        outcome.delivered = Delivered::Everything;
        AwaitAcknowledgement(ctx, code, outcome);
    });
}

Outcome RunClear(ExchangeContext& ctx) {
    return Run(ctx, Exchange::Clear, [&](Outcome& outcome) {
        Send(ctx, Command::PresetPositive, 0x00, 0x00, 0x00);
        outcome.delivered = Delivered::Everything;
        AwaitAcknowledgement(ctx, Command::PresetPositive, outcome);
    });
}

Outcome RunSetAlarm(ExchangeContext& ctx, std::uint32_t value) {
    return Run(ctx, Exchange::SetAlarm, [&](Outcome& outcome) {
        Send(ctx, protocol::FixedFrame(Command::SetAlarm));
        Write(ctx, protocol::AlarmBlock(value));
        outcome.delivered = Delivered::Everything;
        AwaitAcknowledgement(ctx, Command::SetAlarm, outcome);
    });
}

bool IsQuery(Exchange exchange) {
    return QueryOf(exchange) != nullptr;
}

Outcome RunQuery(ExchangeContext& ctx, Exchange exchange) {
    const Query& query = *QueryOf(exchange);
    return Run(ctx, exchange, [&](Outcome& outcome) {
        Send(ctx, protocol::FixedFrame(query.command));
        outcome.delivered = Delivered::Everything;
        switch (query.reply) {
            case QueryReply::AsItCame:
                AwaitReply(ctx, query.command, outcome);
                return;
            case QueryReply::Count:
                if (Replied(ctx, query.command, outcome)) {
                    outcome.countText = protocol::CountReplyText(*outcome.reply);
                    if (!outcome.countText) {
                        outcome.failure = Failure::WrongReply;
                    }
                }
                return;
            case QueryReply::Settings:
                if (!Replied(ctx, query.command, outcome)) {
                    return;
                }
                outcome.settings = protocol::SettingsReply(*outcome.reply);
                if (!outcome.settings) {
                    outcome.failure = Failure::BadCrc;
                    return;
                }
                // Closed before anything is filled in from the reply.
                ctx.link.ClosePort();
                return;
        }
    });
}

}  // namespace device
