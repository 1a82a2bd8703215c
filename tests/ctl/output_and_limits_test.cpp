#include <gtest/gtest.h>

#include "ctl/open_files.h"
#include "ctl_bench.h"

namespace {

using ctltest::CtlBench;
using ctltest::CtlRun;

// A report that cannot be written (a full disk) is a failure with a message, never an empty
// success; so is the help.
TEST(Output, AFailedWriteOfTheOutputIsExitOneWithAMessage) {
    CtlBench bench({""});
    const auto toFullDisk = [](QProcess& p) {
        p.setStandardOutputFile(QStringLiteral("/dev/full"));
    };
    const struct {
        QStringList arguments;
        int status;
    } cases[] = {
        {{"-q", "-p", "COM1", "read"}, 1},
        {{"--json", "-p", "COM1", "count"}, 1},
        {{"--help"}, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const auto process = bench.start(c.arguments, {}, toFullDisk);
        const CtlRun run = ctltest::Finish(*process);
        EXPECT_EQ(run.exit, QProcess::NormalExit);
        EXPECT_EQ(run.status, c.status);
        EXPECT_TRUE(run.err.contains("the output could not be written: No space left on device"))
            << run.err.toStdString();
    }
}

std::vector<std::string> Healthy(int count) {
    return std::vector<std::string>(static_cast<std::size_t>(count), "");
}

QString ComList(int count) {
    QStringList names;
    for (int i = 1; i <= count; ++i) {
        names << QStringLiteral("COM%1").arg(i);
    }
    return names.join(',');
}

// More units than descriptors: refused before anything is sent, in words; a low soft limit under
// a higher hard one is raised, and the same units are served.
TEST(Limits, UnitsBeyondTheOpenFileLimitAreRefusedBeforeAnythingIsSent) {
    constexpr int kUnits = 20;
    CtlBench bench(Healthy(kUnits));
    const int tight = static_cast<int>(ctl::kFilesOfTheProgram + ctl::kFilesPerUnit * kUnits / 2);

    const CtlRun refused = ctltest::Finish(*bench.start(
        {"-p", ComList(kUnits), "count"}, {"prlimit", QStringLiteral("--nofile=%1").arg(tight)}));
    EXPECT_EQ(refused.status, 2) << refused.err.toStdString();
    EXPECT_TRUE(refused.err.contains(QStringLiteral("%1 units need about").arg(kUnits)))
        << refused.err.toStdString();
    EXPECT_TRUE(refused.err.contains(QStringLiteral("may open %1").arg(tight)))
        << refused.err.toStdString();
    for (int i = 0; i < kUnits; ++i) {
        EXPECT_TRUE(ctltest::ReceivedNothing(bench.sim(i))) << i;
    }

    const CtlRun raised =
        ctltest::Finish(*bench.start({"-q", "-p", ComList(kUnits), "count"},
                                     {"prlimit", QStringLiteral("--nofile=%1:4096").arg(tight)}));
    EXPECT_EQ(raised.status, 0) << raised.err.toStdString();
    EXPECT_EQ(raised.lines().size(), kUnits);
}

}  // namespace
