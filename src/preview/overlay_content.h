#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

#include "protocol/settings.h"
#include "protocol/settings_model.h"

namespace preview {

// What a line of the overlay shows.
enum class OverlayItem { Text, Time, Value };

// One line of overlay characters and the grid cell of its first character (row and column count
// from 1; nothing keeps them inside the grid: what falls off it is clipped, see OnGrid).
struct OverlayLine {
    int row = 1;
    int column = 1;
    QString text;
    OverlayItem item = OverlayItem::Text;

    bool operator==(const OverlayLine&) const = default;
};

// Whether a cell is on the unit's grid of 24 columns and 12 rows, one character to a cell: the
// unit draws nothing off it. The picture and the profile check both place characters by this.
bool OnGrid(int row, int column);

// The explanatory text as the unit receives it: through the encoder that the tool sends with and
// back, so a character outside the unit's code page shows as the replacement the unit gets.
QString ReceivedText(const std::u16string& text);

// The date and time in the time mode: 0 year to second, 1 month to second, 2 hour to second.
QString TimeText(std::uint8_t timeMode, const protocol::ClockReading& clock);

// count x circumference / pulses in metres with three decimals, signed, with the unit sign "m".
// The 1 km range shows three integer digits, the 10 km range four, and there the window labels
// the circumference in cm. A fixed-width field keeps only its low digits.
QString MeasuredValueText(const protocol::SettingsValues& values, std::int32_t count);

// Every line the unit draws for these settings, count and clock: the explanatory text (one line
// per text line, same column) when its switch is on, the date and time when its switch is on, and
// the measured value always.
std::vector<OverlayLine> OverlayLines(const protocol::SettingsModel& model, std::int32_t count,
                                      const protocol::ClockReading& clock);

}  // namespace preview
