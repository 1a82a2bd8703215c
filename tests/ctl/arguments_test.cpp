/*
 * Checks ParseArguments on plain word lists, without starting the program. A parse has two
 * outcomes: invocation is set and holds the command, its arguments and the options, or it is empty
 * and status and message tell how the program ends, 0 for help and version, 2 for a refusal. The
 * cases fix mainly where options may stand relative to the command.
 */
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

TEST(Arguments, AnOptionAfterTheCommandIsNamedAndSaidToGoBeforeIt) {
    // The option is the bare name the message must use, not the word as typed: "--port=COM2" is
    // reported as "--port" and "-pCOM2" as "-p". In the preview case "-o" belongs to the command
    // and passes; "--baud" is the one refused.
    const struct {
        QStringList words;
        const char* option;
    } cases[] = {
        {{"count", "--json"}, "--json"},
        {{"count", "-p", "COM1"}, "-p"},
        {{"-p", "COM1", "count", "--port=COM2"}, "--port"},
        {{"-p", "COM1", "count", "-pCOM2"}, "-p"},
        {{"-p", "COM1", "write", "p.json", "-q"}, "-q"},
        {{"preview", "p.json", "-o", "p.png", "--baud", "9600"}, "--baud"},
    };
    for (const auto& c : cases) {
        const ctl::ParsedArguments parsed = Parse(c.words);
        EXPECT_FALSE(parsed.invocation) << c.words.join(' ').toStdString();
        EXPECT_EQ(parsed.status, 2);
        EXPECT_TRUE(parsed.message.contains(
            QStringLiteral("%1: options go before the command").arg(QLatin1String(c.option))))
            << parsed.message.toStdString();
    }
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
