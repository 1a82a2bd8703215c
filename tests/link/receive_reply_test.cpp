/*
 * Checks the wait for a reply of an exact length over a pseudo-terminal. The wait's time-out
 * starts again with arriving bytes, so several tests measure from the moment a byte was sent
 * instead of from the call. The fixture's port starts out discarding whatever arrives unasked;
 * ReceiveReply turns that off and leaves it off until a test turns it on again. Tests about that
 * discarding run the event loop, while the others only sleep.
 */
#include "link/receive_reply.h"

#include <gtest/gtest.h>
#include <time.h>

#include <QCoreApplication>
#include <chrono>
#include <thread>

#include "pty_line.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using protocol::Bytes;
using seriallink::ReceiveReply;
using seriallink::SerialLink;

std::chrono::milliseconds Since(Clock::time_point start) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start);
}

// Lets bytes written on the master reach the slave's input queue.
void Settle() {
    // A plain sleep that processes no events, so the bytes are still queued when the test asks for
    // them.
    std::this_thread::sleep_for(30ms);
}

// Runs the window's event loop for a while, as the tool does between handlers.
void ProcessEventsFor(std::chrono::milliseconds span) {
    const Clock::time_point end = Clock::now() + span;
    while (Clock::now() < end) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        // Without this pause the loop would spin whenever no events are pending.
        std::this_thread::sleep_for(2ms);
    }
}

class ReceiveReplyTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(port.OpenPort(LineFor(line)), 0);
        // The tests rely on this starting state: they check that the wait switches it off.
        ASSERT_TRUE(port.drainsArrivals());
    }

    // Declared before the port, so the port is destroyed first, while the master end still exists.
    PtyLine line;
    SerialLink port;
};

TEST_F(ReceiveReplyTest, ReplyAlreadyWaitingIsTakenAtOnce) {
    line.send({0x00, 0x0F, 0x10, 0xFF});
    Settle();
    EXPECT_EQ(Hex(ReceiveReply(port, 4, 300)), "000F10FF");
    EXPECT_FALSE(port.drainsArrivals());
}

// While arrivals still drain, the in-place wait must not let the drain take the reply.
TEST_F(ReceiveReplyTest, BytesOneByOneMakeTheReply) {
    line.sendLater({{40ms, {0x4F}}, {90ms, {0x4B}}});
    EXPECT_EQ(Hex(ReceiveReply(port, 2, 300)), "4F4B");
    EXPECT_FALSE(port.drainsArrivals());
}

TEST_F(ReceiveReplyTest, TooManyBytesTimeOutAndAreDiscarded) {
    // One byte more than asked for. The first two are not handed out as a reply; the wait runs its
    // 150 ms from their arrival and then drops all three.
    line.sendLater({{20ms, {0x4F, 0x4B, 0x21}}});
    const std::optional<Bytes> reply = ReceiveReply(port, 2, 150);
    // sentAt also joins the sending thread, so the recorded time is complete when it is read.
    const Clock::time_point arrived = line.sentAt().at(0);
    EXPECT_FALSE(reply.has_value());
    EXPECT_GE(Since(arrived), 150ms);
    EXPECT_EQ(port.waitingCount(), 0);
}

TEST_F(ReceiveReplyTest, SilenceAfterOneByteTimesOutFromThatByte) {
    // With the byte at 150 ms and a time-out of 200 ms, the wait may end at 350 ms at the
    // earliest. A time-out counted from the call would end it only 50 ms after the byte.
    line.sendLater({{150ms, {0x4F}}});
    const std::optional<Bytes> reply = ReceiveReply(port, 2, 200);
    const Clock::time_point byteSent = line.sentAt().at(0);
    EXPECT_FALSE(reply.has_value());
    EXPECT_GE(Since(byteSent), 200ms);
}

TEST_F(ReceiveReplyTest, NoReplyTimesOutAfterTheTimeOut) {
    const Clock::time_point start = Clock::now();
    EXPECT_EQ(Hex(ReceiveReply(port, 5, 200)), "");
    EXPECT_GE(Since(start), 200ms);
    EXPECT_LT(Since(start), 5000ms);
    EXPECT_FALSE(port.drainsArrivals());
}

