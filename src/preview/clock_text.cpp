#include "clock_text.h"

#include <QRegularExpression>

namespace preview {

protocol::ClockReading ClockReadingOf(const QDateTime& at) {
    const QDate date = at.date();
    const QTime time = at.time();
    return {date.year(),   date.month(),  date.day(),          time.hour(),
            time.minute(), time.second(), date.dayOfWeek() % 7};
}

std::optional<protocol::ClockReading> ParseClockText(const QString& text) {
    // Four digits for the year, as the unit keeps it: Qt's own reading also takes a sign, and
    // "-2026" is no year the unit can show, as "0000" is none.
    static const QRegularExpression form(
        QStringLiteral("^[0-9]{4}-[0-9]{2}-[0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2}$"));
    if (!form.match(text).hasMatch()) {
        return std::nullopt;
    }
    const QDateTime at = QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!at.isValid()) {
        return std::nullopt;
    }
    return ClockReadingOf(at);
}

}  // namespace preview
