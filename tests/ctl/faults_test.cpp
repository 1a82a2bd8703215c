/*
 * Checks that trouble on one port stays on that port: the failed one gives its reason in words and
 * as a code, the others finish their work, and the exit status is 1. The parameterised test puts a
 * faulty virtual unit between two good ones and runs one command on all three. The Ports tests
 * cover the list itself: repeated names, missing and held ports, and the table that gives COM
 * numbers their devices.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>

#include "ctl_rig.h"
#include "link/serial_link.h"

namespace {

using ctltest::CtlRig;
using ctltest::CtlRun;

struct FaultCase {
    const char* fault;
    const char* command;
    const char* message;  // how the failed unit's reason starts, in words; "a|b": either
    const char* error;    // and as a code
};

class OneFaultyUnitAmongThree : public ::testing::TestWithParam<FaultCase> {};

TEST_P(OneFaultyUnitAmongThree, FailsWithTheReasonWhileTheOthersSucceed) {
    const FaultCase c = GetParam();
    // The faulty unit is in the middle, so that a good one is served on either side of it.
    CtlRig rig({"", c.fault, ""});
    for (int i = 0; i < 3; ++i) {
        // A count other than zero, so that the zero checked after clear can only come from the
        // command.
        rig.sim(i).setCount(77);
    }

    const CtlRun run = rig.run({"--json", "-p", "COM1,COM2,COM3", c.command});

    EXPECT_EQ(run.status, 1) << run.err.toStdString();
    const QList<QJsonObject> units = run.jsonLines();
    ASSERT_EQ(units.size(), 3) << run.out.toStdString();
    EXPECT_TRUE(units[0]["ok"].toBool()) << run.out.toStdString();
    EXPECT_TRUE(units[2]["ok"].toBool()) << run.out.toStdString();
    EXPECT_FALSE(units[1]["ok"].toBool());
    const QString message = units[1]["message"].toString();
    // Any one of the starts is enough: "the unit answered|wrong reply" accepts both, as garbage of
    // random length may or may not have the expected size. A message without a bar gives a single
    // start.
    const QStringList starts = QString::fromUtf8(c.message).split(QLatin1Char('|'));
    EXPECT_TRUE(std::any_of(starts.begin(), starts.end(), [&](const QString& start) {
        return message.startsWith(start);
    })) << run.out.toStdString();
    EXPECT_EQ(units[1]["error"].toString(), c.error);
    // Of the commands used here clear alone changes the count. The comparison goes through
    // QLatin1String because == on two const char pointers would compare addresses.
    if (QLatin1String(c.command) == QLatin1String("clear")) {
        EXPECT_EQ(rig.sim(0).state().count, 0);
        EXPECT_EQ(rig.sim(2).state().count, 0);
    }
}

// The time-outs are part of the expected words and differ by command: 550 ms for clear, 200 ms for
// read, 1000 ms for count.
INSTANTIATE_TEST_SUITE_P(
    Faults, OneFaultyUnitAmongThree,
    ::testing::Values(
        FaultCase{"silent", "clear",
                  "no reply within 550 ms at 9600 baud: check the port and the unit's power, or "
                  "find its rate with 'tn26ctl detect' (--baud auto uses it)",
                  "no_reply"},
        FaultCase{"nak", "clear", "the unit refused (NK)", "refused"},
        FaultCase{"drip:700", "clear", "the unit answered 1 byte, expected 2", "bad_reply"},
        FaultCase{"extra-byte", "count", "the unit answered 6 bytes, expected 5", "bad_reply"},
        FaultCase{"hangup", "clear", "no reply within 550 ms", "no_reply"},
        FaultCase{"silent", "read", "no reply within 200 ms", "no_reply"},
        FaultCase{"corrupt-crc", "read", "settings reply with a bad CRC", "bad_crc"},
        // Garbage of a random length: of the reply's length it is a wrong reply.
        FaultCase{"garbage", "clear", "the unit answered|wrong reply", "bad_reply"},
        FaultCase{"silent", "count", "no reply within 1000 ms", "no_reply"}),
    [](const auto& info) {
        // The fault alone would not be unique, since silent is used with three commands; drip:700
        // with clear becomes clear_drip_700.
        std::string name = std::string(info.param.command) + "_" + info.param.fault;
        for (char& c : name) {
            c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        }
        return name;
    });

TEST(Ports, APortGivenTwiceUnderAnyNameIsServedOnce) {
    CtlRig rig({""});
    // Four entries, one device: the number, its path, the number in lower case and the number
    // again. The one output line carries the first name given.
    const CtlRun run =
        rig.run({"-p", "COM1", "-p", rig.devicePath(0) + ",com1", "-p", "COM1", "count"});
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_EQ(run.lines(), QStringList{"COM1 " + rig.devicePath(0) +
                                       "  count 0, distance +000.000m (1km range, assumed)"});
    EXPECT_EQ(rig.sim(0).received().size(), 2u);  // the count, then the settings
}

TEST(Ports, MissingAndHeldPortsFailWithTheirReasonAndTheRestGoOn) {
    CtlRig rig({"", ""});
    // Keeps the port of COM2 open in the test's own process until the test ends, so tn26ctl finds
    // it held.
    seriallink::SerialLink holder;
    ASSERT_EQ(holder.OpenPort({rig.devicePath(1), 9600}), 0);
    const QString missing = rig.devicePath(0) + "-unplugged";

    const CtlRun run = rig.run({"-p", "COM1,COM7," + missing + ",COM2", "count"});

    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.exit, QProcess::NormalExit);
    EXPECT_EQ(
        run.lines(),
        (QStringList{
            "COM1 " + rig.devicePath(0) + "  count 0, distance +000.000m (1km range, assumed)",
            "COM7  failed: no such port: COM7 is not in the COM table (from " + rig.portsFile() +
                ", then the system's serial devices); 'tn26ctl ports' lists the ports there are",
            missing + "  failed: no such port: " + missing + " does not exist",
            "COM2 " + rig.devicePath(1) + "  failed: port held by another program",
        }))
        << run.out.toStdString();
}

TEST(Ports, TheTableListsNumbersDevicesAndComesFromTheGivenFile) {
    CtlRig rig({"", ""});
    const QString table =
        rig.writeFile("fleet-ports.txt", ("COM5=" + rig.devicePath(1) + "\n").toUtf8());

    const CtlRun own = rig.run({"ports"});
    EXPECT_EQ(own.status, 0);
    // Looks for the line instead of comparing the whole list, which can also hold the serial
    // devices of the machine running the test.
    EXPECT_TRUE(own.lines().contains("COM1   " + rig.devicePath(0))) << own.out.toStdString();
    EXPECT_TRUE(own.lines().contains("COM2   " + rig.devicePath(1))) << own.out.toStdString();

    const CtlRun given = rig.run({"--ports-file", table, "-p", "COM5", "count"});
    EXPECT_EQ(given.status, 0) << given.err.toStdString();
    EXPECT_EQ(given.lines(), QStringList{"COM5 " + rig.devicePath(1) +
                                         "  count 0, distance +000.000m (1km range, assumed)"});
}

}  // namespace
