#include "preview/overlay_content.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>

#include "preview/clock_text.h"
#include "protocol/settings_model.h"

namespace {

using preview::OverlayLine;

const protocol::ClockReading kClock{2026, 12, 16, 9, 5, 7, 3};

TEST(OverlayContent, TimeTextInEachMode) {
    const struct {
        std::uint8_t mode;
        const char* expected;
    } cases[] = {
        {0, "2026-12-16 09:05:07"},
        {1, "12-16 09:05:07"},
        {2, "09:05:07"},
        {7, "2026-12-16 09:05:07"},  // a mode outside the list shows the whole stamp
    };
    for (const auto& c : cases) {
        EXPECT_EQ(preview::TimeText(c.mode, kClock), QString::fromUtf8(c.expected))
            << "mode " << int(c.mode);
    }
}

TEST(OverlayContent, MeasuredValueText) {
    constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    const struct {
        std::uint16_t pulses;
        std::uint16_t circumference;
        std::uint8_t range;
        std::int32_t count;
        const char* expected;
    } cases[] = {
        {1000, 1000, 0, 0, "+000.000m"},
        {1000, 1000, 0, 12345, "+012.345m"},
        {1000, 1000, 0, -1, "-000.001m"},
        {3, 1000, 0, 1, "+000.333m"},            // a part millimetre is dropped
        {3, 1000, 0, -1, "-000.333m"},           // toward zero on both sides
        {1000, 1000, 0, 1234567, "+234.567m"},   // past 1 km the field keeps its low digits
        {1000, 1000, 1, 12345, "+0123.450m"},    // 10 km: circumference in cm, four digits
        {1000, 1000, 1, 1000000, "+0000.000m"},  // exactly 10 km wraps to zero
        {1, 8000, 1, kMax, "+1760.000m"},        // 2147483647 x 80000 mm
        {1, 8000, 1, kMin, "-1840.000m"},        // 2147483648 x 80000 mm
        {1, 65535, 1, kMin, "-8716.800m"},       // the largest block value
        {0, 1000, 0, 5, "+---.---m"},            // no pulses: no value, still the field
    };
    for (const auto& c : cases) {
        protocol::SettingsValues values;
        values.pulses = c.pulses;
        values.circumference = c.circumference;
        values.range = c.range;
        EXPECT_EQ(preview::MeasuredValueText(values, c.count), QString::fromUtf8(c.expected))
            << c.count << " pulses at " << c.circumference << "/" << c.pulses;
    }
}

TEST(OverlayContent, ReceivedTextIsWhatTheEncoderSends) {
    const struct {
        std::u16string text;
        const char16_t* expected;
    } cases[] = {
        {u"测试A1", u"测试A1"}, {u"行一\r\n行二", u"行一\r\n行二"},
        {u"a\tb", u"a b"},  // a control code goes as the full-width space
        {u"x😀y", u"x?y"},   // outside the code page: the question mark the encoder sends
        {u"\u0E01", u"?"},  // Thai is not in the code page either
    };
    for (const auto& c : cases) {
        EXPECT_EQ(preview::ReceivedText(c.text), QString::fromUtf16(c.expected));
    }
}

TEST(OverlayContent, ClockText) {
    const struct {
        const char* text;
        std::optional<protocol::ClockReading> expected;
    } cases[] = {
        {"2026-12-16 09:05:07", kClock},
        {"2019-11-01 15:55:03", protocol::ClockReading{2019, 11, 1, 15, 55, 3, 5}},
        {"2020-02-02 00:00:00", protocol::ClockReading{2020, 2, 2, 0, 0, 0, 0}},  // a Sunday
        {"2026-02-30 09:05:07", std::nullopt},
        {"2026-12-16 24:00:00", std::nullopt},
        {"16.12.2026 09:05:07", std::nullopt},
        {"", std::nullopt},
        // No year the unit can show, with a sign or without: the same rule for both.
        {"0000-01-01 00:00:00", std::nullopt},
        {"-2026-01-01 00:00:00", std::nullopt},
        {"+2026-01-01 00:00:00", std::nullopt},
        {"0001-01-01 00:00:00", protocol::ClockReading{1, 1, 1, 0, 0, 0, 1}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(preview::ParseClockText(QString::fromUtf8(c.text)), c.expected) << c.text;
    }
}

protocol::SettingsModel ModelWithText() {
    protocol::SettingsModel model = protocol::DefaultSettingsModel();
    model.text = u"第一行\r\n第二行\r\n";
    model.textRow = 4;
    model.textColumn = 6;
    return model;
}

TEST(OverlayContent, LinesFollowTheSwitches) {
    protocol::SettingsModel model = ModelWithText();
    const OverlayLine value{1, 15, QStringLiteral("+000.042m"), preview::OverlayItem::Value};
    const OverlayLine time{12, 3, QStringLiteral("2026-12-16 09:05:07"),
                           preview::OverlayItem::Time};
    const OverlayLine first{4, 6, QStringLiteral("第一行")};
    const OverlayLine second{5, 6, QStringLiteral("第二行")};
    const OverlayLine trailing{6, 6, QString()};  // the text's last line break opens a row

    EXPECT_EQ(preview::OverlayLines(model, 42, kClock),
              (std::vector<OverlayLine>{first, second, trailing, time, value}));
    model.values.textDisplay = 0;
    EXPECT_EQ(preview::OverlayLines(model, 42, kClock), (std::vector<OverlayLine>{time, value}));
    model.values.timeDisplay = 0;
    EXPECT_EQ(preview::OverlayLines(model, 42, kClock), (std::vector<OverlayLine>{value}));
}

}  // namespace
