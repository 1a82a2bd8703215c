/*
 * Runs tn26ctl against simulated units to pin down how a name after -p, or a line of a port table,
 * becomes a device. The tests build a rig, run the program through it and judge its exit status
 * and words: 0 for a unit served, 1 for a port that failed, 2 for a name or table refused. Where
 * nothing may be sent, the simulator's record of received bytes is checked as well.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <QFile>
#include <QThread>

#include "ctl/targets.h"
#include "ctl_rig.h"

namespace {

using ctltest::CtlRig;
using ctltest::CtlRun;

// The same unit named by its link and by its /dev/pts path, from two processes at once: the
// second finds it held, whoever runs them (root passes by the lock file and exclusive mode).
TEST(PortNames, OneDeviceUnderTwoNamesIsHeldByTheFirstProcess) {
    CtlRig rig({""});
    const QString pts = QString::fromStdString(rig.sim(0).slavePath());
    const QString profile = rig.writeFile("p.json", R"({"text": ""})");
    const auto writer = rig.start({"-q", "-p", rig.devicePath(0), "write", profile});
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Bytes at the simulator prove that the writer has opened the device. Without this wait the
    // second process could open it first and the roles would swap. The limit turns a writer that
    // never sends into a failed assertion instead of a hang.
    while (rig.sim(0).received().empty() && std::chrono::steady_clock::now() < giveUp) {
        QThread::msleep(5);
    }
    ASSERT_FALSE(rig.sim(0).received().empty());

    // From a table that does not know the link, so that nothing but the device joins the names.
    const QString noTable = rig.writeFile("none.txt", "");
    const CtlRun second = rig.run({"-q", "--ports-file", noTable, "-p", pts, "count"});
    // The writer is collected after the second run, so its status 0 also shows that the refused
    // attempt did not disturb the write.
    const CtlRun written = ctltest::Finish(*writer);
    EXPECT_EQ(written.status, 0) << written.err.toStdString();
    EXPECT_EQ(second.status, 1);
    EXPECT_EQ(second.lines(), QStringList{pts + "  failed: port held by another program"});
}

TEST(PortNames, ANameHereOrWithASlashIsThePathItIs) {
    CtlRig rig({""});
    ASSERT_EQ(
        ::symlink(qPrintable(rig.devicePath(0)), qPrintable(rig.dir() + QStringLiteral("/myunit"))),
        0);
    // Without a table that knows the device, the name is served as the path it is.
    const QString noTable = rig.writeFile("none.txt", "");
    // The report repeats the name as typed and then gives the full path of the link, not the
    // device the link points to.
    for (const QString& name : {QStringLiteral("myunit"), QStringLiteral("./myunit")}) {
        const CtlRun run = rig.run({"-q", "--ports-file", noTable, "-p", name, "count"});
        EXPECT_EQ(run.status, 0) << run.out.toStdString();
        EXPECT_EQ(run.lines(),
                  QStringList{name + " " + rig.dir() +
                              "/myunit  count 0, distance +000.000m (1km range, assumed)"});
    }
}

TEST(PortNames, NamesThatCanBeNoPortAreRefusedAndTheRestSaidInWords) {
    CtlRig rig({""});
    const struct {
        QStringList arguments;
        int status;
        QString said;
    } cases[] = {
        {{"-p", "COM99999999999", "count"}, 2, "-p COM99999999999: COM numbers go from 1 to 20"},
        {{"-p", "COM0", "count"}, 2, "-p COM0: COM numbers go from 1 to 20"},
        {{"-p", "/dev/null", "count"}, 1, "/dev/null is not a serial port"},
    };
    // The two COM names fail on their number, before a device is looked for, hence 2. /dev/null
    // does exist, so it counts as a port that failed, hence 1.
    for (const auto& c : cases) {
        const CtlRun run = rig.run(c.arguments);
        EXPECT_EQ(run.status, c.status) << c.arguments.join(' ').toStdString();
        EXPECT_TRUE((run.err + run.out).contains(c.said)) << (run.err + run.out).toStdString();
    }
    EXPECT_TRUE(ctltest::ReceivedNothing(rig.sim(0)));
}

// A typo in the table must not send the frames to another device.
TEST(PortsFile, ALineThatNamesNoPortIsRefusedWithItsFileAndLine) {
    CtlRig rig({""});
    const struct {
        QByteArray line;
        const char* reason;
    } cases[] = {
        {"COM1:/dev/ttyUSB0", "no \"=\""},
        {"COM99999999999=/dev/ttyUSB0", "\"COM99999999999\" is not COM1 to COM20"},
        {"COM0=/dev/ttyUSB0", "\"COM0\" is not COM1 to COM20"},
        {"COM2=", "no device after"},
        {"COM1=/dev/ttyS9", "COM1 is named on an earlier line"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line.toStdString());
        // The comment and a valid COM1 line come first, so the bad line is the third, the number
        // expected in the message. COM1 itself would work: the run fails because one bad line
        // refuses the whole table.
        const QByteArray table =
            "# the rack\nCOM1=" + rig.devicePath(0).toUtf8() + "\n" + c.line + "\n";
        const QString given = rig.writeFile("rack.txt", table);
        const CtlRun run = rig.run({"--ports-file", given, "-p", "COM1", "count"});
        EXPECT_EQ(run.status, 2);
        EXPECT_TRUE(run.err.contains(given + ":3: \"" + c.line + "\": " + c.reason))
            << run.err.toStdString();

        // In the rig's folder, a table called ports.txt is read without --ports-file and is held
        // to the same rules.
        rig.writeFile("ports.txt", table);
        const CtlRun here = rig.run({"-p", "COM1", "count"});
        EXPECT_EQ(here.status, 2);
        EXPECT_TRUE(here.err.contains("ports.txt:3:")) << here.err.toStdString();
    }
    EXPECT_TRUE(ctltest::ReceivedNothing(rig.sim(0)));
    // Spaces around "=", a CRLF ending, a blank line and a comment are all accepted. The found
    // device that the table does not mention still gets a number: COM4 comes from the table and
    // /dev/ttyS0 becomes COM1, two devices in all.
    const ctl::TableLoad good = ctl::PortTableOf("t", "COM4 = /dev/ttyUSB0\r\n\n# x\n",
                                                 {{"/dev/ttyS0", QString(), QString()}});
    EXPECT_TRUE(good.error.isEmpty()) << good.error.toStdString();
    ASSERT_EQ(good.table.devices().size(), 2);
    EXPECT_EQ(good.table.device(4)->devicePath, "/dev/ttyUSB0");
    EXPECT_EQ(good.table.device(1)->devicePath, "/dev/ttyS0");
}

}  // namespace
