/*
 * Checks the arithmetic that turns a measured distance and two counter readings into a wheel
 * circumference, and the two text parsers beside it. Tables pair each input with its result,
 * accepted rows apart from refused ones, and stream the text or name so that a failure tells its
 * row. The calibration takes a distance in mm, the wheel settings, and the counts before and
 * after; the tests look at the failure code or at the figures derived from the pulse difference.
 */
#include "protocol/wheel_calibration.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using namespace protocol;

// The largest distance, 10000 m, is itself accepted and 10001 m is not. A unit must follow the
// number directly and in lower case, so "10 m" and "10M" are refused.
TEST(CalibrationDistance, UnitsAndBareMetres) {
    const std::pair<const char*, double> accepted[] = {
        {"10m", 10000},     {"10", 10000},  {"2.5", 2500},   {"250cm", 2500},
        {"10000mm", 10000}, {"0.5mm", 0.5}, {"1e1m", 10000}, {"10000m", 10'000'000},
    };
    for (const auto& [text, mm] : accepted) {
        // An empty optional must end the test here, because the next line dereferences it.
        ASSERT_TRUE(CalibrationDistanceMm(text).has_value()) << text;
        EXPECT_DOUBLE_EQ(*CalibrationDistanceMm(text), mm) << text;
    }
    for (const char* text :
         {"", "m", "0", "0m", "-10m", "10 m", "10km", "10M", "ten", "10mmm", "10001m", "nan"}) {
        EXPECT_FALSE(CalibrationDistanceMm(text).has_value()) << text;
    }
    // The second argument is the unit of a text that names none: 12.5 cm is 125 mm, where the
    // default of metres would give 12500.
    EXPECT_DOUBLE_EQ(*CalibrationDistanceMm("12.5", DistanceUnit::Centimetres), 125);
}

// The first of two minus signs negates a number that has its own sign, so "--5" is 5. 2147483648
// is therefore reached only as "--2147483648", from the lowest 32-bit value, and the result needs
// 64 bits.
TEST(CountValue, TheSignFlagTurnsTheSignedMagnitude) {
    const std::pair<const char*, std::int64_t> cases[] = {
        {"0", 0},
        {"999000", 999000},
        {"-1000", -1000},
        {"--5", 5},
        {"-2147483647", -2147483647},
        {"2147483647", 2147483647},
        {"--2147483648", 2147483648},
    };
    for (const auto& [text, value] : cases) {
        ASSERT_TRUE(CountValue(text).has_value()) << text;
        EXPECT_EQ(*CountValue(text), value) << text;
    }
    for (const char* text : {"", "-", "--", "12a", " 5", "+5", "2147483648", "---1"}) {
        EXPECT_FALSE(CountValue(text).has_value()) << text;
    }
}

// 10 m with 1000 pulses a turn: 9970 pulses make a wheel of 1003.009 mm, where the unit has
// 1000 mm and so shows 0.3 m too little over 100 m.
TEST(CalibrateWheel, FindsTheCircumferenceAndWhatTheCurrentOneCosts) {
    // The pulses are 10470 - 500 = 9970, which is 9.97 turns; 10000 mm / 9.97 is 1003.009 mm. One
    // pulse more or less moves that by about 1003.009 / 9970 = 0.1006 mm, the result step.
    const WheelCalibration r = CalibrateWheel(10000, {1000, 1000, true}, 500, 10470);
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.pulses, 9970);
    EXPECT_NEAR(r.exactMm, 1003.009, 0.001);
    EXPECT_EQ(r.circumference, 1003);
    EXPECT_EQ(r.current, 1000);
    EXPECT_NEAR(r.errorOver100mMm, -300.0, 0.1);
    EXPECT_NEAR(r.mmPerPulse, 1.003, 0.001);
    EXPECT_NEAR(r.resultStepMm, 0.1006, 0.0001);
    EXPECT_NEAR(r.turns, 9.97, 1e-9);
    EXPECT_TRUE(r.fewTurns);
    // Exactly ten turns are no longer few; the 9.97 above still are.
    EXPECT_FALSE(CalibrateWheel(10000, {1000, 1000, true}, 0, 10000).fewTurns);
}

