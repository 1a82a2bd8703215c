/*
 * Runs each command with and without -v, and checks that the trace on standard error is complete
 * and in order while standard output does not change. The trace is parsed into time, unit and
 * message and then filtered by unit, because the lines of several units share one stream and may
 * be mixed.
 */
#include <gtest/gtest.h>

#include <QRegularExpression>

#include "ctl_rig.h"

namespace {

using ctltest::CtlRig;
using ctltest::CtlRun;

struct TraceLine {
    long long ms;
    QString unit;
    QString what;
};

// The trace lines of standard error: "   1121 ms  COM1  sent 55 13 ...".
QList<TraceLine> TraceLines(const QString& err) {
    // Two spaces part the columns, and the unit's name may hold no blank. Lines of another form,
    // such as progress or error messages, are skipped without failing.
    static const QRegularExpression line(QStringLiteral("^ *(\\d+) ms  (\\S+)  (.+)$"));
    QList<TraceLine> lines;
    for (const QString& text : err.split(u'\n')) {
        const QRegularExpressionMatch match = line.match(text);
        if (match.hasMatch()) {
            lines.append({match.captured(1).toLongLong(), match.captured(2), match.captured(3)});
        }
    }
    return lines;
}

QStringList WhatFor(const QList<TraceLine>& lines, const QString& unit) {
    QStringList what;
    for (const TraceLine& line : lines) {
        if (line.unit == unit) {
            what << line.what;
        }
    }
    return what;
}

// -v shows every frame, reply and pause of each unit, in order, on standard error; standard
// output is what it is without it.
TEST(Verbose, TracesEveryFrameAndPauseOfEachUnitAndLeavesTheOutputAlone) {
    CtlRig rig({"", ""});
    const QString profile = rig.writeFile("p.json", R"({"text": "AB", "time_row": 9})");
    const CtlRun plain = rig.run({"-p", "COM1,COM2", "write", profile});
    const CtlRun traced = rig.run({"-v", "-p", "COM1,COM2", "write", profile});
    EXPECT_EQ(traced.status, 0) << traced.err.toStdString();
    EXPECT_EQ(traced.out, plain.out);

    const QList<TraceLine> lines = TraceLines(traced.err);
    for (const QString unit : {"COM1", "COM2"}) {
        const QStringList what = WhatFor(lines, unit);
        // Five frames or replies and two pauses; the count is asserted because the lines below
        // index up to 6. No pause stands between the third command and the settings block.
        ASSERT_EQ(what.size(), 7) << traced.err.toStdString();
        EXPECT_EQ(what[0], "sent 55 12 00 00 FF");
        EXPECT_EQ(what[1], "pause 1000 ms");
        EXPECT_TRUE(what[2].startsWith("sent 55 13 ")) << what[2].toStdString();  // the text
        EXPECT_EQ(what[3], "pause 1000 ms");
        EXPECT_EQ(what[4], "sent 55 17 00 00 FF");
        // The 27-byte settings block.
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^sent ([0-9A-F]{2} ){26}[0-9A-F]{2}$"))
                        .match(what[5])
                        .hasMatch())
            << what[5].toStdString();
        EXPECT_EQ(what[6], "received 4F 4B");
    }
    long long previous = 0;
    for (const TraceLine& line : lines) {
        // Equal times are allowed, as several lines can fall within one millisecond; only a step
        // back fails.
        EXPECT_GE(line.ms, previous) << "the times run on";
        previous = line.ms;
    }
    // The line after a pause comes at least the pause later.
    EXPECT_GE(lines.back().ms - lines.front().ms, 2000);
}

// Why a unit does not answer: nothing, or what came instead.
TEST(Verbose, ShowsAMissingReplyAndWhatCameInstead) {
    CtlRig rig({"silent", "extra-byte"});
    const CtlRun plain = rig.run({"--json", "-p", "COM1,COM2", "count"});
    const CtlRun traced = rig.run({"--json", "-v", "-p", "COM1,COM2", "count"});
    EXPECT_EQ(traced.status, 1);
    EXPECT_EQ(traced.jsonLines(), plain.jsonLines());

    const QList<TraceLine> lines = TraceLines(traced.err);
    // A unit that stays silent leaves just the request and the time limit that ran out.
    EXPECT_EQ(WhatFor(lines, "COM1"),
              (QStringList{"sent 55 26 27 28 29", "no reply within 1000 ms"}));
    const QStringList second = WhatFor(lines, "COM2");
    ASSERT_EQ(second.size(), 2) << traced.err.toStdString();
    // Bytes that came but did not make a reply still count as no reply, and the trace shows them:
    // five followed by a blank and a last one without, six in all.
    EXPECT_TRUE(QRegularExpression(
                    QStringLiteral("^no reply within 1000 ms; came: ([0-9A-F]{2} ){5}[0-9A-F]{2}$"))
                    .match(second[1])
                    .hasMatch())
        << second[1].toStdString();
}

}  // namespace
