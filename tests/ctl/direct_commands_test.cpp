/*
 * Sends preset, count, alarm and clear to two virtual units and compares what tn26ctl reports with
 * the state each unit ends in. The runs share one rig and their order matters: count reads back
 * the -500 that preset left, and the zero after clear proves something because the count was -500
 * before.
 */
#include <gtest/gtest.h>

#include "ctl_rig.h"

namespace {

using ctltest::CtlRig;
using ctltest::CtlRun;

TEST(DirectCommands, PresetAlarmCountAndClearReachEveryUnit) {
    CtlRig rig({"", ""});
    const QStringList both{"-p", "COM1,COM2"};

    // The value starts with a dash, yet must be taken as a number and not as an option.
    const CtlRun preset = rig.run(both + QStringList{"preset", "-500"});
    EXPECT_EQ(preset.status, 0) << preset.err.toStdString();
    EXPECT_EQ(preset.lines().filter("  preset to -500").size(), 2) << preset.out.toStdString();
    EXPECT_EQ(rig.sim(0).state().count, -500);
    EXPECT_EQ(rig.sim(1).state().count, -500);

    const CtlRun count = rig.run(both + QStringList{"--json", "count"});
    const QList<QJsonObject> units = count.jsonLines();
    ASSERT_EQ(units.size(), 2) << count.out.toStdString();
    EXPECT_EQ(units[0]["count"].toInteger(), -500);
    EXPECT_EQ(units[1]["count"].toInteger(), -500);

    const CtlRun alarm = rig.run(both + QStringList{"alarm", "250000"});
    EXPECT_EQ(alarm.status, 0) << alarm.err.toStdString();
    EXPECT_EQ(rig.sim(0).state().alarm, 250000u);
    EXPECT_EQ(rig.sim(1).state().alarm, 250000u);

    const CtlRun clear = rig.run(both + QStringList{"clear"});
    EXPECT_EQ(clear.status, 0) << clear.err.toStdString();
    EXPECT_EQ(rig.sim(0).state().count, 0);
    EXPECT_EQ(rig.sim(1).state().count, 0);
}

}  // namespace
