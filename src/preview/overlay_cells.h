#pragma once

#include <QPoint>
#include <QRect>
#include <optional>
#include <vector>

#include "overlay_content.h"
#include "protocol/settings.h"

namespace preview {

// The pixels of one grid cell on the frame, as the shifts, the line spacing and the character
// width place it. The picture draws each character in its cell; a click is found by the same cells.
QRect CellRect(const protocol::SettingsValues& values, int row, int column);

// The item of the lines that shows a character in the cell under `at` (a point of the frame);
// none when no shown character is there. Cells off the grid are not drawn, so they hold nothing.
std::optional<OverlayItem> ItemAt(const std::vector<OverlayLine>& lines,
                                  const protocol::SettingsValues& values, QPoint at);

}  // namespace preview
