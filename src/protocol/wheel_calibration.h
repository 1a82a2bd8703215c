#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace protocol {

// The units a calibration distance is given in.
enum class DistanceUnit { Metres, Centimetres, Millimetres };

constexpr double MillimetresPer(DistanceUnit unit) {
    switch (unit) {
        case DistanceUnit::Metres:
            return 1000;
        case DistanceUnit::Centimetres:
            return 10;
        case DistanceUnit::Millimetres:
            return 1;
    }
    return 1;
}

// The longest distance a calibration takes: far beyond any tape, short of what a count can hold.
constexpr double kLongestCalibrationMm = 10'000'000;

// "10m", "250cm", "10000mm", "2.5" (a bare number is metres), in millimetres; nothing unless the
// distance is a plain decimal above 0 and at most kLongestCalibrationMm.
std::optional<double> CalibrationDistanceMm(std::string_view text);
// The same for a number and its unit apart, as a window's box and list give them.
std::optional<double> CalibrationDistanceMm(std::string_view number, DistanceUnit unit);

// The count the count reply's text means: "-" (the sign flag) before the signed 32-bit magnitude
// turns its sign, so "-1000" is -1000 and "--5" is 5.
std::optional<std::int64_t> CountValue(std::string_view countText);

// What the arithmetic needs of the unit's settings.
struct WheelSettings {
    std::uint16_t pulsesPerRevolution = 0;
    std::uint16_t circumference = 0;  // in the field's unit
    bool forwardOnly = false;         // one-direction counting
    // The circumference field's unit in mm: 1, or 10 in the 10 km range, where the unit takes the
    // same number in centimetres.
    int mmPerUnit = 1;
};

// Below this many turns of the wheel one pulse more or less weighs noticeably on the result.
constexpr double kFewestSteadyTurns = 10;

enum class CalibrationFailure {
    None,
    NoPulsesPerRevolution,  // the settings hold 0 pulses per revolution
    NoPulses,               // the count did not move
    CountedBackwards,       // it went down while the unit counts one way only
    CountWrapped,           // it passed the 32-bit counter's end between the readings
    OutsideLimits,          // the circumference found is one the unit cannot take
};

struct WheelCalibration {
    CalibrationFailure failure = CalibrationFailure::None;
    std::int64_t pulses = 0;  // the second count less the first
    // The circumference that makes the pulses the distance, exactly and as the unit takes it
    // (whole units of the field, a half to the even neighbour).
    double exactMm = 0;
    std::int64_t circumference = 0;
    std::uint16_t current = 0;  // the settings' circumference
    int mmPerUnit = 1;
    // How far the current circumference is off over 100 m: positive when the unit shows more.
    double errorOver100mMm = 0;
    double mmPerPulse = 0;    // the distance one pulse stands for
    double resultStepMm = 0;  // how far one pulse more or less moves the circumference found
    double turns = 0;         // of the wheel over the distance
    bool fewTurns = false;    // below kFewestSteadyTurns: the result is coarse

    bool ok() const { return failure == CalibrationFailure::None; }
};

// The circumference from a roll over `distanceMm` between the counts `before` and `after`. A
// roll backwards in two-direction counting counts as much as one forwards.
WheelCalibration CalibrateWheel(double distanceMm, const WheelSettings& settings,
                                std::int64_t before, std::int64_t after);

// The circumference field's limits, as the field table gives them.
std::uint32_t LowestCircumference();
std::uint32_t HighestCircumference();

}  // namespace protocol
