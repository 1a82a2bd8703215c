#include <gtest/gtest.h>

#include <QFileInfo>
#include <QThread>

#include "ctl_bench.h"

namespace {

using ctltest::CtlBench;
using ctltest::CtlRun;

// The tn26-sim program on a link in the bench's folder, at the rate given, until the end of the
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
    CtlBench bench({});
    const QString link = bench.dir() + "/unit19200";
    const SimProgram unit(link, {"--baud", "19200"});
    ASSERT_TRUE(unit.ready());

    const CtlRun detect = bench.run({"--json", "-p", link, "detect"});
    EXPECT_EQ(detect.status, 0) << detect.out.toStdString() << detect.err.toStdString();
    ASSERT_EQ(detect.jsonLines().size(), 1) << detect.out.toStdString();
    EXPECT_EQ(detect.jsonLines()[0]["baud"].toInt(), 19200) << detect.out.toStdString();

    const QString profile = bench.writeFile("p.json", R"({"text": "A"})");
    const CtlRun wrong = bench.run({"--json", "-q", "-p", link, "write", profile});
    EXPECT_EQ(wrong.status, 1);
    ASSERT_EQ(wrong.jsonLines().size(), 1) << wrong.out.toStdString();
    EXPECT_EQ(wrong.jsonLines()[0]["error"].toString(), "no_reply") << wrong.out.toStdString();

    const CtlRun right = bench.run({"-q", "--baud", "19200", "-p", link, "write", profile});
    EXPECT_EQ(right.status, 0) << right.out.toStdString() << right.err.toStdString();
}

// Without --baud the unit's line runs at 9600, the rate units are left at.
TEST(SimLineRate, IsNineThousandSixHundredByDefault) {
    CtlBench bench({});
    const QString link = bench.dir() + "/unit";
    const SimProgram unit(link, {});
    ASSERT_TRUE(unit.ready());
    EXPECT_EQ(bench.run({"-q", "-p", link, "count"}).status, 0);
    const CtlRun other = bench.run({"--json", "-q", "--baud", "4800", "-p", link, "count"});
    ASSERT_EQ(other.jsonLines().size(), 1) << other.out.toStdString();
    EXPECT_EQ(other.jsonLines()[0]["error"].toString(), "no_reply");
}

}  // namespace
