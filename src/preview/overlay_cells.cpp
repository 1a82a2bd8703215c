/*
 * Converts grid cells to frame pixels, and a frame point back to the item shown there by testing
 * it against the same rectangles.
 */
#include "overlay_cells.h"

#include <algorithm>

#include "overlay_geometry.h"

namespace preview {

using namespace geometry;

QRect CellRect(const protocol::SettingsValues& values, int row, int column) {
    // A width past the table takes the narrowest cell and reads nothing outside it.
    const int cellWidth =
        kCellWidths[std::min<std::size_t>(values.charWidth, kCellWidths.size() - 1)];
    // With width 0, spacing 4 and no shifts, row 2, column 3 starts at x = 16 + 2 x 28 = 72 and y
    // = 8 + 36 = 44.
    const int rowPitch = kCellHeight + values.lineSpacing * kLineSpacingStep;
    const int left = kOriginX + values.horizontalShift * kHorizontalShiftStep;
    const int top = kOriginY + values.verticalShift * kVerticalShiftStep;
    return {left + (column - 1) * cellWidth, top + (row - 1) * rowPitch, cellWidth, kCellHeight};
}

std::optional<OverlayItem> ItemAt(const std::vector<OverlayLine>& lines,
                                  const protocol::SettingsValues& values, QPoint at) {
    // The last line drawn is the one on top where two share a cell.
    for (auto line = lines.rbegin(); line != lines.rend(); ++line) {
        for (int i = 0; i < line->text.size(); ++i) {
            if (OnGrid(line->row, line->column + i) &&
                CellRect(values, line->row, line->column + i).contains(at)) {
                return line->item;
            }
        }
    }
    return std::nullopt;
}

}  // namespace preview
