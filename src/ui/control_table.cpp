#include "control_table.h"

#include <QComboBox>
#include <QLineEdit>
#include <iterator>

#include "box_value.h"
#include "list_selection.h"
#include "protocol/command.h"
#include "protocol/settings_fields.h"
#include "ui_Form1.h"

namespace ui {

namespace {

using protocol::SettingsField;
using protocol::SettingsFieldNamed;
using protocol::SettingsModel;
using protocol::SettingsValues;

// A field shown by a list (its position counts from the field's lowest value) or by a box.
struct ControlRow {
    QComboBox* Ui::Form1::*list;
    QLineEdit* Ui::Form1::*box;
    const SettingsField* field;
};

constexpr QComboBox* Ui::Form1::*kNoList = nullptr;
constexpr QLineEdit* Ui::Form1::*kNoBox = nullptr;

// The one map between the window's controls and the settings fields: the range first, then the
// values in the order the unit's reply carries them, then the text's place. A restore sets the
// lists in this order, then the boxes.
constexpr ControlRow kControlTable[] = {
    {&Ui::Form1::Combo16, kNoBox, &SettingsFieldNamed("range")},
    {&Ui::Form1::Combo2, kNoBox, &SettingsFieldNamed("time_row")},
    {&Ui::Form1::Combo4, kNoBox, &SettingsFieldNamed("time_column")},
    {kNoList, &Ui::Form1::Text4, &SettingsFieldNamed("pulses_per_revolution")},
    {kNoList, &Ui::Form1::Text2, &SettingsFieldNamed("circumference_mm")},
    {&Ui::Form1::Combo5, kNoBox, &SettingsFieldNamed("horizontal_shift")},
    {&Ui::Form1::Combo6, kNoBox, &SettingsFieldNamed("vertical_shift")},
    {&Ui::Form1::Combo7, kNoBox, &SettingsFieldNamed("line_spacing")},
    {&Ui::Form1::Combo11, kNoBox, &SettingsFieldNamed("time_mode")},
    {&Ui::Form1::Combo10, kNoBox, &SettingsFieldNamed("time_shown")},
    {&Ui::Form1::Combo8, kNoBox, &SettingsFieldNamed("text_shown")},
    {&Ui::Form1::Combo12, kNoBox, &SettingsFieldNamed("value_row")},
    {&Ui::Form1::Combo13, kNoBox, &SettingsFieldNamed("value_column")},
    {&Ui::Form1::Combo14, kNoBox, &SettingsFieldNamed("character_width")},
    {&Ui::Form1::Combo15, kNoBox, &SettingsFieldNamed("counting")},
    {kNoList, &Ui::Form1::Text3, &SettingsFieldNamed("alarm_mm")},
    {&Ui::Form1::Combo9, kNoBox, &SettingsFieldNamed("text_row")},
    {&Ui::Form1::Combo3, kNoBox, &SettingsFieldNamed("text_column")},
};

constexpr bool EveryFieldHasOneControl() {
    for (const SettingsField& field : protocol::kSettingsFields) {
        int controls = 0;
        for (const ControlRow& row : kControlTable) {
            controls += row.field == &field && (row.list == nullptr) != (row.box == nullptr);
        }
        if (controls != 1) {
            return false;
        }
    }
    return std::size(kControlTable) == std::size(protocol::kSettingsFields);
}
static_assert(EveryFieldHasOneControl(), "each settings field is shown by exactly one control");

// In the block and the stored settings but not in the unit's reply: the range, which start-up
// selects on its own.
bool StoredOnly(const SettingsField& field) {
    return protocol::InBlock(field) && !field.reported;
}

int ListOffset(const ControlRow& row) {
    return static_cast<int>(protocol::LimitsOf(*row.field).low);
}

std::uint32_t ValueOf(const Ui::Form1& ui, const ControlRow& row) {
    if (row.list) {
        return static_cast<std::uint32_t>((ui.*row.list)->currentIndex() + ListOffset(row));
    }
    // Numbers of up to 16 bits are read as 16-bit, wider ones as 32-bit.
    const BoxConversion convert = row.field->width <= 2 ? BoxToInt16 : BoxToInt32;
    return static_cast<std::uint32_t>(convert((ui.*row.box)->text().toStdString()).value_or(0));
}

// Lists select the entry of the value (none: the list stays as it was); boxes show the number.
void Show(Ui::Form1& ui, const ControlRow& row, const SettingsModel& model) {
    const std::uint32_t value = row.field->access.get(model);
    if (row.list) {
        SelectListEntry(*(ui.*row.list), static_cast<int>(value) - ListOffset(row));
    } else {
        (ui.*row.box)->setText(QString::number(value));
    }
}

template <typename Wanted>
void ShowRows(Ui::Form1& ui, const SettingsModel& model, Wanted wanted) {
    for (const ControlRow& row : kControlTable) {
        if (wanted(row)) {
            Show(ui, row, model);
        }
    }
}

SettingsModel ModelOf(const SettingsValues& values) {
    SettingsModel model;
    model.values = values;
    return model;
}

}  // namespace

std::uint8_t DeviceAddressOf(const Ui::Form1& ui) {
    return protocol::DeviceAddress(ui.Text1->text().toStdString()).value_or(0xFF);
}

SettingsModel ModelFromWindow(const Ui::Form1& ui) {
    SettingsModel model;
    for (const ControlRow& row : kControlTable) {
        row.field->access.set(model, ValueOf(ui, row));
    }
    model.address = DeviceAddressOf(ui);
    return model;
}

void PutReportedSettings(Ui::Form1& ui, const SettingsValues& values) {
    ShowRows(ui, ModelOf(values), [](const ControlRow& row) { return row.field->reported; });
}

void PutStoredSettings(Ui::Form1& ui, const SettingsValues& values) {
    // The lists first, the range among them, then the boxes.
    ShowRows(ui, ModelOf(values), [](const ControlRow& row) {
        return row.list != nullptr && protocol::InBlock(*row.field);
    });
    ShowRows(ui, ModelOf(values), [](const ControlRow& row) {
        return row.box != nullptr && protocol::InBlock(*row.field);
    });
}

QComboBox* ListOfField(Ui::Form1& ui, std::string_view key) {
    for (const ControlRow& row : kControlTable) {
        if (row.list != nullptr && row.field->key == key) {
            return ui.*row.list;
        }
    }
    return nullptr;
}

void PutProfileSettings(Ui::Form1& ui, const SettingsModel& model) {
    ShowRows(ui, model, [](const ControlRow& row) { return row.list != nullptr; });
    ShowRows(ui, model, [](const ControlRow& row) { return row.box != nullptr; });
}

void SelectModelLists(Ui::Form1& ui, const SettingsModel& model) {
    ShowRows(ui, model,
             [](const ControlRow& row) { return row.list != nullptr && !StoredOnly(*row.field); });
}

}  // namespace ui
