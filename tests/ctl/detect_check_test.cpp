/*
 * Holds the detect and check commands of tn26ctl to their exit statuses, JSON fields and printed
 * lines, and ctl::CheckProfile to the warnings it gives. The detect tests run the program against
 * virtual units with set rates and faults. The CheckProfile cases need no rig: each changes one
 * shown model and compares the kinds of warning in order. The check tests join the two sides,
 * building the expected standard error of write and preview from the warnings that check reports
 * as JSON.
 */
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>

#include "ctl/profile_check.h"
#include "ctl_rig.h"
#include "protocol/settings_model.h"

namespace {

using ctl::ProfileWarning;
using ctltest::CtlRig;
using ctltest::CtlRun;

TEST(Detect, FindsEachUnitAtItsRateOnEveryPortAtOnce) {
    // A unit at 9600, one at 19200, one at 300 (the last rate tried) and a port with no unit.
    CtlRig rig({"", "", "", "silent"}, {9600, 19200, 300, 9600});

    const CtlRun json = rig.run({"--json", "-p", "COM1,COM2,COM3,COM4", "detect"});

    // One named port without a unit makes the status 1 although the other three were found; with a
    // unit on each named port, as in the last run below, it is 0.
    EXPECT_EQ(json.status, 1) << json.err.toStdString();
    const QList<QJsonObject> ports = json.jsonLines();
    ASSERT_EQ(ports.size(), 4) << json.out.toStdString();
    const int expected[] = {9600, 19200, 300};
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(ports[i]["ok"].toBool()) << i;
        EXPECT_EQ(ports[i]["baud"].toInt(), expected[i]) << i;
        EXPECT_EQ(ports[i]["device"].toString(), rig.devicePath(i));
    }
    EXPECT_EQ(ports[3]["port"].toString(), "COM4");
    EXPECT_FALSE(ports[3]["ok"].toBool());
    EXPECT_TRUE(ports[3]["baud"].isUndefined() || ports[3]["baud"].isNull());
    // 9600 is tried first: the unit there heard only the one read-back.
    EXPECT_EQ(rig.sim(0).received().size(), 1u);

    const CtlRun text = rig.run({"-p", "COM2,COM4", "detect"});
    EXPECT_EQ(text.lines(), (QStringList{"COM2 " + rig.devicePath(1) + "  unit at 19200 baud",
                                         "COM4 " + rig.devicePath(3) + "  no unit"}));
    EXPECT_EQ(rig.run({"-p", "COM1,COM2", "detect"}).status, 0);
}

TEST(Detect, WithoutPortsTriesEveryListedPortAndSucceedsWhenOneHasAUnit) {
    CtlRig rig({"silent", ""}, {0, 2400});
    const CtlRun run = rig.run({"--json", "detect"});
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    // Ports without a unit are left out, so the result does not depend on how many of them the
    // port list holds.
    QStringList found;
    for (const QJsonObject& port : run.jsonLines()) {
        if (port["ok"].toBool()) {
            found << port["port"].toString() + "@" + QString::number(port["baud"].toInt());
        }
    }
    EXPECT_EQ(found, QStringList{"COM2@2400"});
}

TEST(Detect, ABadCrcIsNoUnitAndAMissingPortSaysWhy) {
    CtlRig rig({"corrupt-crc"});
    const CtlRun run = rig.run({"--json", "-p", "COM1," + rig.devicePath(0) + "-gone", "detect"});
    EXPECT_EQ(run.status, 1);
    const QList<QJsonObject> ports = run.jsonLines();
    ASSERT_EQ(ports.size(), 2) << run.out.toStdString();
    EXPECT_FALSE(ports[0]["ok"].toBool());
    EXPECT_EQ(rig.sim(0).received().size(), 11u);  // every rate tried
    // The code is no_unit, not the bad_crc that read gives for the same fault: detect counts a
    // broken reply as no unit at that rate and goes on to the next.
    EXPECT_EQ(ports[0]["error"].toString(), "no_unit");
    EXPECT_EQ(ports[1]["error"].toString(), "no_port");
    EXPECT_EQ(ports[1]["message"].toString(),
              "no such port: " + rig.devicePath(0) + "-gone does not exist");
}

