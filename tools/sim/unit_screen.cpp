/*
 * Reduces the unit's state to the values a picture depends on, and renders only when they differ
 * from those of the last picture.
 */
#include "unit_screen.h"

#include "unit_clock.h"

namespace sim {

ScreenInputs ScreenOf(const UnitState& state, std::chrono::steady_clock::time_point now,
                      bool clockRuns) {
    ScreenInputs screen;
    screen.model.text = state.text;
    screen.model.textRow = static_cast<std::uint8_t>(state.textRow);
    screen.model.textColumn = static_cast<std::uint8_t>(state.textColumn);
    screen.model.values = state.settings;
    // A negative preview means none. The preview counts from 0 and the setting from 1, so preview
    // 0 becomes row 1.
    if (state.timeRowPreview >= 0) {
        screen.model.values.timeRow = static_cast<std::uint8_t>(state.timeRowPreview + 1);
    }
    // The wider count wraps to 32 bits: 2147483648 becomes -2147483648.
    screen.count = static_cast<std::int32_t>(state.count);
    const auto sinceStamp = clockRuns
                                ? std::chrono::floor<std::chrono::seconds>(now - state.clockSetAt)
                                : std::chrono::seconds(0);
    screen.clock = UnitClock(state.clock, sinceStamp);
    return screen;
}

ScreenFollower::ScreenFollower(const VirtualUnit& unit, bool clockRuns,
                               std::function<void(const QImage&)> show)
    : unit_(unit), clockRuns_(clockRuns), show_(std::move(show)) {}

bool ScreenFollower::poll() {
    ScreenInputs screen = ScreenOf(unit_.state(), std::chrono::steady_clock::now(), clockRuns_);
    // An empty shown_ equals no screen, so the first poll draws.
    if (shown_ == screen) {
        return false;
    }
    show_(renderer_.render(screen.model, screen.count, screen.clock));
    shown_ = std::move(screen);
    return true;
}

}  // namespace sim
