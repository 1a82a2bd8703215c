#include "control_table.h"

#include <QComboBox>
#include <QLineEdit>
#include <type_traits>

#include "box_value.h"
#include "list_selection.h"
#include "protocol/command.h"
#include "ui_Form1.h"

namespace ui {

namespace {

using protocol::SettingsModel;
using protocol::SettingsValues;

// How a control's state becomes the value: a list's position, its position + 1 (lists that
// count from 1), or a box's number.
enum class Conversion { Position, PositionPlusOne, Number16, Number32 };

// Which settings carry the field besides the write.
enum class Carried {
    ReportedAndStored,  // the unit's settings reply and "cs.txt"
    StoredOnly,         // "cs.txt" only (the range)
    TextPlace,          // the text's row and column: neither
};

struct FieldAccess {
    std::uint32_t (*get)(const SettingsModel&);
    void (*set)(SettingsModel&, std::uint32_t);
};

template <auto member>
constexpr FieldAccess ValuesField() {
    return {[](const SettingsModel& m) { return static_cast<std::uint32_t>(m.values.*member); },
            [](SettingsModel& m, std::uint32_t v) {
                using Field = std::remove_reference_t<decltype(m.values.*member)>;
                m.values.*member = static_cast<Field>(v);
            }};
}

template <auto member>
constexpr FieldAccess ModelField() {
    return {[](const SettingsModel& m) { return static_cast<std::uint32_t>(m.*member); },
            [](SettingsModel& m, std::uint32_t v) {
                using Field = std::remove_reference_t<decltype(m.*member)>;
                m.*member = static_cast<Field>(v);
            }};
}

struct ControlRow {
    QComboBox* Ui::Form1::*list;
    QLineEdit* Ui::Form1::*box;
    Conversion conversion;
    FieldAccess field;
    Carried carried;
};

constexpr QComboBox* Ui::Form1::*kNoList = nullptr;
constexpr QLineEdit* Ui::Form1::*kNoBox = nullptr;

// The one map between the window's controls and the settings: the range first, then the values in
// the order the unit's reply carries them, then the text's place.
const ControlRow kControlTable[] = {
    {&Ui::Form1::Combo16, kNoBox, Conversion::Position, ValuesField<&SettingsValues::range>(),
     Carried::StoredOnly},
    {&Ui::Form1::Combo2, kNoBox, Conversion::PositionPlusOne,
     ValuesField<&SettingsValues::timeRow>(), Carried::ReportedAndStored},
    {&Ui::Form1::Combo4, kNoBox, Conversion::PositionPlusOne,
     ValuesField<&SettingsValues::timeColumn>(), Carried::ReportedAndStored},
    {kNoList, &Ui::Form1::Text4, Conversion::Number16, ValuesField<&SettingsValues::pulses>(),
     Carried::ReportedAndStored},
    {kNoList, &Ui::Form1::Text2, Conversion::Number16,
     ValuesField<&SettingsValues::circumference>(), Carried::ReportedAndStored},
    {&Ui::Form1::Combo5, kNoBox, Conversion::Position,
     ValuesField<&SettingsValues::horizontalShift>(), Carried::ReportedAndStored},
    {&Ui::Form1::Combo6, kNoBox, Conversion::Position,
     ValuesField<&SettingsValues::verticalShift>(), Carried::ReportedAndStored},
    {&Ui::Form1::Combo7, kNoBox, Conversion::Position, ValuesField<&SettingsValues::lineSpacing>(),
     Carried::ReportedAndStored},
    {&Ui::Form1::Combo11, kNoBox, Conversion::Position, ValuesField<&SettingsValues::timeMode>(),
     Carried::ReportedAndStored},
    {&Ui::Form1::Combo10, kNoBox, Conversion::Position, ValuesField<&SettingsValues::timeDisplay>(),
     Carried::ReportedAndStored},
    {&Ui::Form1::Combo8, kNoBox, Conversion::Position, ValuesField<&SettingsValues::textDisplay>(),
     Carried::ReportedAndStored},
    {&Ui::Form1::Combo12, kNoBox, Conversion::PositionPlusOne,
     ValuesField<&SettingsValues::valueRow>(), Carried::ReportedAndStored},
    {&Ui::Form1::Combo13, kNoBox, Conversion::PositionPlusOne,
     ValuesField<&SettingsValues::valueColumn>(), Carried::ReportedAndStored},
    {&Ui::Form1::Combo14, kNoBox, Conversion::Position, ValuesField<&SettingsValues::charWidth>(),
     Carried::ReportedAndStored},
    {&Ui::Form1::Combo15, kNoBox, Conversion::Position, ValuesField<&SettingsValues::direction>(),
     Carried::ReportedAndStored},
    {kNoList, &Ui::Form1::Text3, Conversion::Number32, ValuesField<&SettingsValues::alarm>(),
     Carried::ReportedAndStored},
    {&Ui::Form1::Combo9, kNoBox, Conversion::PositionPlusOne, ModelField<&SettingsModel::textRow>(),
     Carried::TextPlace},
    {&Ui::Form1::Combo3, kNoBox, Conversion::PositionPlusOne,
     ModelField<&SettingsModel::textColumn>(), Carried::TextPlace},
};

int ListOffset(Conversion conversion) {
    return conversion == Conversion::PositionPlusOne ? 1 : 0;
}

std::uint32_t ValueOf(const Ui::Form1& ui, const ControlRow& row) {
    if (row.list) {
        return static_cast<std::uint32_t>((ui.*row.list)->currentIndex() +
                                          ListOffset(row.conversion));
    }
    const BoxConversion convert = row.conversion == Conversion::Number16 ? BoxToInt16 : BoxToInt32;
    return static_cast<std::uint32_t>(convert((ui.*row.box)->text().toStdString()).value_or(0));
}

// Lists select the entry of the value (none: the list stays as it was); boxes show the number.
void Show(Ui::Form1& ui, const ControlRow& row, const SettingsModel& model) {
    const std::uint32_t value = row.field.get(model);
    if (row.list) {
        SelectListEntry(*(ui.*row.list), static_cast<int>(value) - ListOffset(row.conversion));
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
        row.field.set(model, ValueOf(ui, row));
    }
    model.address = DeviceAddressOf(ui);
    return model;
}

void PutReportedSettings(Ui::Form1& ui, const SettingsValues& values) {
    ShowRows(ui, ModelOf(values),
             [](const ControlRow& row) { return row.carried == Carried::ReportedAndStored; });
}

void PutStoredSettings(Ui::Form1& ui, const SettingsValues& values) {
    ShowRows(ui, ModelOf(values), [](const ControlRow& row) {
        return row.list != nullptr && row.carried != Carried::TextPlace;
    });
    ShowRows(ui, ModelOf(values), [](const ControlRow& row) { return row.box != nullptr; });
}

void SelectModelLists(Ui::Form1& ui, const SettingsModel& model) {
    ShowRows(ui, model, [](const ControlRow& row) {
        return row.list != nullptr && row.carried != Carried::StoredOnly;
    });
}

}  // namespace ui
