#include "counter_panel.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "device/unit.h"
#include "protocol/settings_model.h"
#include "ui/controls/box_value.h"
#include "ui/controls/click_filter.h"
#include "ui/messages/outcome_messages.h"
#include "ui/panels/exchange_outcomes.h"
#include "ui/panels/settings_panel.h"
#include "ui_Form1.h"

namespace ui {

namespace {

// The sign travels in its own box; the value itself has no room for one. It is sent even when
// zero.
const NumberBox kPresetBox{
    {1, protocol::kPresetLimit},
    {.empty = QT_TRANSLATE_NOOP("Message", "预置测试值不能为空"),
     .notNumber = QT_TRANSLATE_NOOP("Message", "预置测试值必须为%1-%2mm的十进制数"),
     .tooLarge = QT_TRANSLATE_NOOP("Message", "预置测试值不能大于%1mm"),
     .reset = 100000},
    BoxToInt32ViaSingle};

}  // namespace

CounterPanel::CounterPanel(Ui::Form1& ui, device::Unit& unit, SettingsPanel& settings,
                           OutcomeMessages& messages, ExchangeOutcomes& outcomes, QObject* parent)
    : QObject(parent),
      presetValue_(*ui.Text5),
      presetSign_(*ui.Text6),
      presetUnit_(*ui.Label22),
      setAlarmButton_(*ui.Command6),
      unit_(unit),
      settings_(settings),
      messages_(messages) {
    WatchBox(presetValue_, kPresetBox, messages);
    OnClick(&presetSign_, this, [this] { ToggleSign(); });
    connect(ui.Command2, &QPushButton::clicked, this, &CounterPanel::Preset);
    connect(ui.Command3, &QPushButton::clicked, this, &CounterPanel::Clear);
    connect(ui.Command4, &QPushButton::clicked, this, &CounterPanel::ReadCount);
    connect(ui.Command6, &QPushButton::clicked, this, &CounterPanel::SetAlarm);
    outcomes.take(device::Exchange::ReadCount,
                  [this](const device::Outcome& outcome) { return CountArrived(outcome); });
}

void CounterPanel::ShowRangeUnit(const QString& unit) {
    presetUnit_.setText(unit);
}

QAbstractButton& CounterPanel::setAlarmButton() {
    return setAlarmButton_;
}

// "+" becomes "-", anything else "+"; the preset value gets the focus.
void CounterPanel::ToggleSign() {
    presetSign_.setText(presetSign_.text() == QStringLiteral("+") ? QStringLiteral("-")
                                                                  : QStringLiteral("+"));
    presetValue_.setFocus();
}

void CounterPanel::Preset() {
    if (const auto value = AcceptBox(presetValue_, kPresetBox, messages_)) {
        unit_.preset(presetSign_.text() == QStringLiteral("-"), static_cast<std::uint32_t>(*value));
    }
}

void CounterPanel::Clear() {
    unit_.clear();
}

void CounterPanel::ReadCount() {
    unit_.ask(device::Exchange::ReadCount);
}

// A count read is shown as the unit meant it; a failed read is left to the window's words.
bool CounterPanel::CountArrived(const device::Outcome& outcome) {
    if (!outcome.ok()) {
        return false;
    }
    const QString count = QString::fromStdString(*outcome.countText);
    // A count the unit's words do not make a number of leaves the picture's as it was.
    bool isNumber = false;
    const int value = count.toInt(&isNumber);
    if (isNumber) {
        emit countRead(value);
    }
    messages_.ShowCount(count);
    return true;
}

void CounterPanel::SetAlarm() {
    if (const auto value = settings_.AlarmToSend()) {
        unit_.setAlarm(*value);
    }
}

}  // namespace ui
