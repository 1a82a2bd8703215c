/*
 * Turns a typed distance and two count readings into the circumference a measuring wheel needs.
 * The parsers answer bad text with an empty optional; the calculation then works on plain numbers
 * and reports what went wrong as a failure code inside its result. The accepted circumferences
 * come from the settings field table at compile time, so the calculation's last check and the two
 * limit getters at the end cannot drift apart.
 */
#include "wheel_calibration.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

#include "numbers.h"
#include "settings_fields.h"

namespace protocol {

namespace {

constexpr FieldLimits kCircumferenceLimits = LimitsOf(SettingsFieldNamed("circumference_mm"));

std::optional<double> WithinCalibrationLimits(std::optional<double> mm) {
    // Written as !(x > 0) so that a NaN is refused along with 0 and negative distances.
    if (!mm || !(*mm > 0) || *mm > kLongestCalibrationMm) {
        return std::nullopt;
    }
    return mm;
}

}  // namespace

std::optional<double> CalibrationDistanceMm(std::string_view number, DistanceUnit unit) {
    const std::optional<double> value = DecimalValue(number);
    if (!value) {
        return std::nullopt;
    }
    return WithinCalibrationLimits(*value * MillimetresPer(unit));
}

std::optional<double> CalibrationDistanceMm(std::string_view text) {
    // The longer suffixes come first: "10mm" also ends in "m", and matching that would leave "10m"
    // as the number.
    constexpr std::pair<std::string_view, DistanceUnit> kSuffixes[] = {
        {"mm", DistanceUnit::Millimetres},
        {"cm", DistanceUnit::Centimetres},
        {"m", DistanceUnit::Metres},
    };
    for (const auto& [suffix, unit] : kSuffixes) {
        if (text.ends_with(suffix)) {
            return CalibrationDistanceMm(text.substr(0, text.size() - suffix.size()), unit);
        }
    }
    return CalibrationDistanceMm(text, DistanceUnit::Metres);
}

std::optional<std::int64_t> CountValue(std::string_view countText) {
    const bool flagged = countText.starts_with('-');
    const std::string magnitude(flagged ? countText.substr(1) : countText);
    const std::size_t firstDigit = magnitude.starts_with('-') ? 1 : 0;
    // strtoll would skip leading blanks and take a plus sign, so the first character after the
    // signs must be a digit.
    if (magnitude.size() <= firstDigit ||
        !std::isdigit(static_cast<unsigned char>(magnitude[firstDigit]))) {
        return std::nullopt;
    }
    char* end = nullptr;
    errno = 0;
    const long long value = std::strtoll(magnitude.c_str(), &end, 10);
    if (errno != 0 || end != magnitude.c_str() + magnitude.size() ||
        value < std::numeric_limits<std::int32_t>::min() ||
        value > std::numeric_limits<std::int32_t>::max()) {
        return std::nullopt;
    }
    return flagged ? -value : value;
}

WheelCalibration CalibrateWheel(double distanceMm, const WheelSettings& settings,
                                std::int64_t before, std::int64_t after) {
    WheelCalibration result;
    result.current = settings.circumference;
    result.mmPerUnit = settings.mmPerUnit;
    result.pulses = after - before;
    if (settings.pulsesPerRevolution == 0) {
        result.failure = CalibrationFailure::NoPulsesPerRevolution;
        return result;
    }
    // A real roll moves the count by far less than half the counter's span; a jump of more is
    // the counter running over its end.
    if (result.pulses > std::numeric_limits<std::int32_t>::max() ||
        result.pulses < -std::int64_t{std::numeric_limits<std::int32_t>::max()}) {
        result.failure = CalibrationFailure::CountWrapped;
        return result;
    }
    if (result.pulses == 0) {
        result.failure = CalibrationFailure::NoPulses;
        return result;
    }
    if (settings.forwardOnly && result.pulses < 0) {
        result.failure = CalibrationFailure::CountedBackwards;
        return result;
    }
    const auto counted = static_cast<double>(std::llabs(result.pulses));
    const double perRevolution = settings.pulsesPerRevolution;
    // For 10 m, 1000 pulses per revolution and 9500 counted: 10000 * 1000 / 9500 = 1052.63 mm,
    // taken as 1053, or as 105 where the field counts in centimetres; 9.5 turns set fewTurns.
    result.exactMm = distanceMm * perRevolution / counted;
    result.circumference =
        static_cast<std::int64_t>(RoundHalfEven(result.exactMm / settings.mmPerUnit));
    result.mmPerPulse = distanceMm / counted;
    result.resultStepMm = result.exactMm / counted;
    result.turns = counted / perRevolution;
    result.fewTurns = result.turns < kFewestSteadyTurns;
    // With 1000 mm set in the example above this gives -5000 mm: the unit shows 95 m for a true
    // 100 m.
    result.errorOver100mMm =
        100'000.0 * (settings.circumference * settings.mmPerUnit - result.exactMm) / result.exactMm;
    // Checked last, so a refused circumference still comes with the figures that explain it.
    if (result.circumference < kCircumferenceLimits.low ||
        result.circumference > kCircumferenceLimits.high) {
        result.failure = CalibrationFailure::OutsideLimits;
    }
    return result;
}

std::uint32_t LowestCircumference() {
    return kCircumferenceLimits.low;
}

std::uint32_t HighestCircumference() {
    return kCircumferenceLimits.high;
}

}  // namespace protocol
