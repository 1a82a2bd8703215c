#include <gtest/gtest.h>
#include <signal.h>

#include <QDateTime>
#include <QFileInfo>
#include <QJsonObject>
#include <QProcess>
#include <algorithm>
#include <functional>
#include <limits>

#include "ctl_rig.h"
#include "protocol/command.h"

namespace {

using ctltest::CtlRig;
using ctltest::CtlRun;

// Standard error until tn26ctl calibrate asks for Enter, or it ends.
QByteArray PromptOf(QProcess& process) {
    QByteArray err;
    const qint64 giveUp = QDateTime::currentMSecsSinceEpoch() + 20000;
    while (!err.contains("press Enter") && process.state() == QProcess::Running &&
           QDateTime::currentMSecsSinceEpoch() < giveUp) {
        process.waitForReadyRead(50);
        err += process.readAllStandardError();
    }
    return err;
}

// Runs tn26ctl calibrate with standard input a pipe: once it asks for the roll, `atPrompt` plays
// the wheel (or the unit), then Enter.
CtlRun CalibrateWith(const CtlRig& rig, const QStringList& arguments,
                     const std::function<void()>& atPrompt) {
    const auto process = rig.start(arguments);
    const QByteArray err = PromptOf(*process);
    if (err.contains("press Enter")) {
        atPrompt();
        process->write("\n");
    }
    CtlRun run = ctltest::Finish(*process);
    run.err.prepend(QString::fromUtf8(err));
    return run;
}

bool SentOnly(const sim::VirtualUnit& unit, std::initializer_list<protocol::Command> commands) {
    const std::vector<sim::Received> frames = unit.received();
    return !frames.empty() && std::all_of(frames.begin(), frames.end(), [&](const auto& frame) {
        return frame.bytes.size() == 5 &&
               std::find(commands.begin(), commands.end(),
                         static_cast<protocol::Command>(frame.bytes[1])) != commands.end();
    });
}

// 10 m of a 1000 mm wheel with 1000 pulses a turn: 10000 pulses, the wheel's own circumference;
// the count is read, never cleared or written.
TEST(Calibrate, TenMetresGiveTheWheelsCircumferenceAndChangeNothing) {
    CtlRig rig({""});
    rig.sim(0).setCount(-250);
    const CtlRun run = CalibrateWith(rig, {"-q", "-p", "COM1", "calibrate", "--distance", "10m"},
                                     [&] { rig.sim(0).roll(10000); });
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    ASSERT_EQ(run.lines().size(), 1) << run.out.toStdString();
    EXPECT_EQ(run.lines()[0],
              "COM1 " + rig.devicePath(0) +
                  "  10000 pulses over 10 m: circumference 1000 mm (1000.000 mm exactly); the "
                  "unit has 1000 mm, right to the millimetre over 100 m; 1.000 mm a pulse, one "
                  "pulse moves the result by 0.100 mm");
    EXPECT_TRUE(run.err.contains("roll the wheel over 10 m, then press Enter"))
        << run.err.toStdString();
    EXPECT_FALSE(run.err.contains("warning")) << run.err.toStdString();
    EXPECT_EQ(rig.sim(0).state().count, 9750);
    EXPECT_TRUE(
        SentOnly(rig.sim(0), {protocol::Command::ReadSettings, protocol::Command::ReadCount}));
}

// A worn wheel of 1003 mm on a unit set to 1000 mm: found, shown with what it costs, and written
// with the profile; its text goes too, as with every write.
TEST(Calibrate, AWrongCircumferenceIsFoundAndAppliedWithTheProfile) {
    CtlRig rig({""});
    rig.sim(0).setWheel(1003);
    const QString profile = rig.writeFile(
        "site.json", R"({"text": "井1", "circumference_mm": 1000, "pulses_per_revolution": 1000})");
    const CtlRun run = CalibrateWith(
        rig, {"--json", "-p", "COM1", "calibrate", "--distance", "2000cm", "--apply", profile},
        [&] { rig.sim(0).roll(20000); });
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    ASSERT_EQ(run.jsonLines().size(), 1) << run.out.toStdString();
    const QJsonObject unit = run.jsonLines()[0];
    EXPECT_TRUE(unit["ok"].toBool());
    EXPECT_EQ(unit["pulses"].toInteger(), 19940);
    EXPECT_EQ(unit["circumference_mm"].toInteger(), 1003);
    EXPECT_EQ(unit["unit_circumference_mm"].toInteger(), 1000);
    EXPECT_NEAR(unit["circumference_exact_mm"].toDouble(), 1003.009, 0.001);
    EXPECT_NEAR(unit["error_over_100m_mm"].toDouble(), -300.0, 0.1);
    EXPECT_FALSE(unit.contains("warning"));
    const QJsonObject apply = unit["apply"].toObject();
    EXPECT_TRUE(apply["ok"].toBool());
    EXPECT_EQ(apply["profile_circumference_mm"].toInteger(), 1000);
    EXPECT_TRUE(run.err.contains("with circumference_mm 1003 in place of its 1000"))
        << run.err.toStdString();
    const sim::UnitState state = rig.sim(0).state();
    EXPECT_EQ(state.settings.circumference, 1003);
    EXPECT_EQ(state.text, u"井1");
}

// One failure of a calibration: how the unit is set before it and at the prompt, and what it
// reports.
struct CalibrationFailure {
    const char* name;
    const char* distance;
    std::function<void(sim::VirtualUnit&)> before;
    std::function<void(sim::VirtualUnit&)> atPrompt;
    const char* error;
    const char* words;
};

// Named in the test's output by its case, not as bytes.
void PrintTo(const CalibrationFailure& failure, std::ostream* out) {
    *out << failure.name;
}

constexpr std::int64_t kTopCount = std::numeric_limits<std::int32_t>::max();

const CalibrationFailure kCalibrationFailures[] = {
    {"no_roll", "10m", {}, [](sim::VirtualUnit&) {}, "no_pulses", "the count did not move"},
    {"backwards_forward_only",
     "10m",
     {},
     [](sim::VirtualUnit& unit) { unit.setCount(-40); },
     "counted_backwards",
     "the count went down by 40 while the unit counts forward only"},
    {"wrapped", "10m", [](sim::VirtualUnit& unit) { unit.setCount(kTopCount - 100); },
     [](sim::VirtualUnit& unit) { unit.roll(10000); }, "count_wrapped",
     "passed the end of its signed 32-bit range"},
    {"outside_the_limits",
     "10000m",
     {},
     [](sim::VirtualUnit& unit) { unit.roll(1000); },
     "outside_limits",
     "outside 1 mm to 8000 mm"},
    {"silent_after_the_first_reading",
     "10m",
     {},
     [](sim::VirtualUnit& unit) { unit.setFault({sim::Fault::Mode::Silent}); },
     "no_reply",
     "the unit stopped answering after the first reading: "},
};

// One failure a test, so that each unit's threads start before tn26ctl is started
// (ThreadSanitizer refuses threads started after a fork).
class CalibrateFailure : public ::testing::TestWithParam<CalibrationFailure> {};

// Each failure is a clear message and 1, and nothing is written, --apply or not.
TEST_P(CalibrateFailure, SaysWhyAndWritesNothing) {
    const CalibrationFailure& c = GetParam();
    CtlRig rig({""});
    if (c.before) {
        c.before(rig.sim(0));
    }
    const QString profile = rig.writeFile("site.json", R"({"circumference_mm": 1200})");
    const CtlRun run = CalibrateWith(
        rig, {"--json", "-p", "COM1", "calibrate", "--distance", c.distance, "--apply", profile},
        [&] { c.atPrompt(rig.sim(0)); });
    EXPECT_EQ(run.status, 1) << run.err.toStdString();
    ASSERT_EQ(run.jsonLines().size(), 1) << run.out.toStdString();
    const QJsonObject unit = run.jsonLines()[0];
    EXPECT_FALSE(unit["ok"].toBool());
    EXPECT_EQ(unit["error"].toString(), c.error);
    EXPECT_TRUE(unit["message"].toString().contains(c.words))
        << unit["message"].toString().toStdString();
    EXPECT_FALSE(unit.contains("apply"));
    EXPECT_EQ(rig.sim(0).state().settings.circumference, 1000);
    EXPECT_EQ(rig.sim(0).state().textPreludes, 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, CalibrateFailure, ::testing::ValuesIn(kCalibrationFailures),
                         [](const auto& info) { return std::string(info.param.name); });

// A signal while the wheel rolls ends the wait: 128 + its number, and nothing more is sent.
TEST(Calibrate, ASignalWhileWaitingForEnterEndsItAndSendsNothingMore) {
    CtlRig rig({""});
    const auto process = rig.start({"-q", "-p", "COM1", "calibrate", "--distance", "10m"});
    const QByteArray err = PromptOf(*process);
    ASSERT_TRUE(err.contains("press Enter")) << err.toStdString();
    rig.sim(0).clearReceived();
    process->terminate();
    const CtlRun stopped = ctltest::Finish(*process);
    EXPECT_EQ(stopped.status, 128 + SIGTERM);
    EXPECT_TRUE(stopped.err.contains("interrupted by TERM; nothing was changed"))
        << stopped.err.toStdString();
    EXPECT_TRUE(stopped.out.isEmpty());
    EXPECT_TRUE(ctltest::ReceivedNothing(rig.sim(0)));
}

TEST(Calibrate, BadUsageIsRefusedBeforeAnythingIsSent) {
    CtlRig rig({"", ""});
    const QString badProfile = rig.writeFile("bad.json", R"({"circumference_mm": 0})");
    for (const QStringList& arguments : {
             QStringList{"-p", "COM1", "calibrate"},
             QStringList{"-p", "COM1", "calibrate", "--distance", "10km"},
             QStringList{"-p", "COM1", "calibrate", "--distance", "0"},
             QStringList{"-p", "COM1", "calibrate", "--distance", "10m", "--wait", "soon"},
             QStringList{"-p", "COM1", "calibrate", "--distance", "10m", "--apply", badProfile},
             QStringList{"-p", "COM1,COM2", "calibrate", "--distance", "10m", "--wait", "0"},
         }) {
        const CtlRun run = rig.run(arguments);
        EXPECT_EQ(run.status, 2) << arguments.join(' ').toStdString();
        EXPECT_FALSE(run.err.isEmpty()) << arguments.join(' ').toStdString();
    }
    EXPECT_TRUE(ctltest::ReceivedNothing(rig.sim(0)));
    EXPECT_TRUE(ctltest::ReceivedNothing(rig.sim(1)));
}

// Without a terminal --wait takes the place of Enter; the program tn26-sim rolls its own wheel
// once its first count is read, so the calibration needs nobody at the wheel. 10 m of a 1003 mm
// wheel are 9.97 turns: a warning.
TEST(Calibrate, WaitsWithoutATerminalWhileTheVirtualUnitRollsItsWheel) {
    CtlRig rig({});
    const QString link = rig.dir() + "/rolling";
    QProcess unit;
    unit.start(TN26_SIM_PROGRAM, {"--link", link, "--roll", "1000cm", "--wheel", "1003"});
    ASSERT_TRUE(unit.waitForStarted());
    const qint64 giveUp = QDateTime::currentMSecsSinceEpoch() + 20000;
    while (!QFileInfo::exists(link) && QDateTime::currentMSecsSinceEpoch() < giveUp) {
        unit.waitForReadyRead(20);
    }
    const CtlRun run =
        rig.run({"--json", "-p", link, "calibrate", "--distance", "10", "--wait", "0.2"});
    unit.terminate();
    unit.waitForFinished();
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    ASSERT_EQ(run.jsonLines().size(), 1) << run.out.toStdString();
    const QJsonObject result = run.jsonLines()[0];
    EXPECT_EQ(result["pulses"].toInteger(), 9970);
    EXPECT_EQ(result["circumference_mm"].toInteger(), 1003);
    EXPECT_TRUE(result["warning"].toString().contains("9.97 turns of the wheel are fewer than 10"));
    EXPECT_TRUE(run.err.contains("the count is read again in 0.2 s")) << run.err.toStdString();
}

}  // namespace
