#pragma once

class QWidget;

namespace ui {

// The form was drawn for its Chinese captions. A translated caption whose text would reach the
// control beside it on its right is moved left, into the free room before it, so that it ends a
// space before that control; the form keeps its size and every other control its place.
void KeepCaptionsOffTheirNeighbours(QWidget& form);

}  // namespace ui
