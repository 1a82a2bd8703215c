/*
 * Sends a signal to a running write at a chosen step and checks that its report agrees with what
 * the virtual units really received. Each case waits until both units have reached the step,
 * signals the process and lets it finish. Then it compares the JSON of each unit with the text and
 * settings that unit holds, and opens each port again to see that it is free.
 */
#include <gtest/gtest.h>
#include <signal.h>

#include <QThread>
#include <chrono>
#include <functional>

#include "ctl_rig.h"
#include "link/serial_link.h"
#include "protocol/command.h"

namespace {

using ctltest::CtlRig;
using ctltest::CtlRun;

bool ReceivedCommand(const sim::VirtualUnit& unit, protocol::Command command) {
    for (const sim::Received& r : unit.received()) {
        // A command frame is five bytes with the command in the second; the size is tested first,
        // so the index is valid.
        if (r.bytes.size() == 5 && r.bytes[1] == static_cast<std::uint8_t>(command)) {
            return true;
        }
    }
    return false;
}

bool WaitFor(const std::function<bool()>& condition) {
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!condition() && std::chrono::steady_clock::now() < giveUp) {
        QThread::msleep(5);
    }
    // Asked once more, so that a condition met just as the time ran out still counts.
    return condition();
}

// A signal at a known step of write: what each unit reports is what reached it, the exit status
// names the signal, and the ports are free again at once.
struct SignalCase {
    const char* name;
    int signalNumber;
    const char* fault;  // "silent": the settings go out but are never acknowledged
    // The step: the unit has received this much when the signal is sent.
    std::function<bool(const sim::VirtualUnit&)> reached;
    const char* words;
    const char* delivered;
    bool textArrived;
    bool settingsArrived;
};

class SignalDuringWrite : public ::testing::TestWithParam<SignalCase> {};

TEST_P(SignalDuringWrite, EachUnitReportsWhatReachedItAndThePortsAreFree) {
    const SignalCase c = GetParam();
    CtlRig rig({c.fault, c.fault});
    // The text and the changed time_row make both deliveries visible: a unit that got the settings
    // no longer has the factory ones.
    const QString profile = rig.writeFile("p.json", R"({"text": "AB", "time_row": 9})");
    const auto process = rig.start({"--json", "-p", "COM1,COM2", "write", profile});
    // One signal stops the work on both ports, so both units must be at the step before it is
    // sent.
    ASSERT_TRUE(WaitFor([&] { return c.reached(rig.sim(0)) && c.reached(rig.sim(1)); }));
    ASSERT_EQ(::kill(static_cast<pid_t>(process->processId()), c.signalNumber), 0);
    const CtlRun run = ctltest::Finish(*process);

    EXPECT_EQ(run.exit, QProcess::NormalExit);
    // For example SIGINT, which is 2, gives 130, and SIGTERM, which is 15, gives 143.
    EXPECT_EQ(run.status, 128 + c.signalNumber);
    EXPECT_TRUE(run.err.contains("interrupted")) << run.err.toStdString();
    const QList<QJsonObject> units = run.jsonLines();
    ASSERT_EQ(units.size(), 2) << run.out.toStdString();
    for (int i = 0; i < 2; ++i) {
        EXPECT_FALSE(units[i]["ok"].toBool());
        EXPECT_EQ(units[i]["message"].toString(), QLatin1String(c.words));
        EXPECT_EQ(units[i]["error"].toString(), "interrupted");
        EXPECT_EQ(units[i]["delivered"].toString(), QLatin1String(c.delivered));
        EXPECT_EQ(!rig.sim(i).state().textHex.empty(), c.textArrived);
        EXPECT_EQ(rig.sim(i).state().settings != sim::FactorySettings(), c.settingsArrived);
        seriallink::SerialLink other;
        EXPECT_EQ(other.OpenPort(seriallink::LineSettings{rig.devicePath(i), 9600}), 0)
            << "the port is still held";
    }
}

bool TextCame(const sim::VirtualUnit& unit) {
    return !unit.state().textHex.empty();
}

// The cases follow the order of a write: prelude, text, settings. A prelude alone still counts as
// nothing delivered. In the last case the silent unit has taken the settings but does not answer,
// which leaves write waiting when the signal comes.
INSTANTIATE_TEST_SUITE_P(
    Signals, SignalDuringWrite,
    ::testing::Values(
        SignalCase{"interrupt_in_first_pause", SIGINT, "",
                   [](const sim::VirtualUnit& u) {
                       return ReceivedCommand(u, protocol::Command::TextPrelude);
                   },
                   "stopped: nothing reached the unit", "nothing", false, false},
        SignalCase{"terminate_in_second_pause", SIGTERM, "", TextCame,
                   "stopped: the text reached the unit, the settings did not", "text", true, false},
        SignalCase{
            "hang_up_awaiting_the_acknowledgement", SIGHUP, "silent",
            [](const sim::VirtualUnit& u) { return u.state().settings != sim::FactorySettings(); },
            "stopped: everything reached the unit, unconfirmed", "everything", true, true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
