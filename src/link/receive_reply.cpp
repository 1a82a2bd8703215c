#include "receive_reply.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "protocol/hex_text.h"

namespace seriallink {

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// When the port cannot block (closed, hung up), the wait goes on in steps this long.
constexpr milliseconds kIdleStep{5};

milliseconds CeilMilliseconds(Clock::duration duration) {
    return std::chrono::ceil<milliseconds>(duration);
}

// Both ways out leave the threshold at 0 and nothing waiting.
void EndWait(SerialLink& port) {
    port.setThreshold(0);
    port.discardInput();
}

}  // namespace

std::string ReceiveReply(SerialLink& port, int count, int timeoutMs) {
    protocol::Bytes& reply = port.ReplyBuffer();
    reply.assign(static_cast<std::size_t>(std::max(count, 0)), 0);

    int seen = 0;
    Clock::time_point since = Clock::now();
    for (;;) {
        // One reading serves both tests: the poll that sees more bytes is the same one.
        const int waiting = port.waitingCount();
        if (waiting == count) {
            reply = port.readAll();
            const auto replyBytes = std::min(reply.size(), static_cast<std::size_t>(count));
            std::string text = protocol::HexText(protocol::ByteView(reply).first(replyBytes));
            EndWait(port);
            return text;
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
            EndWait(port);
            return {};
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
