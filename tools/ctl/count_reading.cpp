/*
 * Turns a unit's count text into pulses, the distance text of the overlay and a number for JSON,
 * all for the range the caller chooses.
 */
#include "count_reading.h"

#include <algorithm>
#include <iterator>
#include <limits>

#include "preview/overlay_content.h"
#include "protocol/settings_fields.h"

namespace ctl {

CountReading ReadCount(const protocol::SettingsValues& unit, const std::string& countText,
                       std::uint8_t range) {
    CountReading reading;
    reading.pulses = QString::fromStdString(countText).toLongLong();
    // Works on a copy, so the caller's settings keep their own range.
    protocol::SettingsValues values = unit;
    values.range = range;
    // Clamped, since a plain cast could change the sign: 3000000000 becomes 2147483647, while
    // `pulses` keeps the full value.
    const auto count = static_cast<std::int32_t>(
        std::clamp<qint64>(reading.pulses, std::numeric_limits<std::int32_t>::min(),
                           std::numeric_limits<std::int32_t>::max()));
    // "+012.340m": the overlay's own text, so that the number is the one on the screen.
    const QString shown = preview::MeasuredValueText(values, count);
    reading.distanceText = shown;
    const QString number = shown.chopped(1);
    bool numeric = false;
    const double metres = number.toDouble(&numeric);
    // "+012.340" gives 12.34; a text that is no number gives null rather than a false 0.
    reading.distance = numeric ? QJsonValue(metres) : QJsonValue(QJsonValue::Null);
    reading.rangeName =
        range < std::size(protocol::kRangeChoices)
            ? QString::fromUtf8(protocol::kRangeChoices[range].data(),
                                static_cast<qsizetype>(protocol::kRangeChoices[range].size()))
            : QString::number(range);
    return reading;
}

}  // namespace ctl
