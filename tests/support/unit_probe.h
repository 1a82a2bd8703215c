#pragma once

#include "device/unit.h"
#include "device/unit_internals.h"
#include "protocol/bytes.h"

namespace testsupport {

// What the unit's port holds, asked on the unit's thread after whatever was asked before.

inline bool PortOpen(device::Unit& unit) {
    bool open = false;
    device::UnitInternals::OnLink(unit,
                                  [&](seriallink::SerialLink& link) { open = link.isOpen(); });
    return open;
}

// 1 while the link drains arriving data, 0 once a reply wait has stopped that.
inline int Threshold(device::Unit& unit) {
    bool drains = false;
    device::UnitInternals::OnLink(
        unit, [&](seriallink::SerialLink& link) { drains = link.drainsArrivals(); });
    return drains ? 1 : 0;
}

inline int WaitingCount(device::Unit& unit) {
    int waiting = 0;
    device::UnitInternals::OnLink(
        unit, [&](seriallink::SerialLink& link) { waiting = link.waitingCount(); });
    return waiting;
}

}  // namespace testsupport
