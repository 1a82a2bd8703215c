/*
 * Carries settings between the window's lists and boxes and a SettingsModel by walking
 * protocol::kSettingsFields. A field's control is looked up by object name at each use, so the
 * state stays in the widgets and in the model passed around. Reading goes through ValueOf and
 * writing through Show; the functions that write differ in the fields their predicate admits and
 * in whether lists go before boxes. FillFieldLists has to run before values are shown, because an
 * empty list has no entry to select.
 */
#include "control_table.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>

#include "protocol/command.h"
#include "ui/controls/box_value.h"
#include "ui/controls/field_controls.h"
#include "ui/controls/list_selection.h"
#include "ui/program/translation_contexts.h"
#include "ui_Form1.h"

namespace ui {

namespace {

using protocol::SettingsField;
using protocol::SettingsModel;
using protocol::SettingsValues;

// The form itself: every control of the table is one of its children.
QWidget& FormOf(const Ui::Form1& ui) {
    return *ui.Frame1->parentWidget();
}

template <typename Control>
Control* ControlOf(const Ui::Form1& ui, const SettingsField& field) {
    // The type must match as well as the name: asking for a QLineEdit where the form has a
    // QComboBox finds nothing and ends in qFatal. Callers choose the type by ShownInBox first and
    // may then use the result unchecked.
    const std::string_view objectName = ControlOfField(field).control;
    // A string_view need not end in a null character, so its length is passed along, here and in
    // the %.*s below.
    const QString name =
        QString::fromUtf8(objectName.data(), static_cast<qsizetype>(objectName.size()));
    Control* control = FormOf(ui).findChild<Control*>(name);
    if (control == nullptr) {
        qFatal("the form has no %s named %s for the settings field %.*s",
               Control::staticMetaObject.className(), qPrintable(name),
               static_cast<int>(field.key.size()), field.key.data());
    }
    return control;
}

// In the block and the stored settings but not in the unit's reply: the range, which start-up
// selects on its own.
bool StoredOnly(const SettingsField& field) {
    return protocol::InBlock(field) && !field.reported;
}

// A list's first entry stands for the field's lowest value.
int ListOffset(const SettingsField& field) {
    return static_cast<int>(protocol::LimitsOf(field).low);
}

std::uint32_t ValueOf(const Ui::Form1& ui, const SettingsField& field) {
    if (!ShownInBox(field)) {
        // The index counts from 0, so the low limit is added back: index 2 in a list that starts
        // at 1 gives 3. This needs a chosen entry, since the index is -1 without one.
        return static_cast<std::uint32_t>(ControlOf<QComboBox>(ui, field)->currentIndex() +
                                          ListOffset(field));
    }
    // Reading is silent: no limits are compared and no message is shown.
    return static_cast<std::uint32_t>(
        BoxConversionOf(field)(ControlOf<QLineEdit>(ui, field)->text().toStdString()).value_or(0));
}

// Lists select the entry of the value (none: the list stays as it was); boxes show the number.
void Show(Ui::Form1& ui, const SettingsField& field, const SettingsModel& model) {
    const std::uint32_t value = field.access.get(model);
    if (ShownInBox(field)) {
        // setText emits textChanged when the text differs, so a check tied to the box's text also
        // runs for values put in by the program.
        ControlOf<QLineEdit>(ui, field)->setText(QString::number(value));
    } else {
        // The reverse of ValueOf: value 3 with a low limit of 1 selects index 2.
        SelectListEntry(*ControlOf<QComboBox>(ui, field),
                        static_cast<int>(value) - ListOffset(field));
    }
}

template <typename Wanted>
void ShowFields(Ui::Form1& ui, const SettingsModel& model, Wanted wanted) {
    for (const SettingsField& field : protocol::kSettingsFields) {
        if (wanted(field)) {
            Show(ui, field, model);
        }
    }
}

// The lists first, then the boxes.
template <typename Wanted>
void ShowListsThenBoxes(Ui::Form1& ui, const SettingsModel& model, Wanted wanted) {
    // Two passes make the order independent of where the protocol's table places its boxes.
    ShowFields(ui, model, [&](const SettingsField& f) { return !ShownInBox(f) && wanted(f); });
    ShowFields(ui, model, [&](const SettingsField& f) { return ShownInBox(f) && wanted(f); });
}

SettingsModel ModelOf(const SettingsValues& values) {
    // The accessors of a field take a whole model, so bare values are wrapped in one whose other
    // members keep their defaults.
    SettingsModel model;
    model.values = values;
    return model;
}

}  // namespace

void FillFieldLists(Ui::Form1& ui) {
    for (const SettingsField& field : protocol::kSettingsFields) {
        if (ShownInBox(field)) {
            continue;
        }
        QComboBox& list = *ControlOf<QComboBox>(ui, field);
        // Entries already present would shift the indexes against the field's values. A second
        // call stops here too, as the first one has filled the lists.
        if (list.count() != 0) {
            qFatal("the list %s has entries of its own; the settings field %.*s gives them",
                   qPrintable(list.objectName()), static_cast<int>(field.key.size()),
                   field.key.data());
        }
        // The first entry added to an empty list becomes the current one, which would run
        // selection handlers too early. The blocker lasts to the end of this round and so covers
        // the reset to -1.
        const QSignalBlocker quiet(list);
        if (field.kind == protocol::FieldKind::Number) {
            // Both limits get an entry: low 1 and high 4 give four, with 4 at index 3.
            for (std::uint32_t value = field.low; value <= field.high; ++value) {
                list.addItem(QString::number(value));
            }
        } else {
            for (const char* word : ControlOfField(field).words) {
                list.addItem(QCoreApplication::translate(kForm1Context, word));
            }
        }
        // As the form left it: nothing chosen until start-up chooses.
        list.setCurrentIndex(-1);
    }
}

QComboBox* ListOf(Ui::Form1& ui, const SettingsField& field) {
    return ShownInBox(field) ? nullptr : ControlOf<QComboBox>(ui, field);
}

QLineEdit* BoxOf(Ui::Form1& ui, const SettingsField& field) {
    return ShownInBox(field) ? ControlOf<QLineEdit>(ui, field) : nullptr;
}

std::uint8_t DeviceAddressOf(const Ui::Form1& ui) {
    return protocol::DeviceAddress(ui.Text1->text().toStdString()).value_or(0xFF);
}

SettingsModel ModelFromWindow(const Ui::Form1& ui) {
    SettingsModel model;
    for (const SettingsField& field : protocol::kSettingsFields) {
        field.access.set(model, ValueOf(ui, field));
    }
    // The address is no field of the table, so the loop does not set it.
    model.address = DeviceAddressOf(ui);
    return model;
}

void PutReportedSettings(Ui::Form1& ui, const SettingsValues& values) {
    ShowFields(ui, ModelOf(values), [](const SettingsField& field) { return field.reported; });
}

void PutStoredSettings(Ui::Form1& ui, const SettingsValues& values) {
    ShowListsThenBoxes(ui, ModelOf(values), protocol::InBlock);
}

void PutProfileSettings(Ui::Form1& ui, const SettingsModel& model) {
    ShowListsThenBoxes(ui, model, [](const SettingsField&) { return true; });
}

void PutTextPlace(Ui::Form1& ui, const SettingsModel& model) {
    ShowFields(ui, model, [](const SettingsField& field) {
        return field.key == "text_row" || field.key == "text_column";
    });
}

void SelectModelLists(Ui::Form1& ui, const SettingsModel& model) {
    ShowFields(ui, model,
               [](const SettingsField& field) { return !ShownInBox(field) && !StoredOnly(field); });
}

QComboBox* ListOfField(Ui::Form1& ui, std::string_view key) {
    for (const SettingsField& field : protocol::kSettingsFields) {
        if (field.key == key) {
            return ListOf(ui, field);
        }
    }
    // An unknown key and a field shown in a box both give null.
    return nullptr;
}

}  // namespace ui
