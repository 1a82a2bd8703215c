/*
 * Applies a fixed table of start selections, row by row.
 */
#include "default_selections.h"

#include <QComboBox>
#include <utility>

#include "operations/list_selection.h"
#include "ui_Form1.h"

namespace ui {

void MakeDefaultSelections(Ui::Form1& ui) {
    // The number is a zero-based entry index: {ui.Combo2, 11} asks for the twelfth entry. Moving a
    // row changes when its handlers run relative to the others.
    const std::pair<QComboBox*, int> selections[] = {
        {ui.Combo1, 1},  {ui.Combo2, 11}, {ui.Combo4, 2},   {ui.Combo9, 0},  {ui.Combo3, 0},
        {ui.Combo8, 1},  {ui.Combo10, 1}, {ui.Combo5, 4},   {ui.Combo6, 32}, {ui.Combo7, 7},
        {ui.Combo11, 0}, {ui.Combo12, 0}, {ui.Combo13, 14}, {ui.Combo14, 1}, {ui.Combo15, 1},
    };
    for (const auto& [list, index] : selections) {
        operations::SelectListEntry(*list, index);
    }
}

}  // namespace ui
