#pragma once

#include <array>
#include <iterator>

#include "protocol/settings_fields.h"

// Where the unit puts its characters on the video. The unit's own pixel geometry is not
// published: these numbers approximate it on a PAL frame, chosen so that the default settings
// fit and every setting moves or resizes the overlay the way a user expects. They all live here.
namespace preview::geometry {

inline constexpr int kFrameWidth = 720;
inline constexpr int kFrameHeight = 576;

inline constexpr int kRows = protocol::kScreenRows;
inline constexpr int kColumns = protocol::kScreenColumns;

// Top left of row 1, column 1 with both shifts at 0.
inline constexpr int kOriginX = 16;
inline constexpr int kOriginY = 8;
// Pixels per step of the horizontal and the vertical shift (0..63 each).
inline constexpr int kHorizontalShiftStep = 2;
inline constexpr int kVerticalShiftStep = 2;

// A row's height before the line spacing, and the pixels each step of line spacing (0..15) adds.
inline constexpr int kCellHeight = 32;
inline constexpr int kLineSpacingStep = 1;

// A cell's width for each character width, widest (0) to narrowest (3); one character per cell.
inline constexpr std::array<int, 4> kCellWidths = {28, 26, 24, 22};
static_assert(kCellWidths.size() == std::size(protocol::kCharacterWidthChoices),
              "one cell width for each character width");

// The characters: their pixel height, and the dark outline that keeps them readable on any
// background.
inline constexpr int kGlyphPixels = 28;
inline constexpr int kOutlinePixels = 2;

}  // namespace preview::geometry