TEST(CalibrateWheel, RoundsAHalfToTheEvenNeighbour) {
    // 400 turns of 400 pulses: 1002.5 mm and 1003.5 mm exactly.
    EXPECT_EQ(CalibrateWheel(401000, {400, 1000, false}, 0, 160000).circumference, 1002);
    // Rounding halves up would also give 1004 here, so only the case above, with 1002 instead of
    // 1003, tells the two rules apart.
    EXPECT_EQ(CalibrateWheel(401400, {400, 1000, false}, 0, 160000).circumference, 1004);
}

// In the 10 km range the field holds centimetres: 1003.009 mm is 100 cm, and the unit's 100 cm
// are its 1000 mm.
TEST(CalibrateWheel, TakesTheFieldsUnitInTheLongRange) {
    const WheelCalibration r = CalibrateWheel(10000, {1000, 100, true, 10}, 0, 9970);
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.circumference, 100);
    // The error compares the current setting with the exact circumference, not with the rounded
    // one: against the rounded 100 cm it would be 0.
    EXPECT_NEAR(r.errorOver100mMm, -300.0, 0.1);
    // 16 m of wheel is 1600 cm there, but 16000 mm in the short range; 88 m is too much for both.
    EXPECT_TRUE(CalibrateWheel(2, {8000, 100, false, 10}, 0, 1).ok());
    EXPECT_EQ(CalibrateWheel(11, {8000, 100, false, 10}, 0, 1).failure,
              CalibrationFailure::OutsideLimits);
}

TEST(CalibrateWheel, BackwardsCountsInTwoDirectionCountingOnly) {
    const WheelCalibration both = CalibrateWheel(10000, {1000, 1000, false}, 0, -10000);
    ASSERT_TRUE(both.ok());
    // The pulses keep their sign while the circumference comes from their magnitude.
    EXPECT_EQ(both.pulses, -10000);
    EXPECT_EQ(both.circumference, 1000);
    EXPECT_EQ(CalibrateWheel(10000, {1000, 1000, true}, 0, -10000).failure,
              CalibrationFailure::CountedBackwards);
}

TEST(CalibrateWheel, Failures) {
    // The counts sit near the ends of the 32-bit range. In the upward wrap the plain difference is
    // hugely negative although counting is in one direction, so the wrap must be reported ahead of
    // a backwards count.
    constexpr std::int64_t kTop = std::numeric_limits<std::int32_t>::max();
    const struct {
        const char* name;
        double distanceMm;
        WheelSettings settings;
        std::int64_t before;
        std::int64_t after;
        CalibrationFailure failure;
    } cases[] = {
        {"no pulses", 10000, {1000, 1000, false}, 77, 77, CalibrationFailure::NoPulses},
        {"no pulses per turn",
         10000,
         {0, 1000, false},
         0,
         100,
         CalibrationFailure::NoPulsesPerRevolution},
        {"wrapped upwards",
         10000,
         {1000, 1000, true},
         kTop - 100,
         -kTop + 9000,
         CalibrationFailure::CountWrapped},
        {"wrapped downwards",
         10000,
         {1000, 1000, false},
         -kTop + 100,
         kTop - 9000,
         CalibrationFailure::CountWrapped},
        {"backwards", 10000, {1000, 1000, true}, 5000, 4000, CalibrationFailure::CountedBackwards},
        // 2 mm over 1 pulse of 8000 a turn: a wheel of 16 m.
        {"too large", 2, {8000, 1000, false}, 0, 1, CalibrationFailure::OutsideLimits},
        // 0.4 mm a turn rounds to 0.
        {"too small", 10, {1, 1000, false}, 0, 25, CalibrationFailure::OutsideLimits},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CalibrateWheel(c.distanceMm, c.settings, c.before, c.after).failure, c.failure)
            << c.name;
    }
    // At the limits themselves the result stands.
    EXPECT_TRUE(CalibrateWheel(8000, {1, 1000, false}, 0, 1).ok());
    // Ten pulses at one a turn are ten turns, so 10 mm makes a wheel of 1 mm; the line above makes
    // one of 8000 mm.
    EXPECT_TRUE(CalibrateWheel(10, {1, 1000, false}, 0, 10).ok());
}

}  // namespace
