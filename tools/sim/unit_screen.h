#pragma once

#include <QImage>
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>

#include "preview/overlay_renderer.h"
#include "protocol/settings.h"
#include "protocol/settings_model.h"
#include "virtual_unit.h"

namespace sim {

// How often the screen looks for a change: the PAL frame rate, 25 pictures a second at most.
inline constexpr std::chrono::milliseconds kScreenFramePeriod{40};

// What the unit overlays at one moment: everything the overlay picture is drawn from.
struct ScreenInputs {
    protocol::SettingsModel model;
    std::int32_t count = 0;
    protocol::ClockReading clock;

    bool operator==(const ScreenInputs&) const = default;
};

// The screen inputs of a unit in `state` at `now`: the received text at its row and column, the
// written settings with a previewed date/time row in place of the written one, the count as the
// unit's 32-bit counter holds it. With `clockRuns` false the clock stays at the stamp of the last
// write, so a picture can be compared with one drawn elsewhere from the same settings.
ScreenInputs ScreenOf(const UnitState& state, std::chrono::steady_clock::time_point now,
                      bool clockRuns);

// Follows a unit's screen: poll() draws a picture only when what the unit shows changed since the
// last picture, and hands it to `show`.
class ScreenFollower {
  public:
    ScreenFollower(const VirtualUnit& unit, bool clockRuns,
                   std::function<void(const QImage&)> show);

    bool poll();  // true when a picture was drawn

  private:
    const VirtualUnit& unit_;
    bool clockRuns_;
    std::function<void(const QImage&)> show_;
    preview::OverlayRenderer renderer_;
    std::optional<ScreenInputs> shown_;
};

}  // namespace sim
