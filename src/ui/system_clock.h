#pragma once

#include "ui/window_context.h"

namespace ui {

// The local date and time, read as numbers in one go.
class SystemClock : public ui::Clock {
  public:
    protocol::ClockReading now() override;
};

}  // namespace ui
