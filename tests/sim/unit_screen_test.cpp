/*
 * Checks how the unit's state becomes a picture, from the clock and the screen inputs up to the
 * images a ScreenFollower hands to its callback. The fixture runs a VirtualUnit on a link in a
 * temporary folder and writes to it through a LineClient. After a write, a test waits for the
 * answer, or for a silence where none is given, and then calls poll(), so that the unit has taken
 * in the command before the screen is compared.
 */
#include "sim/unit_screen.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <string>

#include "line_client.h"
#include "preview/overlay_renderer.h"
#include "protocol/hex_text.h"
#include "protocol/overlay_text.h"
#include "sim/unit_clock.h"
#include "support/gui_environment.h"

namespace {

using namespace std::chrono_literals;
using protocol::ClockReading;

// Written on Friday 1 November 2019 at 15:55:03: the default settings with row 12, column 3.
const char kStampAndSettings[] = "035515011105190C0303E803E8042007000101010F01010F3E5800";
// The same moment as the block's first seven bytes, which run second, minute, hour, day, month,
// weekday, year. The last field here is the weekday, 5 for Friday.
const ClockReading kStampClock{2019, 11, 1, 15, 55, 3, 5};

TEST(UnitClock, RunsOnFromTheWrittenStamp) {
    // The digits must not decode to more bytes than the array holds, as std::copy checks no bound
    // here.
    const auto stamp = [](const char* hex) {
        const protocol::Bytes bytes = protocol::DecodeHexPairs(hex);
        protocol::ClockStampBytes result{};
        std::copy(bytes.begin(), bytes.end(), result.begin());
        return result;
    };
    // 15:55:03 plus 9 h 5 min passes midnight to 01:00:03 on Saturday, 6. The weekday follows from
    // the date and not from the stamp: the third one carries 06, yet a second later it is
    // Wednesday, 3. Month 13 and hour 61 make no date, so that stamp counts from the start of 2000
    // like the empty one.
    const struct {
        const char* stamp;
        std::chrono::seconds since;
        ClockReading expected;
    } cases[] = {
        {"03551501110519", 0s, kStampClock},
        {"03551501110519", 9h + 5min, {2019, 11, 2, 1, 0, 3, 6}},
        {"59592331120619", 1s, {2020, 1, 1, 0, 0, 0, 3}},
        {"00000029020020", 24h, {2020, 3, 1, 0, 0, 0, 0}},
        {"00000000000000", 61s, {2000, 1, 1, 0, 1, 1, 6}},  // never written: from its zero
        {"00006113130099", 0s, {2000, 1, 1, 0, 0, 0, 6}},   // no date either
    };
    for (const auto& c : cases) {
        EXPECT_EQ(sim::UnitClock(stamp(c.stamp), c.since), c.expected) << c.stamp;
    }
}

TEST(UnitScreen, ShowsWhatTheUnitHolds) {
    sim::UnitState state;
    state.text = u"文";
    state.textRow = 7;
    state.textColumn = 9;
    state.count = (std::int64_t{1} << 32) + 5;  // the unit's counter has 32 bits
    state.timeRowPreview = 3;
    const auto now = std::chrono::steady_clock::now();
    state.clockSetAt = now - 90s;

    const sim::ScreenInputs running = sim::ScreenOf(state, now, true);
    EXPECT_TRUE(running.model.text == u"文");
    EXPECT_EQ(running.model.textRow, 7);
    EXPECT_EQ(running.model.textColumn, 9);
    EXPECT_EQ(running.model.values.timeRow, 4);  // the previewed row, not the written one
    // Only the low 32 bits are shown: 2^32 + 5 leaves 5.
    EXPECT_EQ(running.count, 5);
    EXPECT_EQ(running.clock, sim::UnitClock(state.clock, 90s));
    // With the clock not running, the 90 seconds since it was set are left out.
    EXPECT_EQ(sim::ScreenOf(state, now, false).clock, sim::UnitClock(state.clock, 0s));
}

class ScreenOnLine : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        sim::VirtualUnit::Options options;
        options.linkPath = folder.filePath(QStringLiteral("tty")).toStdString();
        unit = std::make_unique<sim::VirtualUnit>(options);
        std::string error;
        ASSERT_TRUE(unit->start(&error)) << error;
        client = std::make_unique<LineClient>(options.linkPath);
        ASSERT_TRUE(client->isOpen());
    }

    void sendText(const std::u16string& text, std::uint8_t row, std::uint8_t column) {
        const protocol::Bytes transfer = protocol::TextTransferBytes(0x13, row, column, 0xFF, text);
        client->send(transfer);
    }

    std::string exchange(const std::string& hex) {
        return protocol::HexText(client->exchange(Hex(hex)));
    }

    // Declared in this order so that the client closes first, then the unit goes, and the folder
    // holding the link is deleted last.
    QTemporaryDir folder;
    std::unique_ptr<sim::VirtualUnit> unit;
    std::unique_ptr<LineClient> client;
};

