#include <gtest/gtest.h>

#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <functional>

#include "link/network_line.h"
#include "link/port_scan.h"
#include "protocol/codepage936.h"
#include "protocol/hex_text.h"
#include "protocol/numbers.h"
#include "support/hostile_server.h"
#include "support/unit_probe.h"
#include "unit_rig.h"

namespace {

using device::Exchange;
using device::Failure;
using device::Outcome;
using device::Unit;
using devicetest::Await;
using devicetest::UnitRig;
using std::chrono::milliseconds;

// How late the unit may see a frame on a busy machine; pauses are checked less this.
constexpr milliseconds kLineJitter{20};

// The text mixes a Latin letter, Chinese characters, a line break, a space and a digit, so that
// one write passes through each of these conversions. Row and column differ from each other, so
// swapping them would show in the frame.
protocol::SettingsModel WorkedExample() {
    protocol::SettingsModel model = protocol::DefaultSettingsModel();
    model.text = u"A中\r\n文 1";
    model.textRow = 2;
    model.textColumn = 5;
    return model;
}

// Keeps the order of arrival, one string for each received item, so a comparison with a list
// checks count, order and bytes together.
std::vector<std::string> HexFrames(const sim::VirtualUnit& unit) {
    std::vector<std::string> frames;
    for (const sim::Received& r : unit.received()) {
        frames.push_back(protocol::HexText(r.bytes));
    }
    return frames;
}

TEST(UnitWriteAll, SendsTheTextAndTheSettingsWithThePausesAndClosesThePort) {
    UnitRig rig;
    const protocol::SettingsModel model = WorkedExample();

    const Outcome outcome = Await(rig.unit(), [&](Unit& u) { return u.writeAll(model); });

    ASSERT_TRUE(outcome.ok()) << device::FailureText(outcome);
    EXPECT_EQ(outcome.exchange, Exchange::WriteAll);
    EXPECT_EQ(outcome.settings, model.values);
    const std::vector<std::string> expected = {
        "551200"
        "00FF",
        "55130E05FF",
        "A3C1D6D01313CEC4A1A1A3B10205",
        "55170000FF",
        "03551501110519"
        "0C0303E803E8042007000101010F01010F3E5800",
    };
    EXPECT_EQ(HexFrames(rig.sim()), expected);
    const std::vector<sim::Received> log = rig.sim().received();
    EXPECT_GE(log[1].at - log[0].at, UnitRig::kSettlePause - kLineJitter);
    EXPECT_GE(log[3].at - log[2].at, UnitRig::kSettlePause - kLineJitter);
    EXPECT_EQ(rig.sim().state().text, model.text);
    EXPECT_FALSE(testsupport::PortOpen(rig.unit()));
}

// The steps are told as they begin, each with the longest the write can still take: the pauses
// to come and the acknowledgement's 550 ms.
TEST(UnitWriteAll, ReportsItsStepsInOrderAsTheyBegin) {
    UnitRig rig;
    using device::WriteProgress;
    using device::WriteStep;
    using Clock = std::chrono::steady_clock;
    std::vector<WriteProgress> steps;
    std::vector<Clock::time_point> told;
    QObject::connect(&rig.unit(), &Unit::writeProgress, [&](const WriteProgress& progress) {
        steps.push_back(progress);
        told.push_back(Clock::now());
    });

    const Outcome outcome = Await(rig.unit(), [](Unit& u) { return u.writeAll(WorkedExample()); });

    ASSERT_TRUE(outcome.ok()) << device::FailureText(outcome);
    const milliseconds pause = UnitRig::kSettlePause;
    const milliseconds acknowledgement{550};
    const std::vector<WriteProgress> expected = {
        {WriteStep::SendingText, 2 * pause + acknowledgement},
        {WriteStep::Pause, pause + acknowledgement},
        {WriteStep::SendingSettings, acknowledgement},
        {WriteStep::AwaitingUnit, acknowledgement},
    };
    ASSERT_EQ(steps, expected);
    // Told while the write runs, not all at its end: a pause lies between the first three.
    EXPECT_GE(told[1] - told[0], pause - kLineJitter);
    EXPECT_GE(told[2] - told[1], pause - kLineJitter);
    // Only write-all has steps.
    Await(rig.unit(), [](Unit& u) { return u.ask(Exchange::ReadCount); });
    EXPECT_EQ(steps.size(), expected.size());
}

// `start` returns whether the exchange began, as Await expects. `check` gets both the outcome and
// the unit's state: commands that read are judged by the first, commands that change the unit by
// the second.
struct DirectCase {
    const char* name;
    std::function<bool(Unit&)> start;
    std::function<void(const Outcome&, const sim::UnitState&)> check;
};

TEST(UnitDirectCommands, EachReachesTheUnitAndBringsBackItsData) {
    protocol::SettingsValues held = protocol::DefaultSettingsModel().values;
    held.range = 0;  // the reply does not carry it
    held.pulses = 2048;
    const DirectCase cases[] = {
        {"read back", [](Unit& u) { return u.ask(Exchange::ReadBack); },
         [&](const Outcome& o, const sim::UnitState&) { EXPECT_EQ(o.settings, held); }},
        {"read count", [](Unit& u) { return u.ask(Exchange::ReadCount); },
         [](const Outcome& o, const sim::UnitState&) { EXPECT_EQ(o.countText, "-1234"); }},
        {"preset", [](Unit& u) { return u.preset(true, 70000); },
         [](const Outcome&, const sim::UnitState& s) { EXPECT_EQ(s.count, -70000); }},
        {"clear", [](Unit& u) { return u.clear(); },
         [](const Outcome&, const sim::UnitState& s) { EXPECT_EQ(s.count, 0); }},
        {"alarm", [](Unit& u) { return u.setAlarm(4321); },
         [](const Outcome&, const sim::UnitState& s) { EXPECT_EQ(s.alarm, 4321u); }},
        {"query", [](Unit& u) { return u.ask(Exchange::DiagnosticQuery); },
         [](const Outcome& o, const sim::UnitState&) { EXPECT_EQ(o.reply->size(), 2u); }},
    };
    for (const DirectCase& c : cases) {
        SCOPED_TRACE(c.name);
        UnitRig rig;
        rig.sim().setSettings(held);
        rig.sim().setCount(-1234);
        const Outcome outcome = Await(rig.unit(), c.start);
        EXPECT_TRUE(outcome.ok()) << device::FailureText(outcome);
        c.check(outcome, rig.sim().state());
        EXPECT_FALSE(testsupport::PortOpen(rig.unit()));
    }
}

struct FaultCase {
    const char* fault;
    Exchange exchange;
    Failure failure;
};

std::function<bool(Unit&)> Starter(Exchange exchange) {
    switch (exchange) {
        case Exchange::WriteAll:
            return [](Unit& u) { return u.writeAll(protocol::DefaultSettingsModel()); };
        case Exchange::ReadBack:
            return [](Unit& u) { return u.ask(Exchange::ReadBack); };
        case Exchange::ReadCount:
            return [](Unit& u) { return u.ask(Exchange::ReadCount); };
        case Exchange::SetAlarm:
            return [](Unit& u) { return u.setAlarm(5); };
        default:
            return [](Unit& u) { return u.clear(); };
    }
}

TEST(UnitFaults, EachFaultEndsTheExchangeWithItsFailureAndThePortClosed) {
    const FaultCase cases[] = {
        {"silent", Exchange::WriteAll, Failure::NoReply},
        {"silent", Exchange::ReadCount, Failure::NoReply},
        {"nak", Exchange::WriteAll, Failure::WrongReply},
        {"nak", Exchange::Clear, Failure::WrongReply},
        {"corrupt-crc", Exchange::ReadBack, Failure::BadCrc},
        {"extra-byte", Exchange::SetAlarm, Failure::NoReply},
        {"extra-byte", Exchange::ReadBack, Failure::NoReply},
        {"drip:600", Exchange::Clear, Failure::NoReply},
    };
    for (const FaultCase& c : cases) {
        SCOPED_TRACE(c.fault);
        UnitRig rig(1, *sim::Fault::Parse(c.fault));
        const Outcome outcome = Await(rig.unit(), Starter(c.exchange));
        EXPECT_EQ(outcome.exchange, c.exchange);
        EXPECT_EQ(outcome.failure, c.failure);
        EXPECT_FALSE(testsupport::PortOpen(rig.unit()));
    }
}

TEST(UnitFaults, APortThatCannotBeOpenedIsReportedWithItsErrorNumber) {
    UnitRig rig;
    rig.unit().setLine(seriallink::LineOf(rig.table(), 7, 9600));  // the table has no COM7
    const Outcome outcome = Await(rig.unit(), [](Unit& u) { return u.ask(Exchange::ReadCount); });
    EXPECT_EQ(outcome.failure, Failure::PortNotOpened);
    EXPECT_EQ(outcome.portError, 8002);
    EXPECT_TRUE(rig.sim().received().empty());
}

TEST(UnitFaults, OnlyOneExchangeRunsAtATime) {
    UnitRig rig;
    Unit& unit = rig.unit();
    const Outcome outcome = Await(unit, [](Unit& u) {
        const bool first = u.writeAll(protocol::DefaultSettingsModel());
        EXPECT_TRUE(u.busy());
        EXPECT_FALSE(u.ask(Exchange::ReadCount));
        return first;
    });
    EXPECT_TRUE(outcome.ok());
    EXPECT_FALSE(unit.busy());
    EXPECT_EQ(rig.sim().received().size(), 5u);
}

TEST(UnitFaults, AskRefusesAnExchangeThatIsNoQuery) {
    UnitRig rig;
    for (Exchange other : {Exchange::Open, Exchange::WriteAll, Exchange::Preset, Exchange::Clear,
                           Exchange::SetAlarm}) {
        EXPECT_FALSE(rig.unit().ask(other)) << static_cast<int>(other);
        EXPECT_FALSE(rig.unit().busy());
    }
    EXPECT_TRUE(rig.sim().received().empty());
}

TEST(UnitFaults, StoppingAWriteEndsItBeforeTheSettingsAndClosesThePort) {
    UnitRig rig;
    const Outcome outcome = Await(rig.unit(), [](Unit& u) {
        const bool started = u.writeAll(protocol::DefaultSettingsModel());
        u.stop();
        return started;
    });
    EXPECT_EQ(outcome.failure, Failure::Stopped);
    EXPECT_FALSE(testsupport::PortOpen(rig.unit()));
    for (const std::string& frame : HexFrames(rig.sim())) {
        EXPECT_NE(frame, "55170000FF");
    }
}

// Several units written at once: they overlap (every unit has its text prelude before any has
// its settings), and a unit that hangs up fails alone.
TEST(ManyUnits, WriteAtOnceAndAHangUpFailsOnlyItsOwnUnit) {
    constexpr int kUnits = 5;
    constexpr int kHangingUp = 2;
    UnitRig rig(kUnits);
    rig.sim(kHangingUp).setFault(*sim::Fault::Parse("hangup"));
    QEventLoop loop;
    std::vector<Outcome> outcomes(kUnits);
    int finished = 0;
    for (int i = 0; i < kUnits; ++i) {
        QObject::connect(&rig.unit(i), &Unit::finished, &loop, [&, i](const Outcome& o) {
            outcomes[static_cast<std::size_t>(i)] = o;
            if (++finished == kUnits) {
                loop.quit();
            }
        });
        ASSERT_TRUE(rig.unit(i).writeAll(WorkedExample()));
    }
    loop.exec();

    auto lastPrelude = std::chrono::steady_clock::time_point::min();
    auto firstSettings = std::chrono::steady_clock::time_point::max();
    for (int i = 0; i < kUnits; ++i) {
        SCOPED_TRACE(i);
        const Outcome& outcome = outcomes[static_cast<std::size_t>(i)];
        const std::vector<sim::Received> log = rig.sim(i).received();
        if (i == kHangingUp) {
            EXPECT_EQ(outcome.failure, Failure::NoReply);
            continue;
        }
        EXPECT_TRUE(outcome.ok()) << device::FailureText(outcome);
        ASSERT_EQ(log.size(), 5u);
        lastPrelude = std::max(lastPrelude, log[0].at);
        firstSettings = std::min(firstSettings, log[3].at);
    }
    EXPECT_LT(lastPrelude, firstSettings);
}

// A serial server that floods option requests holds the open until its limit; a stop (the
// window's close, the command line's signal) ends it at once, reported as stopped.
TEST(UnitOnASerialServer, AStopDuringTheOpenEndsItAtOnce) {
    HostileServer server(hostile::RepeatOptionRequests);
    Unit unit(seriallink::PortTable({seriallink::PortDevice{1, server.url("rfc2217"), QString()}}));
    unit.setLine({server.url("rfc2217"), 9600});
    QTimer::singleShot(200, &unit, [&unit] { unit.stop(); });
    const auto start = std::chrono::steady_clock::now();
    const Outcome outcome = Await(unit, [](Unit& u) { return u.ask(Exchange::ReadCount); });
    EXPECT_EQ(outcome.failure, Failure::Stopped) << device::FailureText(outcome);
    // Well before the open's own limit.
    EXPECT_LT(std::chrono::steady_clock::now() - start,
              milliseconds(seriallink::kServerConnectLimitMs));
}

// The start-up's scan lists a serial server without reaching it, the stored one included: an
// exchange reaches it when it runs.
TEST(UnitOnASerialServer, TheScanNeitherConnectsNorOpensTheStoredServer) {
    HostileServer server(hostile::Silent);
    const seriallink::PortTable table({seriallink::PortDevice{2, server.url("tcp"), QString()}});
    Unit unit(table);
    QList<int> found;
    std::optional<int> storedOpenError;
    QEventLoop loop;
    QObject::connect(&unit, &Unit::portsScanned, &loop,
                     [&](const QList<int>& numbers, std::optional<int> error) {
                         found = numbers;
                         storedOpenError = error;
                         loop.quit();
                     });
    unit.scanPorts(seriallink::LineOf(table, 2, 9600));
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    loop.exec();
    EXPECT_EQ(found, QList<int>{2});
    EXPECT_EQ(storedOpenError, 0);
    EXPECT_FALSE(testsupport::PortOpen(unit));
    EXPECT_EQ(server.accepted(), 0);
}

}  // namespace
