#pragma once

#include "ui/window_context.h"

namespace ui {

// The computer's local date and time, for the window.
class SystemClock : public ui::Clock {
  public:
    protocol::ClockReading now() override;
};

}  // namespace ui
