#pragma once

#include "ui/message_sink.h"

namespace ui {

// The computer's local date and time, for the window.
class SystemClock : public ui::Clock {
  public:
    protocol::ClockReading now() override;
};

}  // namespace ui
