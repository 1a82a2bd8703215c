/*
 * Checks the count command of tn26ctl against virtual units: the distance worked out from count
 * and settings, the refusal of a bad watch period, and repeated reading until SIGINT. The tests
 * set counts and settings on the simulated unit directly and compare them with what the program
 * prints, as text or as one JSON object a line. The watch test has to act while the program runs,
 * so it gathers the output itself and leaves only the ending to Finish.
 */
#include <gtest/gtest.h>
#include <signal.h>

#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>

#include "ctl_rig.h"
#include "link/serial_link.h"
#include "protocol/settings_model.h"

namespace {

using ctltest::CtlRig;
using ctltest::CtlRun;

// The distance is the overlay's: count x circumference / pulses, the circumference in cm in the
// 10 km range, which the unit does not report: the profile's, else the 1 km range, said which.
TEST(Count, GivesTheDistanceTheOverlayShowsInTheRangeItSaysItTook) {
    CtlRig rig({""});
    protocol::SettingsValues values = protocol::DefaultSettingsModel().values;
    values.pulses = 2000;
    values.circumference = 1500;
    rig.sim(0).setSettings(values);
    // Chosen so that the sign and the dropped digits show: 3240.75 mm must appear as 003.240, cut
    // and not rounded to 003.241, and 32407.5 mm as 0032.407.
    rig.sim(0).setCount(-4321);
    const QString tenKm = rig.writeFile("site.json", R"({"range": "10km"})");

    const struct {
        QStringList options;
        const char* line;
        double metres;
        const char* range;
        QString from;
    } cases[] = {
        // 4321 x 1500 / 2000 = 3240.75 mm
        {{}, "count -4321, distance -003.240m (1km range, assumed)", -3.24, "1km", "assumed"},
        // 4321 x 15000 / 2000 = 32407.5 mm
        {{"--profile", tenKm},
         "count -4321, distance -0032.407m (10km range, %1)",
         -32.407,
         "10km",
         tenKm},
    };
    for (const auto& c : cases) {
        const CtlRun words = rig.run(QStringList{"-q", "-p", "COM1", "count"} + c.options);
        EXPECT_EQ(words.status, 0) << words.err.toStdString();
        // Only the second row's line holds a %1 for the profile's path; for the first, arg() finds
        // no place marker and returns the text unchanged.
        EXPECT_EQ(words.lines(),
                  QStringList{"COM1 " + rig.devicePath(0) + "  " + QString(c.line).arg(c.from)});
        const CtlRun json = rig.run(QStringList{"--json", "-p", "COM1", "count"} + c.options);
        ASSERT_EQ(json.jsonLines().size(), 1) << json.out.toStdString();
        const QJsonObject unit = json.jsonLines()[0];
        EXPECT_EQ(unit["pulses"].toInteger(), -4321);
        // The JSON number is cut to the millimetre like the text: -3.24, not -3.24075.
        EXPECT_DOUBLE_EQ(unit["distance_m"].toDouble(), c.metres);
        EXPECT_EQ(unit["range"].toString(), c.range);
        EXPECT_EQ(unit["range_from"].toString(), c.from);
    }
}

TEST(Count, AWatchPeriodNeedsWatchAndASensibleLength) {
    CtlRig rig({""});
    for (const QStringList& arguments : {QStringList{"-p", "COM1", "count", "2"},
                                         QStringList{"-p", "COM1", "count", "--watch", "0"},
                                         QStringList{"-p", "COM1", "count", "--watch", "soon"}}) {
        const CtlRun run = rig.run(arguments);
        EXPECT_EQ(run.status, 2) << arguments.join(' ').toStdString();
        EXPECT_FALSE(run.err.isEmpty());
    }
    EXPECT_TRUE(ctltest::ReceivedNothing(rig.sim(0)));
}

// --watch reads every unit again and again, one stamped object per unit and reading, until a
// signal: then 130 and the ports free.
TEST(Count, WatchReadsUntilInterruptedWithTimeStampsAndLeavesThePortsFree) {
    CtlRig rig({"", ""});
    const auto process = rig.start({"--json", "-p", "COM1,COM2", "count", "--watch", "0.2"});
    QList<QJsonObject> objects;
    // A read can end in the middle of a line, so the bytes after the last newline wait here until
    // the rest arrives.
    QByteArray pending;
    const qint64 giveUp = QDateTime::currentMSecsSinceEpoch() + 20000;
    // Six objects are three rounds of two units. The deadline keeps a silent program from hanging
    // the test, and one read may bring more than six.
    while (objects.size() < 6 && QDateTime::currentMSecsSinceEpoch() < giveUp) {
        process->waitForReadyRead(500);
        pending += process->readAllStandardOutput();
        while (pending.contains('\n')) {
            const qsizetype end = pending.indexOf('\n');
            objects << QJsonDocument::fromJson(pending.left(end)).object();
            pending.remove(0, end + 1);
        }
        // Moves the count of COM1 while the program is watching, so that its later readings differ
        // from its first; objects 0 and 4, compared below, both come from that unit.
        rig.sim(0).setCount(static_cast<std::int64_t>(objects.size()));
    }
    ASSERT_EQ(::kill(static_cast<pid_t>(process->processId()), SIGINT), 0);
    const CtlRun run = ctltest::Finish(*process);
    EXPECT_EQ(run.exit, QProcess::NormalExit);
    // 130 is 128 + 2, the number of SIGINT. Together with NormalExit it shows that the program
    // handled the signal and exited by itself, since QProcess reports a process killed by a signal
    // as CrashExit.
    EXPECT_EQ(run.status, 130) << run.err.toStdString();

    ASSERT_GE(objects.size(), 6);
    QDateTime previous;
    for (qsizetype i = 0; i < objects.size(); ++i) {
        EXPECT_TRUE(objects[i]["ok"].toBool());
        EXPECT_EQ(objects[i]["port"].toString(), i % 2 == 0 ? "COM1" : "COM2");
        const QDateTime time =
            QDateTime::fromString(objects[i]["time"].toString(), Qt::ISODateWithMs);
        ASSERT_TRUE(time.isValid()) << objects[i]["time"].toString().toStdString();
        // The period holds between two readings of the same unit, so only the even entries, those
        // of COM1, are compared; COM2 is read in the same round.
        if (i % 2 == 0 && previous.isValid()) {
            EXPECT_GE(previous.msecsTo(time), 200) << "a reading every 0.2 s, not more often";
        }
        if (i % 2 == 0) {
            previous = time;
        }
    }
    EXPECT_NE(objects[0]["pulses"], objects[4]["pulses"]) << "the count moved between readings";
    // Must come after Finish, when the process has ended: opening each device again shows that no
    // hold on it was left behind.
    for (int i = 0; i < 2; ++i) {
        seriallink::SerialLink other;
        EXPECT_EQ(other.OpenPort(seriallink::LineSettings{rig.devicePath(i), 9600}), 0)
            << "the port is still held";
    }
}

}  // namespace
