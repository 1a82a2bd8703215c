#pragma once

#include "operations/window_context.h"

namespace ui {

// The local date and time, read as numbers in one go.
class SystemClock : public operations::Clock {
  public:
    protocol::ClockReading now() override;
};

}  // namespace ui