// Text and time are switched on because CheckProfile passes over hidden ones; with them off, a
// case meant to warn about either would get no warning.
protocol::SettingsModel Shown(const std::u16string& text) {
    protocol::SettingsModel model = protocol::DefaultSettingsModel();
    model.text = text;
    model.values.textDisplay = 1;
    model.values.timeDisplay = 1;
    return model;
}

struct CheckCase {
    const char* name;
    void (*change)(protocol::SettingsModel&);
    std::vector<ProfileWarning::Kind> kinds;  // the warnings, in order
};

using Kind = ProfileWarning::Kind;

// The display has 12 rows and 24 columns. A part of n cells from column c ends at c + n - 1: a 1
// km value of 9 cells from column 16 ends at 24 and fits, while the 10 km value of 10 cells would
// end at 25 and is clipped. Two characters that cannot be shown still give a single Replaced.
const CheckCase kCheckCases[] = {
    {"defaults fit", [](protocol::SettingsModel&) {}, {}},
    {"value on the time's row",
     [](protocol::SettingsModel& m) {
         // Ten columns to the right is still inside the time, which in the default mode is longer
         // than ten cells.
         m.values.valueRow = m.values.timeRow;
         m.values.valueColumn = m.values.timeColumn + 10;
     },
     {Kind::Overlap}},
    {"value ends at column 24 in the 1 km range",
     [](protocol::SettingsModel& m) { m.values.valueColumn = 16; },
     {}},
    {"value one cell longer in the 10 km range",
     [](protocol::SettingsModel& m) {
         m.values.valueColumn = 16;
         m.values.range = 1;
     },
     {Kind::Clipped}},
    {"time hour-second fits where year-second does not",
     [](protocol::SettingsModel& m) {
         m.values.timeColumn = 17;
         m.values.timeMode = 2;
     },
     {}},
    {"time month-second from column 12",
     [](protocol::SettingsModel& m) {
         // Columns 12 to 24 leave 13 cells, too few for the month-second form.
         m.values.timeColumn = 12;
         m.values.timeMode = 1;
     },
     {Kind::Clipped}},
    {"a hidden time overlaps nothing",
     [](protocol::SettingsModel& m) {
         m.values.timeDisplay = 0;
         m.values.timeRow = m.values.valueRow;
         m.values.timeColumn = m.values.valueColumn;
     },
     {}},
    {"the text's second line lands on the value",
     [](protocol::SettingsModel& m) {
         // The line ab is on row 4 and cd on row 5, the value's row. There cd covers the cells 7
         // and 8 past the value's start, the last two of its nine.
         m.text = u"ab\r\ncd";
         m.values.valueRow = 5;
         m.textRow = 4;
         m.textColumn = m.values.valueColumn + 7;
     },
     {Kind::Overlap}},
    {"text lines past row 12",
     [](protocol::SettingsModel& m) {
         // The lines fall on rows 11, 12 and 13, and the third is lost. Time and value move to
         // rows 1 and 2, away from the text, so that no Overlap joins the Clipped.
         m.text = u"a\r\nb\r\nc";
         m.textRow = 11;
         m.textColumn = 1;
         m.values.timeRow = 1;
         m.values.valueRow = 2;
     },
     {Kind::Clipped}},
    {"characters the unit cannot show",
     [](protocol::SettingsModel& m) { m.text = u"A😀B😀"; },
     {Kind::Replaced}},
    {"a hidden text is not checked",
     [](protocol::SettingsModel& m) {
         // Were it shown, this text would earn both a Replaced and a Clipped.
         m.text = u"😀\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\nx";
         m.values.textDisplay = 0;
     },
     {}},
};

class ProfileCheck : public ::testing::TestWithParam<CheckCase> {};

TEST_P(ProfileCheck, WarnsOfWhatTheUnitWouldShowBadly) {
    protocol::SettingsModel model = Shown(u"站");
    GetParam().change(model);
    std::vector<Kind> kinds;
    QStringList messages;
    for (const ProfileWarning& warning : ctl::CheckProfile(model)) {
        kinds.push_back(warning.kind);
        messages << warning.message;
    }
    EXPECT_EQ(kinds, GetParam().kinds) << messages.join("\n").toStdString();
}

