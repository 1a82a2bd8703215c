#pragma once

#include <QImage>
#include <cstdint>

#include "preview/overlay_renderer.h"
#include "support/window_doubles.h"
#include "ui/panels/overlay_panel.h"

namespace testsupport {

// The picture the window's overlay area must hold for a model and count at the tests' fixed
// clock: the frame drawn by the preview, at the area's scale.
inline QImage ExpectedOverlayPicture(const protocol::SettingsModel& model, std::int32_t count = 0) {
    return preview::OverlayRenderer(ui::OverlayPanel::kScale).render(model, count, FixedClock()());
}

}  // namespace testsupport
