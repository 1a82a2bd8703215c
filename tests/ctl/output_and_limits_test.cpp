#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <cstdlib>
#include <functional>

#include "ctl/open_files.h"
#include "ctl_rig.h"

namespace {

using ctltest::CtlRig;
using ctltest::CtlRun;

// A report that cannot be written (a full disk) is a failure with a message, never an empty
// success; so is the help.
TEST(Output, AFailedWriteOfTheOutputIsExitOneWithAMessage) {
    CtlRig rig({""});
    const auto toFullDisk = [](QProcess& p) {
        p.setStandardOutputFile(QStringLiteral("/dev/full"));
    };
    const struct {
        QStringList arguments;
        int status;
    } cases[] = {
        {{"-q", "-p", "COM1", "read"}, 1},
        {{"--json", "-p", "COM1", "count"}, 1},
        {{"--help"}, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const auto process = rig.start(c.arguments, {}, toFullDisk);
        const CtlRun run = ctltest::Finish(*process);
        EXPECT_EQ(run.exit, QProcess::NormalExit);
        EXPECT_EQ(run.status, c.status);
        EXPECT_TRUE(run.err.contains("the output could not be written: No space left on device"))
            << run.err.toStdString();
    }
}

// A watch ends at the first report that cannot be written, whatever stands in for the output,
// and names the real cause; it never goes on reading the units for nobody.
TEST(Output, AWatchStopsAtTheFirstFailedWrite) {
    CtlRig rig({""});
    const struct {
        const char* what;
        QStringList wrapper;
        std::function<void(QProcess&)> prepare;
        QString reason;
    } cases[] = {
        {"a full disk",
         {},
         [](QProcess& p) { p.setStandardOutputFile(QStringLiteral("/dev/full")); },
         "No space left on device"},
        {"a closed output", {"sh", "-c", R"(exec "$@" >&-)", "sh"}, {}, "Bad file descriptor"},
        // SIGPIPE ignored, as some shells and supervisors leave it.
        {"a pipe whose reader left",
         {"bash", "-c", R"(trap '' PIPE; "$@" | true; exit "${PIPESTATUS[0]}")", "bash"},
         {},
         "Broken pipe"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto process =
            rig.start({"-p", "COM1", "count", "--watch", "0.1"}, c.wrapper, c.prepare);
        const CtlRun run = ctltest::Finish(*process);
        EXPECT_EQ(run.exit, QProcess::NormalExit);
        EXPECT_EQ(run.status, 1) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains("the output could not be written: " + c.reason))
            << run.err.toStdString();
    }
}

std::vector<std::string> Healthy(int count) {
    return std::vector<std::string>(static_cast<std::size_t>(count), "");
}

QString ComList(int count) {
    QStringList names;
    for (int i = 1; i <= count; ++i) {
        names << QStringLiteral("COM%1").arg(i);
    }
    return names.join(',');
}

// More units than descriptors: refused before anything is sent, in words; a low soft limit under
// a higher hard one is raised, and the same units are served.
TEST(Limits, UnitsBeyondTheOpenFileLimitAreRefusedBeforeAnythingIsSent) {
    constexpr int kUnits = 20;
    CtlRig rig(Healthy(kUnits));
    const int tight = static_cast<int>(ctl::kFilesOfTheProgram + ctl::kFilesPerUnit * kUnits / 2);

    const CtlRun refused = ctltest::Finish(*rig.start(
        {"-p", ComList(kUnits), "count"}, {"prlimit", QStringLiteral("--nofile=%1").arg(tight)}));
    EXPECT_EQ(refused.status, 2) << refused.err.toStdString();
    EXPECT_TRUE(refused.err.contains(QStringLiteral("%1 units need about").arg(kUnits)))
        << refused.err.toStdString();
    EXPECT_TRUE(refused.err.contains(QStringLiteral("may open %1").arg(tight)))
        << refused.err.toStdString();
    for (int i = 0; i < kUnits; ++i) {
        EXPECT_TRUE(ctltest::ReceivedNothing(rig.sim(i))) << i;
    }

    const CtlRun raised =
        ctltest::Finish(*rig.start({"-q", "-p", ComList(kUnits), "count"},
                                   {"prlimit", QStringLiteral("--nofile=%1:4096").arg(tight)}));
    EXPECT_EQ(raised.status, 0) << raised.err.toStdString();
    EXPECT_EQ(raised.lines().size(), kUnits);
}

// Names and keys from outside reach the terminal with their control and direction-changing
// characters escaped, in the lines, in JSON and on standard error; a long key is quoted short.
TEST(Output, OutsideTextIsShownEscaped) {
    CtlRig rig({""});
    const QString hostile = QString::fromUtf16(u"./x\x1b]0;title\x07\u202Egnp");
    const QString shown = QStringLiteral("x\\x1b]0;title\\x07\\u202egnp");
    const CtlRun lines = rig.run({"-p", hostile, "count"});
    EXPECT_EQ(lines.status, 1);
    EXPECT_FALSE(lines.out.contains(QChar(0x1b)) || lines.out.contains(QChar(0x202E)));
    EXPECT_TRUE(lines.out.contains(shown)) << lines.out.toStdString();
    const CtlRun json = rig.run({"--json", "-p", hostile, "count"});
    EXPECT_EQ(json.status, 1);
    ASSERT_EQ(json.jsonLines().size(), 1) << json.out.toStdString();
    EXPECT_EQ(json.jsonLines()[0]["port"].toString(), "./" + shown);
    EXPECT_TRUE(json.jsonLines()[0]["message"].toString().endsWith(shown + " does not exist"));
    EXPECT_FALSE(json.out.contains(QChar(0x202E)));

    // The key begins with an escape, written as JSON writes it.
    const QString profile =
        rig.writeFile("p.json", "{\"\\u001b[2J" + QByteArray(900 * 1024, 'k') + "\": 1}");
    const CtlRun write = rig.run({"-p", "COM1", "write", profile});
    EXPECT_EQ(write.status, 2);
    EXPECT_FALSE(write.err.contains(QChar(0x1b)));
    EXPECT_TRUE(write.err.contains(QStringLiteral("unknown key \"\\x1b[2Jkkk")))
        << write.err.left(300).toStdString();
    EXPECT_LT(write.err.size(), 1000);
}

// A profile's text quoted back (the characters the unit cannot show) is escaped by check, write
// and preview alike, in text and JSON: direction marks and the line and paragraph separators.
TEST(Output, QuotedTextIsEscapedByEveryCommand) {
    CtlRig rig({""});
    const QString marks = QString::fromUtf16(u"\u202E\u200F\u2066\u2028\u2029");
    const QString profile =
        rig.writeFile(QString::fromUtf16(u"p\u202E.json"),
                      QJsonDocument(QJsonObject{{"text", "A" + marks + "B"}}).toJson());
    const std::vector<QStringList> runs{
        {"check", profile},
        {"--json", "check", profile},
        {"-p", "COM1", "write", profile},
        {"preview", profile, "-o", rig.dir() + "/p.png"},
    };
    for (const QStringList& arguments : runs) {
        SCOPED_TRACE(arguments.join(' ').toStdString());
        const CtlRun run = rig.run(arguments);
        EXPECT_TRUE(run.out.contains("\\u2028") || run.err.contains("\\u2028"))
            << run.out.toStdString() << run.err.toStdString();
        for (const QChar mark : marks) {
            EXPECT_FALSE(run.out.contains(mark) || run.err.contains(mark))
                << "U+" << QString::number(mark.unicode(), 16).toStdString() << " raw in "
                << run.out.toStdString() << run.err.toStdString();
        }
    }
}

}  // namespace

namespace {

// On a terminal, the progress line is rewritten in place as the units end; -q silences it.
TEST(Output, ProgressGoesToATerminalUnlessQuiet) {
    CtlRig rig({"", ""});
    for (const bool quiet : {false, true}) {
        const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
        ASSERT_GE(master, 0);
        ASSERT_EQ(::grantpt(master), 0);
        ASSERT_EQ(::unlockpt(master), 0);
        const QByteArray terminal = ::ptsname(master);
        QStringList arguments{"-p", "COM1,COM2", "clear"};
        if (quiet) {
            arguments << "-q";
        }
        const auto process = rig.start(arguments, {}, [terminal](QProcess& p) {
            p.setChildProcessModifier([terminal] {
                const int slave = ::open(terminal.constData(), O_RDWR | O_NOCTTY);
                ::dup2(slave, STDERR_FILENO);
            });
        });
        const CtlRun run = ctltest::Finish(*process);
        EXPECT_EQ(run.status, 0) << run.out.toStdString();
        QByteArray shown;
        char buffer[4096];
        ::fcntl(master, F_SETFL, O_NONBLOCK);
        for (ssize_t n; (n = ::read(master, buffer, sizeof buffer)) > 0;) {
            shown.append(buffer, n);
        }
        ::close(master);
        if (quiet) {
            EXPECT_TRUE(shown.isEmpty()) << shown.toStdString();
        } else {
            EXPECT_TRUE(shown.contains("\r\033[Ktn26ctl: clearing 2 units: 2 cleared, 0 failed"))
                << shown.toStdString();
        }
    }
}

}  // namespace
