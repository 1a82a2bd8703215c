/*
 * Links the count's buttons and boxes to the unit: the constructor wires the clicks, and each of
 * the four button handlers hands one request to the unit. Preset and SetAlarm first ask for an
 * optional value and send nothing when there is none, while Clear and ReadCount need no input. The
 * handlers take no result, so what the unit answers is dealt with elsewhere.
 */
#include "counter_panel.h"

#include <QLineEdit>
#include <QPushButton>

#include "box_value.h"
#include "click_filter.h"
#include "device/unit.h"
#include "numeric_fields.h"
#include "outcome_messages.h"
#include "settings_panel.h"
#include "ui_Form1.h"

namespace ui {

namespace {

// The sign travels in its own box; the value itself has no room for one.
const BoxRule kPresetRule{BoxToInt32ViaSingle,
                          QStringLiteral(QT_TRANSLATE_NOOP("Message", "预置测试值不能为空")),
                          QString(), kPresetNotNumeric};

}  // namespace

CounterPanel::CounterPanel(Ui::Form1& ui, device::Unit& unit, SettingsPanel& settings,
                           OutcomeMessages& messages, QObject* parent)
    : QObject(parent), ui_(ui), unit_(unit), settings_(settings), messages_(messages) {
    WatchNumericField(*ui.Text5, NumericField::Preset, messages);
    OnClick(ui.Text6, this, [this] { ToggleSign(); });
    connect(ui.Command2, &QPushButton::clicked, this, &CounterPanel::Preset);
    connect(ui.Command3, &QPushButton::clicked, this, &CounterPanel::Clear);
    connect(ui.Command4, &QPushButton::clicked, this, &CounterPanel::ReadCount);
    connect(ui.Command6, &QPushButton::clicked, this, &CounterPanel::SetAlarm);
}

void CounterPanel::ShowRangeUnit(const QString& unit) {
    ui_.Label22->setText(unit);
}

QAbstractButton& CounterPanel::setAlarmButton() {
    return *ui_.Command6;
}

// "+" becomes "-", anything else "+"; the preset value gets the focus.
void CounterPanel::ToggleSign() {
    ui_.Text6->setText(ui_.Text6->text() == QStringLiteral("+") ? QStringLiteral("-")
                                                                : QStringLiteral("+"));
    ui_.Text5->setFocus();
}

void CounterPanel::Preset() {
    if (const auto value = AcceptBox(*ui_.Text5, kPresetRule, messages_)) {
        // Sign and magnitude go as two arguments: "-" in Text6 with 250 in Text5 becomes
        // Preset(true, 250).
        unit_.Preset(ui_.Text6->text() == QStringLiteral("-"), static_cast<std::uint32_t>(*value));
    }
}

void CounterPanel::Clear() {
    unit_.Clear();
}

void CounterPanel::ReadCount() {
    unit_.ReadCount();
}

// The settings panel supplies the alarm value, so this handler reads no box itself; an empty
// optional starts no exchange.
void CounterPanel::SetAlarm() {
    if (const auto value = settings_.AlarmToSend()) {
        unit_.SetAlarm(*value);
    }
}

}  // namespace ui
