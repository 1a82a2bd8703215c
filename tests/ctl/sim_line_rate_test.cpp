#include <gtest/gtest.h>

#include <QFileInfo>
#include <QThread>

#include "ctl_rig.h"
#include "protocol/command.h"

namespace {

using ctltest::CtlRig;
using ctltest::CtlRun;

// The tn26-sim program on a link in the rig's folder, at the rate given, until the end of the
// test.
class SimProgram {
  public:
    SimProgram(const QString& link, const QStringList& options) : link_(link) {
        process_.start(QStringLiteral(TN26_SIM_PROGRAM), QStringList{"--link", link} + options);
        for (int i = 0; i < 100 && !QFileInfo(link).isSymLink(); ++i) {
            QThread::msleep(20);
        }
    }
    ~SimProgram() {
        process_.terminate();
        process_.waitForFinished();
    }
    bool ready() const { return QFileInfo(link_).isSymLink(); }

  private:
    QString link_;
    QProcess process_;
};

// The virtual unit hears frames only at its line's rate, as a real one: detect finds its rate,
// and a write at another rate gets no reply.
TEST(SimLineRate, DetectFindsTheRateAndAnotherRateGetsNoReply) {
    CtlRig rig({});
    const QString link = rig.dir() + "/unit19200";
    const SimProgram unit(link, {"--baud", "19200"});
    ASSERT_TRUE(unit.ready());

    const CtlRun detect = rig.run({"--json", "-p", link, "detect"});
    EXPECT_EQ(detect.status, 0) << detect.out.toStdString() << detect.err.toStdString();
    ASSERT_EQ(detect.jsonLines().size(), 1) << detect.out.toStdString();
    EXPECT_EQ(detect.jsonLines()[0]["baud"].toInt(), 19200) << detect.out.toStdString();

    const QString profile = rig.writeFile("p.json", R"({"text": "A"})");
    const CtlRun wrong = rig.run({"--json", "-q", "-p", link, "write", profile});
    EXPECT_EQ(wrong.status, 1);
    ASSERT_EQ(wrong.jsonLines().size(), 1) << wrong.out.toStdString();
    EXPECT_EQ(wrong.jsonLines()[0]["error"].toString(), "no_reply") << wrong.out.toStdString();

    const CtlRun right = rig.run({"-q", "--baud", "19200", "-p", link, "write", profile});
    EXPECT_EQ(right.status, 0) << right.out.toStdString() << right.err.toStdString();
}

// Without --baud the unit's line runs at 9600, the rate units are left at.
TEST(SimLineRate, IsNineThousandSixHundredByDefault) {
    CtlRig rig({});
    const QString link = rig.dir() + "/unit";
    const SimProgram unit(link, {});
    ASSERT_TRUE(unit.ready());
    EXPECT_EQ(rig.run({"-q", "-p", link, "count"}).status, 0);
    const CtlRun other = rig.run({"--json", "-q", "--baud", "4800", "-p", link, "count"});
    ASSERT_EQ(other.jsonLines().size(), 1) << other.out.toStdString();
    EXPECT_EQ(other.jsonLines()[0]["error"].toString(), "no_reply");
}

// A port's own rate, and rates found before the command: each unit is served at its own, the
// rate found is said, and a unit that answers at no rate fails alone without the command.
TEST(SimLineRate, EachUnitAtItsOwnRateGivenOrFound) {
    CtlRig rig({"", "", "silent"}, {9600, 19200, 9600});
    const CtlRun given = rig.run({"--json", "count", "-p", "COM1,COM2@19200"});
    EXPECT_EQ(given.status, 0) << given.out.toStdString() << given.err.toStdString();
    const CtlRun wrong = rig.run({"count", "-p", "COM2@14400"});
    EXPECT_EQ(wrong.status, 2);
    EXPECT_TRUE(wrong.err.contains("-p COM2@14400: 14400 baud is not allowed"))
        << wrong.err.toStdString();

    const CtlRun found = rig.run({"--json", "clear", "--baud", "auto", "-p", "COM1,COM2,COM3"});
    EXPECT_EQ(found.status, 1) << found.out.toStdString() << found.err.toStdString();
    const QList<QJsonObject> units = found.jsonLines();
    ASSERT_EQ(units.size(), 3) << found.out.toStdString();
    EXPECT_TRUE(units[0]["ok"].toBool());
    EXPECT_EQ(units[0]["baud"].toInt(), 9600);
    EXPECT_TRUE(units[1]["ok"].toBool());
    EXPECT_EQ(units[1]["baud"].toInt(), 19200);
    EXPECT_EQ(units[2]["error"].toString(), "no_unit") << found.out.toStdString();
    EXPECT_TRUE(found.err.contains("tn26ctl: COM2: unit found at 19200 baud"))
        << found.err.toStdString();
    EXPECT_EQ(rig.sim(1).state().count, 0);
    // The silent unit was only asked for its settings: never cleared.
    const protocol::Frame readBack = protocol::FixedFrame(protocol::Command::ReadSettings);
    const protocol::Bytes readBackBytes(readBack.begin(), readBack.end());
    ASSERT_FALSE(rig.sim(2).received().empty());
    for (const sim::Received& received : rig.sim(2).received()) {
        EXPECT_EQ(received.bytes, readBackBytes)
            << "the unit without reply was sent more than the read-back";
    }
}

}  // namespace
