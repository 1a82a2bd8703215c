/*
 * Takes profiles through write, read, verify and preview, and checks the exit status, what is
 * printed, and the state or frames that the virtual units end up with. A unit does not report its
 * text, the text's place or the range, and that gap shapes the tests: expected reads leave those
 * keys out, and a profile without text is refused for writing. FullProfile and FullProfileValues
 * hold the same settings as JSON and as the unit's values, so a change to one needs the same
 * change in the other.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>

#include "ctl_rig.h"
#include "protocol/settings_model.h"
#include "support/first_run_bytes.h"

namespace {

using ctltest::CtlRig;
using ctltest::CtlRun;

// 29 + 29 + 29 + 27 characters and three line breaks that count two each: exactly the limit.
QString TextAtTheLimit() {
    // The letters make 114 and the breaks 3 x 2 = 6, so the text counts 120. A Chinese character
    // counts one like a Latin one, and a break counts two because it reaches the unit as CR LF.
    return QString(29, QChar(u'A')) + u'\n' + QString(29, QChar(u'中')) + u'\n' +
           QString(29, QChar(u'b')) + u'\n' + QString(27, QChar(u'7'));
}

// Every key away from the window's defaults, so that a key landing in the wrong field shows.
QJsonObject FullProfile() {
    // The words stand for codes that FullProfileValues spells out: "hour-second" is time mode 2,
    // "narrowest" is width 3, "forward" is direction 0, "10km" is range 1, and false is 0.
    return {
        {"text", TextAtTheLimit()}, {"text_row", 3},
        {"text_column", 7},         {"text_shown", false},
        {"value_row", 2},           {"value_column", 9},
        {"time_row", 11},           {"time_column", 20},
        {"time_shown", false},      {"time_mode", "hour-second"},
        {"horizontal_shift", 10},   {"vertical_shift", 40},
        {"line_spacing", 3},        {"character_width", "narrowest"},
        {"counting", "forward"},    {"pulses_per_revolution", 2048},
        {"circumference_mm", 1570}, {"alarm_mm", 1234567},
        {"range", "10km"},
    };
}

protocol::SettingsValues FullProfileValues() {
    // The text, its row and its column have no field here; the tests check them on the unit's
    // state one by one.
    protocol::SettingsValues v;
    v.timeRow = 11;
    v.timeColumn = 20;
    v.pulses = 2048;
    v.circumference = 1570;
    v.horizontalShift = 10;
    v.verticalShift = 40;
    v.lineSpacing = 3;
    v.timeMode = 2;
    v.timeDisplay = 0;
    v.textDisplay = 0;
    v.valueRow = 2;
    v.valueColumn = 9;
    v.charWidth = 3;
    v.direction = 0;
    v.alarm = 1234567;
    v.range = 1;
    return v;
}

// What `read` reports: the profile without the keys the unit's reply does not carry.
QJsonObject ReportedPart(QJsonObject profile) {
    // The profile comes by value, so the caller's object keeps its keys. The range goes too,
    // although it is one of the settings: a unit takes it but does not send it back.
    for (const char* key : {"text", "text_row", "text_column", "range"}) {
        profile.remove(QLatin1String(key));
    }
    return profile;
}

TEST(WriteReadVerify, ThreeUnitsGetTheProfileAndReadBackAsIt) {
    CtlRig rig({"", "", ""});
    const QString profile = rig.writeFile(
        QStringLiteral("fleet.json"), QJsonDocument(FullProfile()).toJson(QJsonDocument::Indented));
    // Mixes a repeated -p with a comma list; the two forms have to add up to three ports in this
    // order, which the output lines below rely on.
    const QStringList ports{"-p", "COM1", "-p", "COM2,COM3"};

    const CtlRun write = rig.run(ports + QStringList{"write", profile});
    ASSERT_EQ(write.status, 0) << write.err.toStdString();
    EXPECT_EQ(write.lines(), (QStringList{"COM1 " + rig.devicePath(0) + "  written",
                                          "COM2 " + rig.devicePath(1) + "  written",
                                          "COM3 " + rig.devicePath(2) + "  written"}));
    // Standard error is no terminal here: no progress lines.
    EXPECT_FALSE(write.err.contains("writing 3 units")) << write.err.toStdString();
    for (int i = 0; i < 3; ++i) {
        const sim::UnitState state = rig.sim(i).state();
        EXPECT_EQ(state.settings, FullProfileValues()) << "unit " << i;
        QString expectedText = TextAtTheLimit();
        // The profile's single line feeds reach the unit as CR LF, which turns the string of 117
        // characters into 120.
        expectedText.replace(u'\n', QStringLiteral("\r\n"));
        EXPECT_EQ(state.text, expectedText.toStdU16String()) << "unit " << i;
        EXPECT_EQ(state.textRow, 3);
        EXPECT_EQ(state.textColumn, 7);
    }

    const CtlRun read = rig.run(ports + QStringList{"--json", "-q", "read"});
    ASSERT_EQ(read.status, 0) << read.err.toStdString();
    // With -q even the note about the keys that a unit does not report stays away.
    EXPECT_TRUE(read.err.isEmpty()) << read.err.toStdString();
    const QList<QJsonObject> units = read.jsonLines();
    ASSERT_EQ(units.size(), 3) << read.out.toStdString();
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(units[i]["port"].toString(), QStringLiteral("COM%1").arg(i + 1));
        EXPECT_EQ(units[i]["device"].toString(), rig.devicePath(i));
        EXPECT_TRUE(units[i]["ok"].toBool());
        // Compares whole objects, so a key too many fails just as a missing or wrong one does.
        EXPECT_EQ(units[i]["settings"].toObject(), ReportedPart(FullProfile()))
            << read.out.toStdString();
    }

    const CtlRun verify = rig.run(ports + QStringList{"verify", profile});
    EXPECT_EQ(verify.status, 0) << verify.out.toStdString();
    EXPECT_EQ(verify.lines().filter("  matches").size(), 3) << verify.out.toStdString();
}

TEST(WriteReadVerify, ReadGivesAProfileFileThatVerifiesAndVerifyNamesEveryDifference) {
    CtlRig rig({"", ""});
    const CtlRun read = rig.run({"-p", "COM1", "read"});
    ASSERT_EQ(read.status, 0) << read.err.toStdString();
    // The profile goes to standard output and the status line to standard error, so the output can
    // be saved as a profile file without editing.
    EXPECT_TRUE(read.err.contains("COM1 " + rig.devicePath(0) + "  read"))
        << read.err.toStdString();
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(read.out.toUtf8(), &error);
    ASSERT_EQ(error.error, QJsonParseError::NoError) << read.out.toStdString();
    const QString profile = rig.writeFile(QStringLiteral("unit1.json"), read.out.toUtf8());

    protocol::SettingsValues changed = sim::FactorySettings();
    // Each field gets a value other than the factory one, whatever that is, so exactly two
    // differences are to be found.
    changed.timeRow = changed.timeRow == 4 ? 5 : 4;
    changed.direction = changed.direction == 0 ? 1 : 0;
    rig.sim(1).setSettings(changed);

    // The profile has no text, because read cannot give one. Verify accepts it all the same, while
    // write refuses such a profile.
    const CtlRun verify = rig.run({"--json", "-p", "COM1,COM2", "verify", profile});
    EXPECT_EQ(verify.status, 1);
    const QList<QJsonObject> units = verify.jsonLines();
    ASSERT_EQ(units.size(), 2) << verify.out.toStdString();
    EXPECT_TRUE(units[0]["ok"].toBool());
    EXPECT_EQ(units[0]["differences"].toArray(), QJsonArray());
    EXPECT_FALSE(units[1]["ok"].toBool());
    const QJsonObject factory = document.object();
    // The differences come in a fixed order, and the unit's side is given in the profile's own
    // form: a number for the row, a word for the counting direction.
    const QJsonArray expected{
        QJsonObject{
            {"key", "time_row"}, {"profile", factory["time_row"]}, {"unit", changed.timeRow}},
        QJsonObject{{"key", "counting"},
                    {"profile", factory["counting"]},
                    {"unit", changed.direction == 0 ? "forward" : "both"}},
    };
    EXPECT_EQ(units[1]["differences"].toArray(), expected) << verify.out.toStdString();
}

TEST(WriteReadVerify, MissingKeysTakeTheWindowsDefaultsAndAHangUpFailsOnlyItsUnit) {
    // The failing unit stands in the middle, so the third one shows that the run goes on after a
    // failure.
    CtlRig rig({"", "hangup", ""});
    const QString profile =
        rig.writeFile(QStringLiteral("row.json"), R"({"time_row": 6, "text": "X"})");

    // Standard error is no terminal here, so the progress lines have to be asked for; the count at
    // the end of the test is read from them.
    const CtlRun write = rig.run({"-p", "COM1,COM2,COM3", "write", profile, "--progress"});
    EXPECT_EQ(write.status, 1);
    const QStringList lines = write.lines();
    ASSERT_EQ(lines.size(), 3) << write.out.toStdString();
    EXPECT_TRUE(lines[0].endsWith("  written"));
    EXPECT_TRUE(lines[1].startsWith("COM2 " + rig.devicePath(1) + "  failed: no reply within"))
        << lines[1].toStdString();
    EXPECT_TRUE(lines[2].endsWith("  written"));
    // A key that the profile leaves out is written with its default and does not keep the value
    // the unit had, so the expected state is the defaults with row 6.
    protocol::SettingsValues expected = protocol::DefaultSettingsModel().values;
    expected.timeRow = 6;
    EXPECT_EQ(rig.sim(0).state().settings, expected);
    EXPECT_EQ(rig.sim(2).state().settings, expected);
    EXPECT_EQ(rig.sim(2).state().text, u"X");
    // Done and failed are counted apart.
    EXPECT_TRUE(write.err.contains("writing 3 units: 2 written, 1 failed"))
        << write.err.toStdString();
}

// read cannot report the text, its place or the range: it says so, the profile leaves them out,
// and writing that profile says which first-run values go out in their place.
TEST(WriteReadVerify, CopyingAUnitSaysWhatTheProfileCannotCarry) {
    CtlRig rig({"", "", ""});
    rig.sim(0).setSettings(protocol::DefaultSettingsModel().values);
    // Standard output can hold one profile only, so two units without --output-dir are refused
    // before either is asked.
    const CtlRun several = rig.run({"-p", "COM1,COM2", "read"});
    EXPECT_EQ(several.status, 2);
    EXPECT_TRUE(several.err.contains("read of 2 units")) << several.err.toStdString();
    EXPECT_TRUE(several.err.contains("--output-dir")) << several.err.toStdString();
    EXPECT_TRUE(ctltest::ReceivedNothing(rig.sim(0)));

    ASSERT_TRUE(QDir(rig.dir()).mkdir("copies"));
    const QString copies = rig.dir() + "/copies";
    const CtlRun read = rig.run({"-p", "COM1,COM2", "read", "--output-dir", copies});
    ASSERT_EQ(read.status, 0) << read.err.toStdString();
    EXPECT_TRUE(read.err.contains("does not report text, text_row, text_column, range"))
        << read.err.toStdString();
    EXPECT_EQ(read.lines(),
              (QStringList{"COM1 " + rig.devicePath(0) + "  read into " + copies + "/COM1.json",
                           "COM2 " + rig.devicePath(1) + "  read into " + copies + "/COM2.json"}));
    QFile copy(copies + "/COM1.json");
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    const QJsonObject copied = QJsonDocument::fromJson(copy.readAll()).object();
    EXPECT_FALSE(copied.contains("text"));
    EXPECT_FALSE(copied.contains("range"));

    // Written back as it is, it would replace the unit's text: refused before any unit.
    const QString copy1 = copies + "/COM1.json";
    // The expected message starts with the name of the source; the loop swaps the file's path for
    // "standard input" when the profile comes that way.
    const QString noText = copy1 +
                           ": the profile gives no text, and a unit cannot report the one it "
                           "shows: writing it would replace that text; give it as \"text\"";
    // The same profile is given once as a file and once as "-", which reads it from standard
    // input.
    for (const QStringList& given : {QStringList{"-p", "COM3", "write", copy1},
                                     QStringList{"--json", "-p", "COM3", "write", "-"}}) {
        const bool json = given.contains("--json");
        std::unique_ptr<QProcess> process = rig.start(given);
        if (json) {
            QFile file(copy1);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            process->write(file.readAll());
        }
        // Ends the input: a program that reads standard input to its end would otherwise go on
        // waiting. Qt closes the channel after the bytes already queued have been written.
        process->closeWriteChannel();
        const CtlRun refused = ctltest::Finish(*process);
        EXPECT_EQ(refused.status, 2) << refused.err.toStdString();
        const QString name = json ? QStringLiteral("standard input") : copy1;
        EXPECT_TRUE(refused.err.contains(QString(noText).replace(copy1, name)))
            << refused.err.toStdString();
        // The refusal must come alone; naming values that go out would be wrong when nothing is
        // sent.
        EXPECT_FALSE(refused.err.contains("first-run values")) << refused.err.toStdString();
        if (json) {
            // With --json a run refused before any unit still gives one line, so a script has an
            // error code to read.
            ASSERT_EQ(refused.jsonLines().size(), 1) << refused.out.toStdString();
            EXPECT_EQ(refused.jsonLines()[0]["error"].toString(), "bad_profile");
        }
    }
    EXPECT_TRUE(ctltest::ReceivedNothing(rig.sim(2)));

    // With a text, the keys a unit cannot report that it still lacks are named.
    QJsonObject withText = copied;
    // A text is all that was lacking for the write to be allowed; text_row, text_column and range
    // are still absent and go out as 1, 1 and "1km".
    withText.insert("text", "X");
    const QString kept = rig.writeFile("kept.json", QJsonDocument(withText).toJson());
    const CtlRun write = rig.run({"-q", "-p", "COM3", "write", kept});
    EXPECT_EQ(write.status, 0) << write.err.toStdString();
    // This notice appears in spite of -q, because values the profile never gave are about to
    // change the unit.
    EXPECT_TRUE(write.err.contains(kept +
                                   " does not give every key a unit cannot report: the first-run "
                                   "values go out: text_row 1, text_column 1, range \"1km\""))
        << write.err.toStdString();
    EXPECT_EQ(rig.sim(2).state().text, u"X");
}

// Characters the unit has no code for go out as the window sends them, and write and preview say
// which and where; the profile is still good.
TEST(WriteReadVerify, CharactersTheUnitCannotShowAreNamedWithTheirPlace) {
    CtlRig rig({""});
    const QString profile =
        rig.writeFile("odd.json", R"({"text": "深度\nAB\ud83d\ude00C\ud83d\ude00"})");
    const QString said = QString::fromUtf8(
        "tn26ctl: warning: replaced: the unit cannot show \"\U0001F600\" (U+1F600, line 2, "
        "character 3; line 2, character 5) of the text; it shows \"?\" instead");
    const CtlRun write = rig.run({"-q", "-p", "COM1", "write", profile});
    EXPECT_EQ(write.status, 0) << write.err.toStdString();
    EXPECT_TRUE(write.err.contains(said)) << write.err.toStdString();
    // Each emoji becomes a single "?", not one for each half of its surrogate pair.
    EXPECT_EQ(rig.sim(0).state().text, u"深度\r\nAB?C?");

    // Preview names no port, so the same warning has to come from the profile alone.
    const CtlRun preview = rig.run({"preview", profile, "-o", rig.dir() + "/odd.png"});
    EXPECT_EQ(preview.status, 0) << preview.err.toStdString();
    EXPECT_TRUE(preview.err.contains(said)) << preview.err.toStdString();
}

TEST(WriteReadVerify, AProfileOfTheFirstRunTextAloneSendsWhatTheWindowsFirstRunSends) {
    CtlRig rig({""});
    // Takes the text from the default model itself, so everything that goes out is a default: the
    // text from this profile, the rest filled in for the absent keys.
    const QJsonObject onlyText{
        {"text", QString::fromStdU16String(protocol::DefaultSettingsModel().text)}};
    const QString profile =
        rig.writeFile(QStringLiteral("text.json"), QJsonDocument(onlyText).toJson());

    const CtlRun write = rig.run({"-p", "COM1", "write", profile});
    ASSERT_EQ(write.status, 0) << write.err.toStdString();
    std::vector<protocol::Bytes> frames;
    for (const sim::Received& r : rig.sim(0).received()) {
        frames.push_back(r.bytes);
    }
    // Compares the frames in order and byte for byte, so one that is added, missing or out of
    // place fails too.
    EXPECT_EQ(testsupport::FramesWithoutClock(frames), testsupport::kFirstRunFrames);
}

}  // namespace
