#pragma once

#include <cstdint>

#include "protocol/settings.h"

namespace Ui {
class Form1;
}

namespace operations {

// The unit address from the hidden box Text1; 0xFF, the unit's default, when it is not hex.
std::uint8_t DeviceAddressOf(const Ui::Form1& ui);

// The settings the window holds, as they go on the line. The numeric boxes must have passed the
// write-all checks.
protocol::SettingsValues SettingsFromWindow(const Ui::Form1& ui);

// Puts the settings the unit reported into the window, in the order the reply carries them. A
// value that no entry of its list carries leaves that list as it was; the range is not touched.
void PutSettingsIntoWindow(Ui::Form1& ui, const protocol::SettingsValues& values);

}  // namespace operations
