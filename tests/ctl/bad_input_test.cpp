/*
 * Runs tn26ctl with profiles and command lines it must refuse, and checks for exit status 2, a
 * message on standard error and virtual units that received nothing. Each profile row becomes a
 * test of its own with a fresh rig of two units, against which write and, where the row allows it,
 * verify are run. The bad command lines share one rig with a single unit, so the check that
 * nothing arrived there comes once, after the last of them.
 */
#include <gtest/gtest.h>

#include "ctl_rig.h"

namespace {

using ctltest::CtlRig;
using ctltest::CtlRun;

struct BadProfile {
    const char* name;
    const char* content;
    std::vector<const char*> said;  // every piece the message must hold besides the file
    // Also refused by verify, which takes any number a unit could report.
    bool verifyToo = true;
};

class BadProfileSendsNothing : public ::testing::TestWithParam<BadProfile> {};

TEST_P(BadProfileSendsNothing, RefusedNamingTheFileTheKeyAndTheAllowedValues) {
    const BadProfile c = GetParam();
    CtlRig rig({"", ""});
    const QString path = rig.writeFile("bad.json", c.content);

    const CtlRun write = rig.run({"-p", "COM1,COM2", "write", path});
    EXPECT_EQ(write.status, 2);
    EXPECT_TRUE(write.out.isEmpty()) << write.out.toStdString();
    EXPECT_TRUE(write.err.contains(path)) << write.err.toStdString();
    for (const char* piece : c.said) {
        EXPECT_TRUE(write.err.contains(QString::fromUtf8(piece)))
            << "missing \"" << piece << "\" in: " << write.err.toStdString();
    }
    // The rows above_range and below_range turn this off: 8001 pulses or 0 mm lie outside the 1 to
    // 8000 that write allows, and the test makes no claim about what verify does with them.
    if (c.verifyToo) {
        const CtlRun verify = rig.run({"-p", "COM1,COM2", "verify", path});
        EXPECT_EQ(verify.status, 2);
        EXPECT_TRUE(verify.err.contains(path + ": ")) << verify.err.toStdString();
        // Only the first piece is looked for here, so a row that verify refuses too must begin its
        // list with words both commands print. The list must not be empty either, as front() needs
        // an element.
        EXPECT_TRUE(verify.err.contains(QString::fromUtf8(c.said.front())))
            << verify.err.toStdString();
    }
    // Checked after both commands, so a frame sent by either of them, to either port, fails the
    // test.
    EXPECT_TRUE(ctltest::ReceivedNothing(rig.sim(0)));
    EXPECT_TRUE(ctltest::ReceivedNothing(rig.sim(1)));
}

INSTANTIATE_TEST_SUITE_P(
    Profiles, BadProfileSendsNothing,
    ::testing::Values(
        BadProfile{"invalid_json", R"({"time_row": 5,})", {"not valid JSON"}},
        BadProfile{"empty", " \n", {"the file is empty; a profile is one JSON object"}},
        BadProfile{"not_an_object", R"([1, 2])", {"one JSON object"}},
        BadProfile{"unknown_key",
                   R"({"time_rows": 5})",
                   {"\"time_rows\"", "did you mean \"time_row\"?", "time_row,"}},
        BadProfile{"unknown_key_far_from_any", R"({"colour": 5})", {"\"colour\"", "the keys are"}},
        BadProfile{
            "wrong_type", R"({"time_row": "5"})", {"\"time_row\"", "a whole number from 1 to 12"}},
        BadProfile{"not_whole",
                   R"({"line_spacing": 2.5})",
                   {"\"line_spacing\"", "a whole number from 0 to 15"}},
        BadProfile{"above_range",
                   R"({"pulses_per_revolution": 8001})",
                   {"\"pulses_per_revolution\"", "8001", "from 1 to 8000"},
                   false},
        BadProfile{"below_range",
                   R"({"circumference_mm": 0})",
                   {"\"circumference_mm\"", "from 1 to 8000"},
                   false},
        BadProfile{
            "switch_as_text", R"({"time_shown": "yes"})", {"\"time_shown\"", "true or false"}},
        BadProfile{"unknown_choice",
                   R"({"counting": "backward"})",
                   {"\"counting\"", R"("forward", "both")"}},
        BadProfile{"duplicate_key",
                   R"({"time_row": 5, "value_row": 2, "time_row": 6})",
                   {"\"time_row\" is given twice"}},
        BadProfile{"duplicate_key_escaped",
                   R"({"alarm_mm": 5, "alarm\u005fmm": 6})",
                   {"\"alarm_mm\" is given twice"}},
        BadProfile{"escape_in_text",
                   R"({"text": "Depth\u001b[31m"})",
                   {"\"text\"", "U+001B (line 1, character 6)", "no other control character"}},
        BadProfile{
            "tab_in_text", R"({"text": "A\nB\tC"})", {"\"text\"", "U+0009 (line 2, character 2)"}},
        // 118 + a line break (two) + 1: one over, only when the break counts two.
        BadProfile{
            "text_too_long",
            R"({"text": "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa\nb"})",
            {"\"text\"", "121 characters", "up to 120"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BadUsage, RefusedWithExitTwoAndNothingSent) {
    CtlRig rig({""});
    // This file exists, so the case that writes it cannot be refused for a missing profile; what
    // that case lacks is -p.
    const QString good = rig.writeFile("good.json", R"({"text": ""})");
    // Relative names are looked up in the rig's own folder, which CtlRig::start makes the working
    // directory, so no file lying where the tests are run can match them. As start() also passes
    // the rig's table first, the case with no-such-table.txt gives --ports-file twice.
    const std::vector<QStringList> cases{
        {"-p", "COM1"},
        {"-p", "COM1", "erase"},
        {"-p", "COM1", "write"},
        {"-p", "COM1", "count", "extra"},
        {"write", good},
        {"--baud", "14400", "-p", "COM1", "count"},
        {"--ports-file", "no-such-table.txt", "-p", "COM1", "count"},
        {"-p", "COM1", "write", "no-such-profile.json"},
        {"-p", "COM1", "alarm", "10000000"},
        {"-p", "COM1", "preset", "12x"},
        {"--frobnicate", "-p", "COM1", "count"},
    };
    for (const QStringList& arguments : cases) {
        const CtlRun run = rig.run(arguments);
        EXPECT_EQ(run.status, 2) << arguments.join(' ').toStdString();
        EXPECT_FALSE(run.err.isEmpty()) << arguments.join(' ').toStdString();
    }
    EXPECT_TRUE(ctltest::ReceivedNothing(rig.sim(0)));
}

}  // namespace
