/*
 * Places a model's overlay lines on the unit's grid and reports items that share cells, items that
 * run off it and text characters that arrive changed. CheckLayout takes its lines from
 * OverlayLines, the source the renderer draws from, so both judge one placement. It notes the
 * owner of each cell as it walks the items; the result lists clipped items first, then overlaps,
 * then replaced characters.
 */
#include "layout_check.h"

#include <map>
#include <utility>

#include "protocol/overlay_text.h"

namespace preview {

namespace {

constexpr protocol::ClockReading kAnyClock{2000, 1, 1, 0, 0, 0, 0};

// The characters of the text that the unit receives as something else: one warning for each,
// with every place it stands.
std::vector<LayoutWarning> Replaced(const std::u16string& text) {
    std::vector<LayoutWarning> warnings;
    std::map<char32_t, std::size_t> warningOf;
    for (const protocol::ReplacedCharacter& c : protocol::ReplacedCharacters(text)) {
        // The map keeps an index and not a pointer, because push_back may move the warnings. A
        // character seen again finds its first warning and only adds a place.
        const auto [found, added] = warningOf.try_emplace(c.codePoint, warnings.size());
        if (added) {
            LayoutWarning warning;
            warning.kind = LayoutWarning::Kind::Replaced;
            warning.character = QString::fromUcs4(&c.codePoint, 1);
            warning.shownAs = ReceivedText(warning.character.toStdU16String());
            warnings.push_back(warning);
        }
        warnings[found->second].places.emplace_back(c.line, c.column);
    }
    return warnings;
}

}  // namespace

std::vector<LayoutWarning> CheckLayout(const protocol::SettingsModel& model) {
    std::vector<PlacedItem> items;
    int textLine = 0;
    for (const OverlayLine& line : OverlayLines(model, 0, kAnyClock)) {
        // An empty text line is counted too, which keeps the number in step with the text; its
        // length of 0 takes no cell.
        textLine += line.item == OverlayItem::Text ? 1 : 0;
        items.push_back({line.item, line.item == OverlayItem::Text ? textLine : 0, line.row,
                         line.column, static_cast<int>(line.text.size())});
    }

    std::vector<LayoutWarning> warnings;
    // Which item holds each cell on the grid; each pair of items that meet is told once, with
    // the cells they share (one run of columns: both are runs on the same row).
    std::map<std::pair<int, int>, std::size_t> owner;
    std::map<std::pair<std::size_t, std::size_t>, std::pair<int, int>> shared;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const PlacedItem& item = items[i];
        int hidden = 0;
        for (int column = item.column; column < item.column + item.length; ++column) {
            if (!OnGrid(item.row, column)) {
                ++hidden;
                continue;
            }
            // The first item to reach a cell stays its owner, and the items stand in drawing
            // order, so the first index of a pair is the one drawn earlier.
            const auto [cell, added] = owner.try_emplace({item.row, column}, i);
            if (!added) {
                // Text in columns 1 to 10 and a 19-character time from column 8 on the same row
                // share 8 to 10; the time's columns 25 and 26 count as hidden.
                const auto [run, first] =
                    shared.try_emplace({cell->second, i}, std::pair{column, column});
                run->second.second = column;
            }
        }
        if (hidden > 0) {
            LayoutWarning warning;
            warning.kind = LayoutWarning::Kind::Clipped;
            warning.item = item;
            warning.hidden = hidden;
            // Column 1 is on the grid for any valid row, so this tests the row alone.
            warning.offRows = !OnGrid(item.row, 1);
            warnings.push_back(warning);
        }
    }
    for (const auto& [pair, columns] : shared) {
        LayoutWarning warning;
        warning.kind = LayoutWarning::Kind::Overlap;
        warning.other = items[pair.first];
        warning.item = items[pair.second];
        warning.firstColumn = columns.first;
        warning.lastColumn = columns.second;
        warnings.push_back(warning);
    }
    if (model.values.textDisplay != 0) {
        for (LayoutWarning& warning : Replaced(model.text)) {
            warnings.push_back(std::move(warning));
        }
    }
    return warnings;
}

}  // namespace preview
