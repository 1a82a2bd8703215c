#pragma once

#include <cstdint>
#include <string_view>

#include "protocol/settings.h"
#include "protocol/settings_fields.h"
#include "protocol/settings_model.h"

class QComboBox;
class QLineEdit;

namespace Ui {
class Form1;
}

namespace ui {

// The window's controls of the settings fields, as its own table names them: a list, or a box
// for a field with box words. A control the form lacks stops the program at once.

// Start-up, once: every list of the table takes its entries from its field, the numbers from
// its limits, the words of a switch or a choice in the window's language.
void FillFieldLists(Ui::Form1& ui);

// The control of a field: its list (none when a box shows it) or its box (none when a list does).
QComboBox* ListOf(Ui::Form1& ui, const protocol::SettingsField& field);
QLineEdit* BoxOf(Ui::Form1& ui, const protocol::SettingsField& field);

// The unit address from the hidden box Text1; 0xFF, the unit's default, when it is not hex.
std::uint8_t DeviceAddressOf(const Ui::Form1& ui);

// Everything "保存设置" sends but the text, as the window's controls hold it. A box that holds no
// number gives 0.
protocol::SettingsModel ModelFromWindow(const Ui::Form1& ui);

// The settings the unit reported. A value that no entry of its list carries leaves that list as it
// was; the range is not touched.
void PutReportedSettings(Ui::Form1& ui, const protocol::SettingsValues& values);

// The settings stored by the last acknowledged write: the lists first, the range among them, then
// the boxes, so that a box's field check speaks with the lists already set.
void PutStoredSettings(Ui::Form1& ui, const protocol::SettingsValues& values);

// A profile: every control, the lists first (the range among them), then the boxes.
void PutProfileSettings(Ui::Form1& ui, const protocol::SettingsModel& model);

// The text's row and column lists take the model's.
void PutTextPlace(Ui::Form1& ui, const protocol::SettingsModel& model);

// Start-up: every list of the model takes the model's value (the range and the boxes keep theirs).
void SelectModelLists(Ui::Form1& ui, const protocol::SettingsModel& model);

// The list that shows the settings field of this key; none when a box shows it.
QComboBox* ListOfField(Ui::Form1& ui, std::string_view key);

}  // namespace ui
