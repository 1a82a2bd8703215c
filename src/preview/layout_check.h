#pragma once

#include <QString>
#include <utility>
#include <vector>

#include "overlay_content.h"
#include "protocol/settings_model.h"

namespace preview {

// One shown item on the grid: a line of the text (counted from 1), the date and time, or the
// value, with the cell of its first character and its length in characters.
struct PlacedItem {
    OverlayItem item = OverlayItem::Text;
    int textLine = 0;
    int row = 1;
    int column = 1;
    int length = 0;
};

// What the unit would show badly for a model. The command line and the window each put it in
// their own words.
struct LayoutWarning {
    enum class Kind { Overlap, Clipped, Replaced };
    Kind kind = Kind::Overlap;
    PlacedItem item;   // Overlap and Clipped
    PlacedItem other;  // Overlap: the item drawn before `item` on the shared cells
    // Overlap: the shared cells on the row, first to last.
    int firstColumn = 0;
    int lastColumn = 0;
    // Clipped: the characters off the grid; all of them when the row is past the last.
    int hidden = 0;
    bool offRows = false;
    // Replaced: a character of the text as written and as the unit shows it, with every place it
    // stands (line and character of the text, from 1).
    QString character;
    QString shownAs;
    std::vector<std::pair<int, int>> places;
};

// The shown items placed on the grid as the picture places them: items sharing a cell (overlap,
// each pair once), an item running past the last column or row (clipped), characters of the text
// the unit cannot show (replaced: one warning for each, in the order they first stand). Hidden
// items do not count; neither the count nor the clock changes the length of an item, so neither is
// asked for.
std::vector<LayoutWarning> CheckLayout(const protocol::SettingsModel& model);

}  // namespace preview
