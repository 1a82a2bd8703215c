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

}  // namespace

std::optional<protocol::Bytes> ReceiveReply(SerialLink& port, int count, int timeoutMs) {
    protocol::Bytes& reply = port.ReplyBuffer();
    reply.assign(static_cast<std::size_t>(std::max(count, 0)), 0);

    int seen = 0;
    Clock::time_point since = Clock::now();
    // Every blocking wait returns at once while the line holds bytes and takes them in, input
    // waiting before the call included, so the buffered count is the waiting count.
    for (;;) {
        const int waiting = port.bufferedCount();
        if (waiting == count) {
            // Taking every buffered byte leaves nothing waiting.
            reply = port.takeBuffered();
            port.setThreshold(0);
            return reply;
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
            port.setThreshold(0);
            port.discardInput();
            return std::nullopt;
        }
        const milliseconds left = CeilMilliseconds(deadline - now);
        if (!port.waitForInput(static_cast<int>(left.count()))) {
            const milliseconds stillLeft = CeilMilliseconds(deadline - Clock::now());
            if (stillLeft > milliseconds(0)) {
                std::this_thread::sleep_for(std::min(kIdleStep, stillLeft));
            }
        }
    }
}

}  // namespace seriallink
