#pragma once

#include <QJsonValue>
#include <QString>
#include <cstdint>
#include <string>

#include "protocol/settings.h"

namespace ctl {

// A count with the distance the unit overlays for it.
struct CountReading {
    qint64 pulses = 0;
    QString distanceText;  // as the overlay shows it: "+012.340m"
    QJsonValue distance;   // the same in metres; null when the pulses per revolution are 0
    QString rangeName;     // "1km"
};

// The count as the unit reported it, the distance from the unit's pulses per revolution and
// circumference in `range` (a position of the range's choices), as the overlay draws it.
CountReading ReadCount(const protocol::SettingsValues& unit, const std::string& countText,
                       std::uint8_t range);

}  // namespace ctl
