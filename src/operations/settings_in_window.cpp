/*
 * Converts between the window's boxes and lists and the settings values exchanged with the unit.
 * Both directions must agree on each list: those showing numbers are filled by matching the
 * entry's text, the others by position. Reading does not validate, so the boxes have to be checked
 * beforehand.
 */
#include "settings_in_window.h"

#include <QComboBox>
#include <QLineEdit>
#include <string>

#include "box_value.h"
#include "list_selection.h"
#include "protocol/command.h"
#include "ui_Form1.h"

namespace operations {

namespace {

// Lists of numbers carry the number itself (position + 1 or + 0); the others their position.
std::uint8_t ListByte(const QComboBox* list, int offset) {
    // With offset 1 the first entry, at index 0, gives 1. A list with no selection has index -1,
    // which gives 0 with offset 1 and 255 with offset 0.
    return static_cast<std::uint8_t>(list->currentIndex() + offset);
}

std::int32_t BoxNumber(const QLineEdit* box, BoxConversion convert) {
    // Text that does not convert counts as 0 without any report, which is why the boxes are
    // checked first.
    return convert(box->text().toStdString()).value_or(0);
}

void SelectEntryWithText(QComboBox* list, unsigned number) {
    // Matching the text frees the caller from knowing where the list starts: 3 selects the entry
    // "3" at whatever position it has.
    SelectListEntry(*list, list->findText(QString::number(number), Qt::MatchExactly));
}

}  // namespace

std::uint8_t DeviceAddressOf(const Ui::Form1& ui) {
    // value_or also lets a command be sent when the box holds no usable address.
    return protocol::DeviceAddress(ui.Text1->text().toStdString()).value_or(0xFF);
}

protocol::SettingsValues SettingsFromWindow(const Ui::Form1& ui) {
    protocol::SettingsValues v;
    // Offset 1 marks the lists counted from 1: rows and columns here and at Combo12 and Combo13.
    v.timeRow = ListByte(ui.Combo2, 1);
    v.timeColumn = ListByte(ui.Combo4, 1);
    v.pulses = static_cast<std::uint16_t>(BoxNumber(ui.Text4, BoxToInt16));
    v.circumference = static_cast<std::uint16_t>(BoxNumber(ui.Text2, BoxToInt16));
    v.horizontalShift = ListByte(ui.Combo5, 0);
    v.verticalShift = ListByte(ui.Combo6, 0);
    v.lineSpacing = ListByte(ui.Combo7, 0);
    v.timeMode = ListByte(ui.Combo11, 0);
    v.timeDisplay = ListByte(ui.Combo10, 0);
    v.textDisplay = ListByte(ui.Combo8, 0);
    v.valueRow = ListByte(ui.Combo12, 1);
    v.valueColumn = ListByte(ui.Combo13, 1);
    v.charWidth = ListByte(ui.Combo14, 0);
    v.direction = ListByte(ui.Combo15, 0);
    v.alarm = static_cast<std::uint32_t>(BoxNumber(ui.Text3, BoxToInt32));
    v.range = ListByte(ui.Combo16, 0);
    return v;
}

void PutSettingsIntoWindow(Ui::Form1& ui, const protocol::SettingsValues& v) {
    // A change in this list can raise the row preview, which sends on an open port, so the caller
    // closes the port before the fill.
    SelectEntryWithText(ui.Combo2, v.timeRow);
    SelectEntryWithText(ui.Combo4, v.timeColumn);
    ui.Text4->setText(QString::number(v.pulses));
    ui.Text2->setText(QString::number(v.circumference));
    SelectEntryWithText(ui.Combo5, v.horizontalShift);
    SelectEntryWithText(ui.Combo6, v.verticalShift);
    SelectEntryWithText(ui.Combo7, v.lineSpacing);
    // The value is the position itself here, the reverse of ListByte with offset 0.
    SelectListEntry(*ui.Combo11, v.timeMode);
    SelectListEntry(*ui.Combo10, v.timeDisplay);
    SelectListEntry(*ui.Combo8, v.textDisplay);
    SelectEntryWithText(ui.Combo12, v.valueRow);
    SelectEntryWithText(ui.Combo13, v.valueColumn);
    SelectListEntry(*ui.Combo14, v.charWidth);
    SelectListEntry(*ui.Combo15, v.direction);
    ui.Text3->setText(QString::number(v.alarm));
}

}  // namespace operations
