/*
 * Turns line events into timed lines on standard error. StartTraceClock fixes the zero point, and
 * VerboseTrace wraps a naming function into a callback that takes its text from TraceWords and
 * prints under one mutex shared by every trace. Without an earlier StartTraceClock, the first
 * event printed would itself set the zero point.
 */
#include "verbose_trace.h"

#include <chrono>
#include <cstdio>
#include <mutex>

namespace ctl {

namespace {

using Clock = std::chrono::steady_clock;

Clock::time_point TraceStart() {
    static const Clock::time_point start = Clock::now();
    return start;
}

// "55 03 00 00 FF"
QString SpacedHex(const protocol::Bytes& bytes) {
    QString text;
    for (std::uint8_t byte : bytes) {
        if (!text.isEmpty()) {
            text += QChar(u' ');
        }
        text += QStringLiteral("%1").arg(byte, 2, 16, QChar(u'0')).toUpper();
    }
    return text;
}

}  // namespace

void StartTraceClock() {
    TraceStart();
}

QString TraceWords(const device::LineEvent& event) {
    using Kind = device::LineEvent::Kind;
    switch (event.kind) {
        case Kind::Sent:
            return QStringLiteral("sent %1").arg(SpacedHex(event.bytes));
        case Kind::Received:
            return QStringLiteral("received %1").arg(SpacedHex(event.bytes));
        case Kind::NoReply:
            // Bytes that came before the wait ran out are shown, so that a partial reply can be
            // told from silence.
            if (event.bytes.empty()) {
                return QStringLiteral("no reply within %1 ms").arg(event.milliseconds);
            }
            return QStringLiteral("no reply within %1 ms; came: %2")
                .arg(event.milliseconds)
                .arg(SpacedHex(event.bytes));
        case Kind::Pause:
            return QStringLiteral("pause %1 ms").arg(event.milliseconds);
    }
    // Reached when no case matches, since each case returns; the line then has no words.
    return {};
}

device::LineTrace VerboseTrace(std::function<QString()> who) {
    return [who = std::move(who)](const device::LineEvent& event) {
        // Both texts are made before the lock is taken, so other threads wait only for the clock
        // reading and the print.
        const QByteArray unit = who().toLocal8Bit();
        const QByteArray words = TraceWords(event).toLocal8Bit();
        // The time is read with the trace held, so that the lines of units on other threads
        // neither mix nor come out of the order of their times.
        static std::mutex held;
        const std::lock_guard lock(held);
        const auto elapsed =
            std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - TraceStart());
        std::fprintf(stderr, "%7lld ms  %s  %s\n", static_cast<long long>(elapsed.count()),
                     unit.constData(), words.constData());
    };
}

}  // namespace ctl
