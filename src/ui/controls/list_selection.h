#pragma once

class QComboBox;

namespace ui {

// Selects the entry at index and runs the list's selection handlers even when that entry was
// already selected, as a choice made by the user would. An index outside the list changes nothing.
void SelectListEntry(QComboBox& list, int index);

}  // namespace ui
