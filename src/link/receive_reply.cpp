#include "receive_reply.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace seriallink {

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// When the port cannot block (closed, hung up), the wait goes on in steps this long.
constexpr milliseconds kIdleStep{5};

milliseconds CeilMilliseconds(Clock::duration duration) {
    return std::chrono::ceil<milliseconds>(duration);
}

// The time `count` bytes take on the line at the port's baud: ten bits each.
milliseconds LineTime(const SerialLink& port, int count) {
    const int baud = std::max(port.openLine().baudRate, 1);
    return milliseconds(count * 10 * 1000 / baud + 1);
}

}  // namespace

std::optional<protocol::Bytes> ReceiveReply(SerialLink& port, int count, int timeoutMs) {
    return ReceiveReply(port, count, timeoutMs, ReplyGuard{}).reply;
}

ReplyWait ReceiveReply(SerialLink& port, int count, int timeoutMs, const ReplyGuard& guard) {
    ReplyWait result;
    int seen = 0;
    Clock::time_point since = Clock::now();
    const Clock::time_point overall =
        guard.overallFactor > 0
            ? since + guard.overallFactor * (milliseconds(timeoutMs) + LineTime(port, count))
            : Clock::time_point::max();
    const milliseconds step = guard.stopped ? milliseconds(kStopCheckMs) : milliseconds::max();
    // Nothing to wait for any more: the input is dropped, as after a time-out.
    auto giveUp = [&] {
        result.came = port.takeBuffered();
        result.received = static_cast<int>(result.came.size());
        result.unexpected.assign(
            result.came.begin(),
            result.came.begin() +
                static_cast<std::ptrdiff_t>(std::min(result.came.size(), kKeptUnexpectedBytes)));
        port.setDrainsArrivals(false);
        port.discardInput();
        return result;
    };
    // Every blocking wait returns at once while the line holds bytes and takes them in, input
    // waiting before the call included, so the buffered count is the waiting count.
    for (;;) {
        const int waiting = port.bufferedCount();
        if (waiting == count) {
            // Taking every buffered byte leaves nothing waiting.
            result.reply = port.takeBuffered();
            port.setDrainsArrivals(false);
            result.received = count;
            return result;
        }
        if (guard.stopped && guard.stopped()) {
            result.stopped = true;
            return giveUp();
        }
        if (waiting > seen) {
            ++seen;
            since = Clock::now();
            continue;
        }
        // The time-out is over once more than timeoutMs whole milliseconds have passed.
        const Clock::time_point deadline = since + milliseconds(timeoutMs) + milliseconds(1);
        const Clock::time_point now = Clock::now();
        if (now >= deadline) {
            return giveUp();
        }
        if (now >= overall) {
            result.stillTalking = true;
            return giveUp();
        }
        const milliseconds left =
            std::min({CeilMilliseconds(std::min(deadline, overall) - now), step});
        if (!port.waitForInput(static_cast<int>(left.count()))) {
            if (port.hungUp()) {
                result.hungUp = true;
                giveUp();
                // What it said may have come before the frame, and been discarded as stale.
                if (result.unexpected.empty()) {
                    result.unexpected = port.firstInput();
                }
                return result;
            }
            const milliseconds stillLeft =
                CeilMilliseconds(std::min(deadline, overall) - Clock::now());
            if (stillLeft > milliseconds(0)) {
                std::this_thread::sleep_for(std::min(kIdleStep, stillLeft));
            }
        }
    }
}

}  // namespace seriallink
