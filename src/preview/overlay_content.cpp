/*
 * Builds the lines of characters that the overlay shows, each with its grid position, from the
 * settings, a count and a clock reading. OverlayLines gathers them: the text passes through the
 * code page and is split at its line breaks, while TimeText and MeasuredValueText format the other
 * two. Positions are passed on unchecked, and callers ask OnGrid about each cell.
 */
#include "overlay_content.h"

#include <QRegularExpression>
#include <cstdlib>

#include "overlay_geometry.h"
#include "protocol/overlay_text.h"
#include "protocol/received_text.h"
#include "protocol/settings_fields.h"

namespace preview {

namespace {

// Looked up by name at compile time, so the comparisons below follow the order of the choice
// lists.
constexpr std::uint8_t kMonthToSecond = protocol::ChoicePosition("time_mode", "month-second");
constexpr std::uint8_t kHourToSecond = protocol::ChoicePosition("time_mode", "hour-second");
constexpr std::uint8_t kTenKilometreRange = protocol::ChoicePosition("range", "10km");

QString TwoDigits(int value) {
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

std::int64_t PowerOfTen(int exponent) {
    std::int64_t value = 1;
    for (int i = 0; i < exponent; ++i) {
        value *= 10;
    }
    return value;
}

}  // namespace

bool OnGrid(int row, int column) {
    return row >= 1 && row <= geometry::kRows && column >= 1 && column <= geometry::kColumns;
}

QString ReceivedText(const std::u16string& text) {
    const protocol::Bytes bytes = protocol::EncodeOverlayText(text);
    return QString::fromStdU16String(protocol::DecodeOverlayText(bytes));
}

QString TimeText(std::uint8_t timeMode, const protocol::ClockReading& clock) {
    const QString time =
        TwoDigits(clock.hour) + u':' + TwoDigits(clock.minute) + u':' + TwoDigits(clock.second);
    const QString monthDay = TwoDigits(clock.month) + u'-' + TwoDigits(clock.day);
    switch (timeMode) {
        case kHourToSecond:
            return time;
        case kMonthToSecond:
            return monthDay + u' ' + time;
        // Any mode other than the two named ones gets the full date, so an unknown value still
        // gives a line.
        default:
            return QStringLiteral("%1").arg(clock.year, 4, 10, QLatin1Char('0')) + u'-' + monthDay +
                   u' ' + time;
    }
}

QString MeasuredValueText(const protocol::SettingsValues& values, std::int32_t count) {
    const bool tenKilometres = values.range == kTenKilometreRange;
    const int integerDigits = tenKilometres ? 4 : 3;
    const int width = integerDigits + 4;  // the digits, the point and three decimals
    const QString sign = count < 0 ? QStringLiteral("-") : QStringLiteral("+");
    // Without pulses there is nothing to divide by, so dashes fill the field at its normal length:
    // "+---.---m" in the three-digit range.
    if (values.pulses == 0) {
        return sign + QString(width, u'-').replace(integerDigits, 1, u'.') + u'm';
    }
    // At most 2^31 x 65535 x 10: far inside 64 bits, so neither end of the count overflows.
    const std::int64_t magnitude = std::llabs(static_cast<std::int64_t>(count));
    // A circumference in centimetres becomes millimetres here; in the other ranges the number is
    // taken as millimetres already.
    const std::int64_t millimetresPerTurn =
        std::int64_t{values.circumference} * (tenKilometres ? 10 : 1);
    // Multiplying first leaves a single truncation at the end. A count of 1500 with circumference
    // 300 and 1000 pulses gives 450 mm, shown as "+000.450m".
    const std::int64_t millimetres = magnitude * millimetresPerTurn / values.pulses;
    // The remainder keeps the low digits: with three integer digits, 1234567 mm becomes 234567 and
    // shows as "234.567".
    const std::int64_t shown = millimetres % PowerOfTen(integerDigits + 3);
    const QString digits = QStringLiteral("%1").arg(shown, width - 1, 10, QLatin1Char('0'));
    return sign + digits.left(integerDigits) + u'.' + digits.right(3) + u'm';
}

std::vector<OverlayLine> OverlayLines(const protocol::SettingsModel& model, std::int32_t count,
                                      const protocol::ClockReading& clock) {
    const protocol::SettingsValues& values = model.values;
    std::vector<OverlayLine> lines;
    if (values.textDisplay != 0 && !model.text.empty()) {
        // The two-character break comes first in the pattern; otherwise it would count as two
        // breaks and add an empty line.
        static const QRegularExpression kLineBreak(QStringLiteral("\r\n|\n|\r"));
        const QStringList textLines = ReceivedText(model.text).split(kLineBreak);
        for (int i = 0; i < textLines.size(); ++i) {
            lines.push_back({model.textRow + i, model.textColumn, textLines[i], OverlayItem::Text});
        }
    }
    if (values.timeDisplay != 0) {
        lines.push_back({values.timeRow, values.timeColumn, TimeText(values.timeMode, clock),
                         OverlayItem::Time});
    }
    lines.push_back({values.valueRow, values.valueColumn, MeasuredValueText(values, count),
                     OverlayItem::Value});
    // The order is the drawing order: text, time, value. ItemAt and CheckLayout rely on it to tell
    // which item lies on top.
    return lines;
}

}  // namespace preview
