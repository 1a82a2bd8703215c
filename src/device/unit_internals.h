#pragma once

#include <functional>

#include "link/serial_link.h"
#include "unit.h"

namespace device {

// The unit's port, reached on the unit's thread for a look inside (whether arrivals drain, the
// waiting input, the line it is open on). The caller waits for the unit's thread,
// which the unit's own interface never does; only diagnostics and tests use this.
class UnitInternals {
  public:
    static void OnLink(Unit& unit, const std::function<void(seriallink::SerialLink&)>& call);
};

}  // namespace device