TEST_F(ReceiveReplyTest, SlowDripKeepsTheWaitAlive) {
    std::vector<PtyLine::Timed> drip;
    for (int i = 0; i < 6; ++i) {
        const auto byte = static_cast<std::uint8_t>(0xA0 + i);
        // The bytes go out at 100 to 600 ms. The whole takes longer than the 400 ms time-out, but
        // each gap of 100 ms stays well within it.
        drip.push_back({std::chrono::milliseconds(100 * (i + 1)), {byte}});
    }
    const Clock::time_point start = Clock::now();
    line.sendLater(drip);
    EXPECT_EQ(Hex(ReceiveReply(port, 6, 400)), "A0A1A2A3A4A5");
    EXPECT_GE(Since(start), 600ms);
}

TEST_F(ReceiveReplyTest, StaleByteCountsFirst) {
    // A byte that came before the call isn't thrown away; it fills the first place of the reply,
    // so only one more is needed.
    line.send({0xAA});
    Settle();
    line.sendLater({{50ms, {0xBB}}});
    EXPECT_EQ(Hex(ReceiveReply(port, 2, 300)), "AABB");
}

// Both ways out stop the draining of arrivals, and later unasked data stays waiting.
TEST_F(ReceiveReplyTest, AfterAnyWaitLaterDataAccumulates) {
    for (const bool succeed : {true, false}) {
        SCOPED_TRACE(succeed ? "after success" : "after time-out");
        // The previous round's wait left draining off, so each round has to turn it on again.
        port.setDrainsArrivals(true);
        if (succeed) {
            line.send({0x4F, 0x4B});
            Settle();
        }
        EXPECT_EQ(ReceiveReply(port, 2, 100).has_value(), succeed);
        EXPECT_FALSE(port.drainsArrivals());
        line.send({0x01, 0x02});
        ProcessEventsFor(100ms);
        line.send({0x03});
        ProcessEventsFor(100ms);
        // The event loop has run after both sends, so draining would have taken these bytes had it
        // still been on.
        EXPECT_EQ(port.waitingCount(), 3);
        // Leaves the next round an empty queue; three leftover bytes would spoil its wait for two.
        port.discardInput();
    }
}

TEST_F(ReceiveReplyTest, DrainDiscardsUnaskedDataWhileArrivalsDrain) {
    line.send({0x11, 0x22, 0x33});
    // A limit, so that a drain that never happens fails the check below instead of hanging the
    // test.
    const Clock::time_point end = Clock::now() + 2s;
    while (port.waitingCount() > 0 && Clock::now() < end) {
        ProcessEventsFor(20ms);
    }
    EXPECT_EQ(port.waitingCount(), 0);
    // The reply that follows is unharmed.
    line.sendLater({{30ms, {0x4F, 0x4B}}});
    EXPECT_EQ(Hex(ReceiveReply(port, 2, 300)), "4F4B");
}

// Counts only the calling thread's processor time, which stands still while the thread is blocked.
double ThreadCpuSeconds() {
    timespec now{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// An unplugged adapter must neither crash the tool nor turn the wait into a busy loop.
TEST_F(ReceiveReplyTest, HungUpLineTimesOutWithoutSpinning) {
    // Half of the two-byte reply, so the wait can't succeed when the line goes away.
    line.send({0x4F});
    Settle();
    line.hangUp();
    // Gives the port's own event handling a chance to meet the hang-up before the wait does.
    ProcessEventsFor(50ms);
    const double cpuBefore = ThreadCpuSeconds();
    const Clock::time_point start = Clock::now();
    EXPECT_EQ(Hex(ReceiveReply(port, 2, 300)), "");
    const double wall = std::chrono::duration<double>(Clock::now() - start).count();
    const double cpu = ThreadCpuSeconds() - cpuBefore;
    // The wait still lasts its full 300 ms although the line is gone.
    EXPECT_GE(wall, 0.3);
    // A spinning wait burns most of the time even on a busy machine; a blocking one next to none.
    EXPECT_LT(cpu, 0.1 * wall);
    port.ClosePort();
    EXPECT_FALSE(port.isOpen());
}

// A port that was never opened gives no reply, but only after the full time-out, so callers see
// the same pace as with a silent line.
TEST(ReceiveReplyClosed, ClosedPortTimesOutQuietly) {
    SerialLink port;
    const Clock::time_point start = Clock::now();
    EXPECT_EQ(Hex(ReceiveReply(port, 2, 100)), "");
    EXPECT_GE(Since(start), 100ms);
}

}  // namespace
