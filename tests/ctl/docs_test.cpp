#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <set>

#include "ctl/arguments.h"

namespace {

QString SourceFile(const char* path) {
    QFile file(QStringLiteral(TN26_SOURCE_DIR "/") + QLatin1String(path));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path;
    return QString::fromUtf8(file.readAll());
}

// Every long option --help names: the global ones and each command's own.
std::set<QString> HelpOptions() {
    const ctl::ParsedArguments help = ctl::ParseArguments({"tn26ctl", "--help"});
    static const QRegularExpression option(QStringLiteral("--([a-z][a-z-]+)"));
    std::set<QString> names;
    for (auto match = option.globalMatch(help.message); match.hasNext();) {
        names.insert(match.next().captured(1));
    }
    return names;
}

// The manual page and docs/command-line.md describe every option that --help lists.
TEST(Docs, TheManualPageAndTheCommandLineDocsNameEveryOptionOfTheHelp) {
    const std::set<QString> options = HelpOptions();
    ASSERT_TRUE(options.contains("verbose") && options.contains("watch") &&
                options.contains("profile"));
    // roff writes a dash as "\-".
    const QString manual = SourceFile("data/tn26ctl.1").replace(QStringLiteral("\\-"), "-");
    const QString docs = SourceFile("docs/command-line.md");
    for (const QString& name : options) {
        if (name == "help" || name == "version") {
            continue;
        }
        // The whole name: --port is not --ports-file.
        const QRegularExpression named(QStringLiteral("--%1(?![a-z-])").arg(name));
        EXPECT_TRUE(manual.contains(named)) << "man tn26ctl lacks --" << name.toStdString();
        EXPECT_TRUE(docs.contains(named)) << "docs/command-line.md lacks --" << name.toStdString();
    }
}

}  // namespace

namespace {

// The serial server recipe binds every port to one address: without one, ser2net listens on every
// interface, and a raw port has no password.
TEST(Docs, TheSerialServerRecipeListensOnOneAddress) {
    const QString docs = SourceFile("docs/command-line.md");
    static const QRegularExpression accepter(QStringLiteral("accepter: ([^\\n]*)"));
    static const QRegularExpression bound(
        QStringLiteral("^(telnet\\(rfc2217\\),)?tcp,[0-9]+(\\.[0-9]+){3},[0-9]+$"));
    int accepters = 0;
    for (auto match = accepter.globalMatch(docs); match.hasNext(); ++accepters) {
        const QString given = match.next().captured(1);
        EXPECT_TRUE(bound.match(given).hasMatch()) << given.toStdString();
    }
    EXPECT_EQ(accepters, 2);
    EXPECT_TRUE(docs.contains("no password")) << "the recipe does not say what a port exposes";
}

// A reader's first run on one machine needs the connection the inventory gives.
TEST(Docs, TheFleetInventoryForOneMachineSaysHowItIsReached) {
    const QString fleet = SourceFile("docs/fleet.md");
    EXPECT_TRUE(fleet.contains("ansible_connection: local"));
    EXPECT_TRUE(fleet.contains("SSH"));
}

}  // namespace
