#include "clock_text.h"

namespace preview {

protocol::ClockReading ClockReadingOf(const QDateTime& at) {
    const QDate date = at.date();
    const QTime time = at.time();
    return {date.year(),   date.month(),  date.day(),          time.hour(),
            time.minute(), time.second(), date.dayOfWeek() % 7};
}

std::optional<protocol::ClockReading> ParseClockText(const QString& text) {
    const QDateTime at = QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!at.isValid()) {
        return std::nullopt;
    }
    return ClockReadingOf(at);
}

}  // namespace preview
