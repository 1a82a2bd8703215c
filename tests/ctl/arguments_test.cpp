#include "ctl/arguments.h"

#include <gtest/gtest.h>

namespace {

// The first word has to be the program's name, as in argv, so it is put in front here and the
// cases list only what a user would type after it.
ctl::ParsedArguments Parse(const QStringList& words) {
    return ctl::ParseArguments(QStringList{QStringLiteral("tn26ctl")} + words);
}

TEST(Arguments, DoubleDashEndsTheOptionsWhereverItStands) {
    // The separator stands after the command in the first list and before it in the second. Both
    // must leave "-1000" as the argument, although it starts like an option.
    for (const QStringList& words : {QStringList{"-p", "COM1", "preset", "--", "-1000"},
                                     QStringList{"-p", "COM1", "--", "preset", "-1000"}}) {
        const ctl::ParsedArguments parsed = Parse(words);
        // An assertion that stops the test, because the lines after it dereference the invocation.
        ASSERT_TRUE(parsed.invocation) << parsed.message.toStdString();
        EXPECT_EQ(parsed.invocation->command, "preset");
        EXPECT_EQ(parsed.invocation->arguments, QStringList{"-1000"});
    }
    // After "--", what looks like an option is an argument.
    const ctl::ParsedArguments literal = Parse({"-p", "COM1", "write", "--", "--json"});
    ASSERT_TRUE(literal.invocation) << literal.message.toStdString();
    EXPECT_EQ(literal.invocation->arguments, QStringList{"--json"});
    EXPECT_FALSE(literal.invocation->json);
}

TEST(Arguments, OptionsAfterTheCommandAreTakenAsBeforeIt) {
    const struct {
        QStringList words;
        QStringList ports;
        QStringList arguments;
        bool json;
        bool quiet;
    } cases[] = {
        {{"count", "--json"}, {}, {}, true, false},
        {{"count", "-p", "COM1"}, {"COM1"}, {}, false, false},
        {{"-p", "COM1", "count", "--port=COM2"}, {"COM1", "COM2"}, {}, false, false},
        {{"-p", "COM1", "count", "-pCOM2"}, {"COM1", "COM2"}, {}, false, false},
        {{"write", "p.json", "-q", "-p", "COM1"}, {"COM1"}, {"p.json"}, false, true},
        {{"-p", "COM1", "preset", "-500", "--json"}, {"COM1"}, {"-500"}, true, false},
        {{"count", "--watch", "-p", "COM1", "2", "-q"}, {"COM1"}, {"2"}, false, true},
    };
    for (const auto& c : cases) {
        const ctl::ParsedArguments parsed = Parse(c.words);
        ASSERT_TRUE(parsed.invocation)
            << c.words.join(' ').toStdString() << ": " << parsed.message.toStdString();
        EXPECT_EQ(parsed.invocation->ports, c.ports) << c.words.join(' ').toStdString();
        EXPECT_EQ(parsed.invocation->arguments, c.arguments) << c.words.join(' ').toStdString();
        EXPECT_EQ(parsed.invocation->json, c.json) << c.words.join(' ').toStdString();
        EXPECT_EQ(parsed.invocation->quiet, c.quiet) << c.words.join(' ').toStdString();
    }
    const ctl::ParsedArguments preview =
        Parse({"preview", "--count", "12", "p.json", "--time", "2026-01-02 03:04:05", "-o", "a"});
    ASSERT_TRUE(preview.invocation) << preview.message.toStdString();
    EXPECT_EQ(preview.invocation->arguments, QStringList{"p.json"});
    EXPECT_EQ(preview.invocation->commandOptions.value("count"), "12");
    EXPECT_EQ(preview.invocation->commandOptions.value("o"), "a");

    // An option of another command is refused by its name; the old hint is gone.
    const ctl::ParsedArguments other = Parse({"-p", "COM1", "count", "--output-dir", "x"});
    EXPECT_FALSE(other.invocation);
    EXPECT_EQ(other.status, 2);
    EXPECT_TRUE(other.message.contains("count: Unknown option 'output-dir'"))
        << other.message.toStdString();
    EXPECT_FALSE(other.message.contains("go before")) << other.message.toStdString();
}

TEST(Arguments, TheBaudRateIsARateOrAuto) {
    const ctl::ParsedArguments automatic = Parse({"count", "--baud", "auto", "-p", "COM1@19200"});
    ASSERT_TRUE(automatic.invocation) << automatic.message.toStdString();
    EXPECT_TRUE(automatic.invocation->findRate);
    EXPECT_EQ(automatic.invocation->ports, QStringList{"COM1@19200"});
    const ctl::ParsedArguments bad = Parse({"count", "--baud", "14400", "-p", "COM1"});
    EXPECT_FALSE(bad.invocation);
    EXPECT_TRUE(
        bad.message.contains("--baud 14400 is not allowed; allowed: 300, 600, 1200, "
                             "2400, 4800, 9600, 19200, 38400, 57600, 115200, 230400, auto"))
        << bad.message.toStdString();
}

TEST(Arguments, VersionHelpAndThePreviewsUsage) {
    const ctl::ParsedArguments version = Parse({"--version"});
    EXPECT_FALSE(version.invocation);
    EXPECT_EQ(version.status, 0);
    EXPECT_TRUE(version.message.startsWith("tn26ctl ")) << version.message.toStdString();
    // A line break at the end of the message would fail here too.
    EXPECT_TRUE(version.message.back().isDigit()) << version.message.toStdString();

    const ctl::ParsedArguments help = Parse({"--help"});
    EXPECT_EQ(help.status, 0);
    // -o is required, and the time's value is one word for the shell.
    EXPECT_TRUE(help.message.contains(
        R"(preview PROFILE -o FILE.png [--count N] [--time "YYYY-MM-DD hh:mm:ss"])"))
        << help.message.toStdString();
    EXPECT_TRUE(help.message.contains("read [--output-dir DIR]"));
}

TEST(Arguments, PortsGivenToACommandWithoutUnitsAreRefused) {
    for (const QStringList& words : {QStringList{"-p", "COM1", "preview", "p.json", "-o", "p.png"},
                                     QStringList{"-p", "COM1", "ports"}}) {
        const ctl::ParsedArguments parsed = Parse(words);
        EXPECT_FALSE(parsed.invocation);
        EXPECT_EQ(parsed.status, 2);
        EXPECT_TRUE(parsed.message.contains("-p is not allowed")) << parsed.message.toStdString();
    }
}

}  // namespace
