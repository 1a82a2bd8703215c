#pragma once

namespace Ui {
class Form1;
}

namespace ui {

// The selections every start begins with, made in order so that each list's handler runs.
void MakeDefaultSelections(Ui::Form1& ui);

}  // namespace ui
