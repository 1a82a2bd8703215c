#include <gtest/gtest.h>
#include <unistd.h>

#include <QFileInfo>
#include <QProcess>
#include <limits>

#include "line_client.h"
#include "protocol/numbers.h"
#include "sim/virtual_unit.h"

namespace {

std::string LinkPath(const char* name) {
    return "/tmp/tn26-sim-roll-" + std::to_string(getpid()) + "-" + name;
}

// The count moves by the turns of the unit's own wheel times its pulses per revolution, in whole
// pulses; one-direction counting does not count a roll backwards.
TEST(WheelRoll, MovesTheCountAsTheWheelTurns) {
    const struct {
        const char* name;
        std::uint8_t direction;  // 0 forward only, 1 both
        std::uint8_t range;      // 0 the 1 km range, 1 the 10 km one (the setting in cm)
        double wheelMm;          // 0: the settings' 1000 mm
        double distanceMm;
        std::int64_t moved;
    } cases[] = {
        {"10 m, the settings' wheel", 0, 0, 0, 10000, 10000},
        {"10 m, the settings' wheel in cm", 0, 1, 0, 10000, 1000},
        {"10 m, a worn wheel", 1, 0, 1003, 10000, 9970},
        {"backwards, both directions", 1, 0, 1003, -10000, -9970},
        {"backwards, forward only", 0, 0, 1003, -10000, 0},
        {"less than half a pulse", 1, 0, 0, 0.4, 0},
    };
    for (const auto& c : cases) {
        sim::VirtualUnit::Options options;
        options.linkPath = LinkPath("table");
        options.wheelMm = c.wheelMm;
        sim::VirtualUnit unit(options);
        protocol::SettingsValues settings = sim::FactorySettings();
        settings.direction = c.direction;
        settings.range = c.range;
        unit.setSettings(settings);
        unit.setCount(123);
        unit.roll(c.distanceMm);
        EXPECT_EQ(unit.state().count, 123 + c.moved) << c.name;
    }
}

// Asked to, the unit rolls once just after its first count reply, never again; the count passes
// the 32-bit counter's end as the unit's does.
TEST(WheelRoll, RollsOnceAfterTheFirstCountItReports) {
    const std::string link = LinkPath("after-count");
    sim::VirtualUnit::Options options;
    options.linkPath = link;
    options.rollAfterFirstCountMm = 250;
    sim::VirtualUnit unit(options);
    std::string error;
    ASSERT_TRUE(unit.start(&error)) << error;
    unit.setCount(std::numeric_limits<std::int32_t>::max() - 100);
    LineClient client(link);
    const protocol::Bytes readCount = Hex("5526272829");
    EXPECT_EQ(protocol::CountReplyText(client.exchange(readCount)), "2147483547");
    EXPECT_EQ(protocol::CountReplyText(client.exchange(readCount)), "-2147483499");
    EXPECT_EQ(protocol::CountReplyText(client.exchange(readCount)), "-2147483499");
}

TEST(WheelRoll, ABadRollOrWheelIsABadCommandLine) {
    const QString link = QString::fromStdString(LinkPath("refused"));
    for (const QStringList& arguments :
         {QStringList{"--link", link, "--roll", "10km"}, QStringList{"--link", link, "--roll", "0"},
          QStringList{"--link", link, "--wheel", "-3"},
          QStringList{"--link", link, "--wheel", "round"}}) {
        QProcess process;
        process.start(QStringLiteral(TN26_SIM_PROGRAM), arguments);
        ASSERT_TRUE(process.waitForFinished(10000));
        EXPECT_EQ(process.exitCode(), 2) << arguments.join(' ').toStdString();
        EXPECT_TRUE(process.readAllStandardError().contains(arguments[2].toUtf8() + " needs"))
            << arguments.join(' ').toStdString();
        EXPECT_FALSE(QFileInfo(link).isSymLink());
    }
}

}  // namespace