INSTANTIATE_TEST_SUITE_P(Rules, ProfileCheck, ::testing::ValuesIn(kCheckCases),
                         [](const auto& info) {
                             // GoogleTest takes only letters, digits and underscores in these
                             // names, and they must be unique: keep the case names distinct even
                             // after other characters have become underscores.
                             std::string name = info.param.name;
                             for (char& c : name) {
                                 c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             }
                             return name;
                         });

// The program's own lines on standard error (Qt may add notes of its own).
QStringList OwnLines(const QString& err) {
    return err.split('\n', Qt::SkipEmptyParts).filter(QRegularExpression("^tn26ctl: "));
}

TEST(Check, ExitStatusJsonAndTheSameWarningsFromWriteAndPreview) {
    CtlRig rig({""});
    const QString good = rig.writeFile("good.json", R"({"text": "站"})");
    // A and B take columns 23 and 24, so the emoji falls past the edge: it is reported as clipped
    // and also as replaced.
    const QString bad = rig.writeFile(
        "bad.json", R"({"text": "AB😀", "text_row": 12, "text_column": 23, "text_shown": true,
                      "range": "1km"})");
    // Row 13 is off the display, so the profile is refused with status 2, where warnings give 1.
    const QString broken = rig.writeFile("broken.json", R"({"value_row": 13})");

    const CtlRun fine = rig.run({"check", good});
    EXPECT_EQ(fine.status, 0) << fine.out.toStdString();
    EXPECT_EQ(rig.run({"check", broken}).status, 2);

    const CtlRun json = rig.run({"--json", "check", bad});
    EXPECT_EQ(json.status, 1);
    ASSERT_EQ(json.jsonLines().size(), 1) << json.out.toStdString();
    const QJsonObject report = json.jsonLines()[0];
    EXPECT_EQ(report["profile"].toString(), bad);
    EXPECT_FALSE(report["ok"].toBool());
    QStringList kinds;
    QStringList lines;
    for (const QJsonValue& warning : report["warnings"].toArray()) {
        kinds << warning["kind"].toString();
        lines << "tn26ctl: warning: " + warning["kind"].toString() + ": " +
                     warning["message"].toString();
    }
    EXPECT_EQ(kinds, (QStringList{"clipped", "replaced"}));

    // The -q does not silence the warnings, and they do not stop the write: its status is 0 where
    // check gives 1 for the same profile.
    const CtlRun write = rig.run({"-q", "-p", "COM1", "write", bad});
    EXPECT_EQ(write.status, 0);
    EXPECT_EQ(OwnLines(write.err), lines);
    const CtlRun preview = rig.run({"preview", bad, "-o", rig.writeFile("p.png", "")});
    EXPECT_EQ(preview.status, 0);
    EXPECT_EQ(OwnLines(preview.err), lines);
}

// A 10 km profile's circumference is taken in centimetres: said, without turning it into a fault.
TEST(Check, NotesTheCentimetresOfATenKilometreProfile) {
    CtlRig rig({""});
    const QString tenKm =
        rig.writeFile("ten.json", R"({"range": "10km", "circumference_mm": 250})");
    // The same number in the other range shows that the note depends on the range, not on the
    // circumference alone.
    const QString oneKm = rig.writeFile("one.json", R"({"range": "1km", "circumference_mm": 250})");

    const CtlRun text = rig.run({"check", tenKm});
    EXPECT_EQ(text.status, 0) << text.out.toStdString();
    EXPECT_TRUE(
        text.out.contains("note: in the 10 km range the unit takes circumference_mm in "
                          "centimetres: 250 is 250 cm"))
        << text.out.toStdString();

    const CtlRun json = rig.run({"--json", "check", tenKm});
    EXPECT_EQ(json.status, 0);
    ASSERT_EQ(json.jsonLines().size(), 1) << json.out.toStdString();
    EXPECT_TRUE(json.jsonLines()[0]["ok"].toBool());
    EXPECT_EQ(json.jsonLines()[0]["notes"].toArray().size(), 1);

    const CtlRun plain = rig.run({"--json", "check", oneKm});
    ASSERT_EQ(plain.jsonLines().size(), 1);
    EXPECT_TRUE(plain.jsonLines()[0]["notes"].toArray().isEmpty());
}

}  // namespace
