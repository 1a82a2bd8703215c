#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <QThread>
#include <atomic>
#include <thread>

#include "ctl_rig.h"
#include "protocol/numbers.h"

namespace {

using ctltest::CtlRig;
using ctltest::CtlRun;

// A unit whose line never goes quiet: two bytes every 100 ms, well within the time-out, so that
// the input never holds exactly a reply's length of an odd count.
class Chatter {
  public:
    explicit Chatter(sim::VirtualUnit& unit)
        : thread_([this, &unit] {
              while (!done_) {
                  const std::uint8_t bytes[] = {0x33, 0x33};
                  unit.sendRaw(bytes);
                  QThread::msleep(100);
              }
          }) {}
    ~Chatter() {
        done_ = true;
        thread_.join();
    }

  private:
    std::atomic<bool> done_{false};
    std::thread thread_;
};

TEST(Line, AUnitThatNeverStopsTalkingFailsAfterTheOverallEnd) {
    CtlRig rig({"silent", ""});
    const Chatter chatter(rig.sim(0));
    const CtlRun run = rig.run({"--json", "-p", "COM1,COM2", "count"});
    EXPECT_EQ(run.status, 1);
    const QList<QJsonObject> units = run.jsonLines();
    ASSERT_EQ(units.size(), 2) << run.out.toStdString();
    EXPECT_EQ(units[0]["message"].toString(), "the unit does not stop talking");
    EXPECT_EQ(units[0]["error"].toString(), "still_talking");
    EXPECT_TRUE(units[1]["ok"].toBool());
}

TEST(Line, ASignalEndsAReplyWaitAtOnce) {
    CtlRig rig({"silent"});
    const Chatter chatter(rig.sim(0));
    const auto process = rig.start({"--json", "-p", "COM1", "count"});
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (rig.sim(0).received().empty() && std::chrono::steady_clock::now() < giveUp) {
        QThread::msleep(5);
    }
    ASSERT_FALSE(rig.sim(0).received().empty());
    QElapsedTimer sinceSignal;
    sinceSignal.start();
    ASSERT_EQ(::kill(static_cast<pid_t>(process->processId()), SIGINT), 0);
    const CtlRun run = ctltest::Finish(*process);
    // The overall end is four seconds away; the signal ends the wait within a check step.
    EXPECT_LT(sinceSignal.elapsed(), 2000);
    EXPECT_EQ(run.status, 130);
    ASSERT_EQ(run.jsonLines().size(), 1) << run.out.toStdString();
    EXPECT_EQ(run.jsonLines()[0]["delivered"].toString(), "everything");
}

// A reply that came late, for someone else's command, waits on the port when tn26ctl opens it:
// it is dropped, not taken as the answer.
TEST(Line, InputWaitingBeforeTheFirstFrameIsNoAnswer) {
    CtlRig rig({""});
    rig.sim(0).setCount(77);
    // Another program holds the line open, so that the stale bytes stay in its input.
    const int other = ::open(qPrintable(rig.devicePath(0)), O_RDWR | O_NOCTTY);
    ASSERT_GE(other, 0);
    const auto stale = protocol::EncodeCountReply(4242);
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    rig.sim(0).sendRaw(stale);
    int waiting = 0;
    while (waiting < 5 && std::chrono::steady_clock::now() < giveUp) {
        ::ioctl(other, FIONREAD, &waiting);
        QThread::msleep(5);
    }
    ASSERT_EQ(waiting, 5);

    const CtlRun run = rig.run({"-q", "-p", "COM1", "count"});
    ::close(other);
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_EQ(run.lines(), QStringList{"COM1 " + rig.devicePath(0) +
                                       "  count 77, distance +000.077m (1km range, assumed)"});
}

}  // namespace
