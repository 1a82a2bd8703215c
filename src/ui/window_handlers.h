#pragma once

namespace Ui {
class Form1;
}

namespace ui {

// The preset's sign box: "+" becomes "-", anything else "+"; the preset value gets the focus.
void ToggleSign(Ui::Form1& ui);

// The unit beside the preset, alarm and circumference: mm for the 1 km range, cm otherwise.
void ShowRangeUnits(Ui::Form1& ui);

// The maker's web page in the default browser; the outcome is not reported.
void OpenMakerWebPage();

}  // namespace ui
