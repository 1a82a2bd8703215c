/*
 * Checks that a profile survives the way through tn26ctl and a unit: what read prints goes to
 * check, verify and write, and a second read must match the first. ExpectRoundTrip runs that cycle
 * on COM1 for whatever state the unit is in, and the tests prepare the state by writing profiles,
 * by setting the simulator directly or by giving the line a fault. The other tests cover what
 * surrounds the cycle: standard input as a profile, several profiles in one check, the output
 * folder of read, and a silent standard error.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcessEnvironment>

#include "ctl_rig.h"
#include "protocol/settings_model.h"

namespace {

using ctltest::CtlRig;
using ctltest::CtlRun;

// Runs tn26ctl with `input` on its standard input.
CtlRun RunWithInput(const CtlRig& rig, const QStringList& arguments, const QByteArray& input) {
    const auto process = rig.start(arguments);
    process->write(input);
    // Closing the channel gives the program its end of input once the data is written. Left open,
    // a program that reads to the end would wait for more.
    process->closeWriteChannel();
    return ctltest::Finish(*process);
}

// Takes the settings out of the JSON report, where they sit under "settings" in the unit's object.
// Any number of units other than one gives an empty object, so the caller's comparison fails
// instead of indexing into an empty list.
QJsonObject ReadSettings(const CtlRig& rig) {
    const CtlRun read = rig.run({"--json", "-q", "-p", "COM1", "read"});
    EXPECT_EQ(read.status, 0) << read.out.toStdString() << read.err.toStdString();
    const QList<QJsonObject> units = read.jsonLines();
    return units.size() == 1 ? units[0]["settings"].toObject() : QJsonObject();
}

// Whatever state a unit is in, what `read` printed is taken by check, write and verify, and
// writing it back with a text leaves the unit reading the same.
void ExpectRoundTrip(const CtlRig& rig, const std::string& state) {
    SCOPED_TRACE(state);
    const CtlRun read = rig.run({"-q", "-p", "COM1", "read"});
    // A failed ASSERT leaves this helper but not the test that called it, so the caller goes on
    // with its next state.
    ASSERT_EQ(read.status, 0) << read.err.toStdString();
    const QString file = rig.writeFile("read.json", read.out.toUtf8());
    const QJsonObject before = QJsonDocument::fromJson(read.out.toUtf8()).object();
    ASSERT_FALSE(before.isEmpty()) << read.out.toStdString();

    const CtlRun check = rig.run({"check", file});
    // Status 1 is allowed because a unit's state may deserve a warning: one profile below puts
    // time and value both at row 12, column 24. Status 2 would mean that check does not accept
    // what read printed.
    EXPECT_NE(check.status, 2) << check.err.toStdString();
    // Verify comes before the write, while the unit is still in the state that was read.
    const CtlRun verify = rig.run({"-q", "-p", "COM1", "verify", file});
    EXPECT_EQ(verify.status, 0) << verify.out.toStdString() << verify.err.toStdString();
    // A write needs the text, which a unit cannot report.
    QJsonObject withText = before;
    withText.insert("text", "T");
    const CtlRun write = rig.run({"-q", "-p", "COM1", "write",
                                  rig.writeFile("write.json", QJsonDocument(withText).toJson())});
    ASSERT_EQ(write.status, 0) << write.out.toStdString() << write.err.toStdString();
    // The first reading came from the plain output and this one comes from --json, so equality
    // also shows that both forms carry the same settings. The text "T" cannot upset it, as a unit
    // does not report its text.
    EXPECT_EQ(ReadSettings(rig), before);
}

TEST(RoundTrip, ReadWriteReadGivesTheSameProfileInEveryStateAUnitCanBeIn) {
    CtlRig rig({""});
    ExpectRoundTrip(rig, "fresh unit");

    // The first profile gives nothing but an empty text, the second goes to the high end of the
    // numbers and the third to the low end. The alarm of 9999999 mm is 9999.999 m, one millimetre
    // short of the 10km range chosen with it.
    const QByteArray profiles[] = {
        R"({"text": ""})",
        R"({"time_row": 12, "time_column": 24, "value_row": 12, "value_column": 24,
            "horizontal_shift": 63, "vertical_shift": 63, "line_spacing": 15,
            "character_width": "narrowest", "counting": "forward", "time_mode": "hour-second",
            "pulses_per_revolution": 8000, "circumference_mm": 8000, "alarm_mm": 9999999,
            "time_shown": false, "text_shown": false, "range": "10km", "text": "x"})",
        R"({"time_row": 1, "time_column": 1, "value_row": 1, "value_column": 1,
            "horizontal_shift": 0, "vertical_shift": 0, "line_spacing": 0,
            "pulses_per_revolution": 1, "circumference_mm": 1, "alarm_mm": 1, "text": "y"})",
    };
    // The unit is not reset in between, so each profile is written over what the previous cycle
    // left, including its text "T".
    for (const QByteArray& profile : profiles) {
        const CtlRun written =
            rig.run({"-q", "-p", "COM1", "write", rig.writeFile("p.json", profile)});
        ASSERT_EQ(written.status, 0) << written.err.toStdString();
        ExpectRoundTrip(rig, "after writing " + profile.toStdString());
    }
}

// A unit that answers slowly or byte by byte still answers: the same holds over its line.
// One fault a test: each runs in a process of its own, whose units' threads start before
// tn26ctl is first started (ThreadSanitizer refuses threads started after a fork).
class RoundTripOverFault : public ::testing::TestWithParam<const char*> {};

TEST_P(RoundTripOverFault, HoldsForAUnitThatStillAnswers) {
    CtlRig rig({GetParam()});
    protocol::SettingsValues values = protocol::DefaultSettingsModel().values;
    values.timeRow = 7;
    values.alarm = 0;
    // The settings go straight into the simulator, so the read in the round trip is the first
    // command to meet the fault. It also starts the cycle from an alarm of 0, while the profiles
    // written above go no lower than 1.
    rig.sim(0).setSettings(values);
    ExpectRoundTrip(rig, GetParam());
}

// GoogleTest does not take a colon in a test name, so the parameters cannot name their tests
// themselves. The names go by index: a third fault would also be called "drip" and clash, so it
// needs a name of its own here.
INSTANTIATE_TEST_SUITE_P(SlowOrDripping, RoundTripOverFault,
                         ::testing::Values("delay:120", "drip:5"),
                         [](const auto& info) { return info.index == 0 ? "delay" : "drip"; });

// Nothing is written first: the row in both profiles is the one a fresh unit already has, so
// verify matches.
TEST(Verify, SaysTheTextWasNotComparedInWordsAndInJson) {
    CtlRig rig({""});
    const QString profile = rig.writeFile("p.json", R"({"text": "A", "time_row": 1})");
    const QString bare = rig.writeFile("bare.json", R"({"time_row": 1})");

    const CtlRun words = rig.run({"-p", "COM1", "verify", profile});
    EXPECT_EQ(words.status, 0) << words.out.toStdString();
    EXPECT_TRUE(words.out.contains("  matches; not compared: text (a unit cannot report them)"))
        << words.out.toStdString();

    // This profile has no text at all, yet the report still lists text as not compared.
    const CtlRun json = rig.run({"--json", "-p", "COM1", "verify", bare});
    const QList<QJsonObject> units = json.jsonLines();
    ASSERT_EQ(units.size(), 1) << json.out.toStdString();
    EXPECT_TRUE(units[0]["ok"].toBool());
    EXPECT_EQ(units[0]["not_compared"].toArray(), QJsonArray{"text"});
}

// "-" is standard input wherever a profile is read.
TEST(StandardInput, StandsForTheProfileInEveryCommandThatReadsOne) {
    CtlRig rig({""});
    const QByteArray profile = R"({"text": "AB", "time_row": 9})";

    const CtlRun write = RunWithInput(rig, {"-q", "-p", "COM1", "write", "-"}, profile);
    EXPECT_EQ(write.status, 0) << write.err.toStdString();
    // Looks into the simulator instead of running read, which could not show the text.
    EXPECT_EQ(rig.sim(0).state().settings.timeRow, 9);
    EXPECT_EQ(rig.sim(0).state().text, u"AB");

    // Relies on the write above: the unit now has the time on row 9, as the piped profile says.
    const CtlRun verify = RunWithInput(rig, {"-p", "COM1", "verify", "-"}, profile);
    EXPECT_EQ(verify.status, 0) << verify.out.toStdString() << verify.err.toStdString();

    const CtlRun check = RunWithInput(rig, {"check", "-"}, profile);
    EXPECT_EQ(check.status, 0) << check.err.toStdString();
    EXPECT_EQ(check.lines(), QStringList{"standard input: no warnings"});

    const QString picture = rig.dir() + "/in.png";
    const CtlRun preview = RunWithInput(rig, {"preview", "-", "-o", picture}, profile);
    EXPECT_EQ(preview.status, 0) << preview.err.toStdString();
    EXPECT_TRUE(QFile::exists(picture));

    // Row 40 is out of range, and the message puts "standard input" where it would otherwise name
    // the file.
    const CtlRun bad = RunWithInput(rig, {"-p", "COM1", "write", "-"}, "{\"time_row\": 40}");
    EXPECT_EQ(bad.status, 2);
    EXPECT_TRUE(bad.err.contains("standard input: key \"time_row\"")) << bad.err.toStdString();
}

// The exit status is the highest among the profiles: 0 without warnings, 1 with a warning such as
// time and value both starting at row 2, column 1, and 2 for a profile that cannot be parsed. So
// good and overlap give 1, and adding the broken one gives 2.
TEST(Check, TakesSeveralProfilesAndTheWorstDecides) {
    CtlRig rig({});
    const QString good = rig.writeFile("good.json", R"({"text": "A"})");
    const QString overlap =
        rig.writeFile("overlap.json", R"({"time_row": 2, "value_row": 2, "time_column": 1,
                                           "value_column": 1, "text": "A"})");
    const QString broken = rig.writeFile("broken.json", R"({"time_row": })");

    const CtlRun two = rig.run({"check", good, overlap});
    EXPECT_EQ(two.status, 1);
    EXPECT_TRUE(two.lines().contains(good + ": no warnings")) << two.out.toStdString();
    EXPECT_TRUE(two.out.contains(overlap + ": overlap: ")) << two.out.toStdString();

    // The broken profile stands in the middle, so the third object proves that check goes on after
    // it and reports in the order given.
    const CtlRun three = rig.run({"--json", "check", good, broken, overlap});
    EXPECT_EQ(three.status, 2);
    const QList<QJsonObject> objects = three.jsonLines();
    ASSERT_EQ(objects.size(), 3) << three.out.toStdString();
    EXPECT_TRUE(objects[0]["ok"].toBool());
    EXPECT_EQ(objects[1]["error"].toString(), "bad_profile");
    EXPECT_EQ(objects[1]["profile"].toString(), broken);
    EXPECT_FALSE(objects[2]["ok"].toBool());
    EXPECT_EQ(objects[2]["profile"].toString(), overlap);
}

TEST(Read, OutputDirIsCreatedAndAFileInItsPlaceIsRefused) {
    CtlRig rig({"", ""});
    // Two levels deep, so the parent folder has to be created too. Each unit then gets a file
    // named after its port.
    const QString copies = rig.dir() + "/site/units";
    const CtlRun read = rig.run({"-q", "-p", "COM1,COM2", "read", "--output-dir", copies});
    EXPECT_EQ(read.status, 0) << read.err.toStdString();
    EXPECT_TRUE(QFile::exists(copies + "/COM1.json"));
    EXPECT_TRUE(QFile::exists(copies + "/COM2.json"));

    const QString file = rig.writeFile("not-a-folder", "x");
    const CtlRun refused = rig.run({"-p", "COM1", "read", "--output-dir", file});
    EXPECT_EQ(refused.status, 2);
    EXPECT_TRUE(refused.err.contains(file + " is not a directory")) << refused.err.toStdString();
}

// Qt has nothing to say on standard error in a normal run, even without a session's runtime
// folder (cron, ssh without a login session).
TEST(StandardError, HoldsNoQtWarningWithoutARuntimeFolder) {
    CtlRig rig({""});
    const QString profile = rig.writeFile("p.json", R"({"text": "A"})");
    const QString picture = rig.dir() + "/p.png";
    const std::vector<QStringList> runs{
        {"-q", "preview", profile, "-o", picture},
        {"-q", "-p", "COM1", "count"},
        {"-q", "check", profile},
    };
    for (const QStringList& arguments : runs) {
        // Starts from the test's own environment, so that PATH and the rest stay, and removes two
        // variables. Without QT_QPA_PLATFORM a platform set for the test run does not reach the
        // program, which must start without that help.
        const auto process = rig.start(arguments, {}, [](QProcess& p) {
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            environment.remove(QStringLiteral("XDG_RUNTIME_DIR"));
            environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
            p.setProcessEnvironment(environment);
        });
        const CtlRun run = ctltest::Finish(*process);
        EXPECT_EQ(run.status, 0) << arguments.join(' ').toStdString();
        // With -q the program keeps its own progress quiet, so standard error must be empty to the
        // last byte; any warning from Qt fails the comparison and is printed.
        EXPECT_EQ(run.err, QString()) << arguments.join(' ').toStdString();
    }
}

}  // namespace
