#include <gtest/gtest.h>
#include <signal.h>

#include <QThread>
#include <chrono>

#include "ctl_bench.h"
#include "protocol/command.h"

namespace {

using ctltest::CtlBench;
using ctltest::CtlRun;

bool ReceivedCommand(const sim::VirtualUnit& unit, protocol::Command command) {
    for (const sim::Received& r : unit.received()) {
        if (r.bytes.size() == 5 && r.bytes[1] == static_cast<std::uint8_t>(command)) {
            return true;
        }
    }
    return false;
}

TEST(Interrupt, CtrlCDuringWriteClosesThePortsAndReportsTheUnitsNotWritten) {
    CtlBench bench({"", "", ""});
    const QString profile = bench.writeFile("p.json", R"({"time_row": 9})");
    const auto process = bench.start({"-p", "COM1,COM2,COM3", "write", profile});

    // Once every unit has the text prelude, each is inside its first pause.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    auto allStarted = [&] {
        for (int i = 0; i < 3; ++i) {
            if (!ReceivedCommand(bench.sim(i), protocol::Command::TextPrelude)) {
                return false;
            }
        }
        return true;
    };
    while (!allStarted() && std::chrono::steady_clock::now() < giveUp) {
        QThread::msleep(5);
    }
    ASSERT_TRUE(allStarted());
    ASSERT_EQ(::kill(static_cast<pid_t>(process->processId()), SIGINT), 0);
    const CtlRun run = ctltest::Finish(*process);

    EXPECT_EQ(run.exit, QProcess::NormalExit);
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.err.contains("interrupted")) << run.err.toStdString();
    const QStringList lines = run.lines();
    ASSERT_EQ(lines.size(), 3) << run.out.toStdString();
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(lines[i].contains("not written")) << lines[i].toStdString();
        EXPECT_FALSE(ReceivedCommand(bench.sim(i), protocol::Command::SettingsPrelude));
        EXPECT_EQ(bench.sim(i).state().settings, sim::FactorySettings());
    }
}

}  // namespace