TEST_F(ScreenOnLine, SnapshotAfterAWriteIsThePreviewOfTheSameSettings) {
    const std::u16string text = u"管道\r\n检测😀";
    sendText(text, 2, 5);
    // The text gets no answer, but the line keeps its order, so this OK shows that the text has
    // been taken in too.
    ASSERT_EQ(exchange(std::string("55170000FF") + kStampAndSettings), "4F4B");

    const QString snapshot = folder.filePath(QStringLiteral("screen.png"));
    // The `false` holds the clock at the written stamp, which the expected picture below relies
    // on.
    sim::ScreenFollower follower(*unit, false, [&](const QImage& picture) {
        QString error;
        EXPECT_TRUE(preview::WritePicture(picture, snapshot, &error)) << error.toStdString();
    });
    ASSERT_TRUE(follower.poll());

    protocol::SettingsModel model;
    model.text = text;
    model.textRow = 2;
    model.textColumn = 5;
    protocol::SettingsBlockBytes block{};
    const protocol::Bytes blockBytes = protocol::DecodeHexPairs(kStampAndSettings);
    std::copy(blockBytes.begin(), blockBytes.end(), block.begin());
    model.values = protocol::ValuesFromBlock(block);
    const QImage preview = preview::OverlayRenderer().render(model, 0, kStampClock);
    // The file may load in another pixel format than the rendered image has, so it is converted
    // before the comparison.
    EXPECT_EQ(QImage(snapshot).convertToFormat(preview.format()), preview);
}

TEST_F(ScreenOnLine, DrawsAgainOnlyWhenTheScreenChanges) {
    int pictures = 0;
    sim::ScreenFollower follower(*unit, false, [&](const QImage&) { ++pictures; });
    EXPECT_TRUE(follower.poll());
    EXPECT_FALSE(follower.poll());

    ASSERT_EQ(exchange("55250003E8"), "4F4B");  // preset 1000
    EXPECT_TRUE(follower.poll());
    ASSERT_EQ(exchange("5525000000"), "4F4B");  // clear
    EXPECT_TRUE(follower.poll());

    client->send(Hex("55030600FF"));  // preview row 7
    EXPECT_TRUE(client->silence().empty());
    EXPECT_TRUE(follower.poll());
    // The frame's row byte counts from 0 and the screen from 1, so 06 is row 7. The time passed in
    // can be empty because the clock does not run.
    EXPECT_EQ(sim::ScreenOf(unit->state(), {}, false).model.values.timeRow, 7);

    ASSERT_EQ(exchange(std::string("55170000FF") + kStampAndSettings), "4F4B");
    EXPECT_TRUE(follower.poll());
    // The written row, 0C, takes the place of the previewed one.
    EXPECT_EQ(sim::ScreenOf(unit->state(), {}, false).model.values.timeRow, 12);

    sendText(u"文字", 3, 3);
    EXPECT_TRUE(client->silence().empty());
    EXPECT_TRUE(follower.poll());
    EXPECT_FALSE(follower.poll());
    // One for the first poll, then one each for preset, clear, preview row, settings and text.
    EXPECT_EQ(pictures, 6);
}

}  // namespace
