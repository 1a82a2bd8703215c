/*
 * Runs a list's handlers for a selection made from code.
 */
#include "list_selection.h"

#include <QComboBox>

namespace ui {

void SelectListEntry(QComboBox& list, int index) {
    if (index < 0 || index >= list.count()) {
        return;
    }
    // setCurrentIndex emits nothing when the index stays the same, so the signal is sent by hand.
    if (list.currentIndex() == index) {
        emit list.currentIndexChanged(index);
    } else {
        list.setCurrentIndex(index);
    }
}

}  // namespace ui
