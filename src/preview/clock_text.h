#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

#include "protocol/settings.h"

namespace preview {

// The fields of a local date and time.
protocol::ClockReading ClockReadingOf(const QDateTime& at);

// "YYYY-MM-DD hh:mm:ss" (24-hour clock) into a clock reading with its weekday; nullopt when the
// text is not such a date and time.
std::optional<protocol::ClockReading> ParseClockText(const QString& text);

}  // namespace preview
