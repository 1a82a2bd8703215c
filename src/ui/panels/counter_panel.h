#pragma once

#include <QObject>
#include <QString>
#include <cstdint>

#include "device/outcome.h"

class QAbstractButton;
class QLabel;
class QLineEdit;

namespace Ui {
class Form1;
}

namespace device {
class Unit;
}

namespace ui {

class ExchangeOutcomes;
class OutcomeMessages;
class SettingsPanel;

// The unit's count and alarm: the preset value with its sign, preset, clear, read count, and the
// button that sets the alarm value of the settings on its own. Each button starts its exchange;
// the count read is told here, the other outcomes by the window's words.
class CounterPanel : public QObject {
    Q_OBJECT
  public:
    CounterPanel(Ui::Form1& ui, device::Unit& unit, SettingsPanel& settings,
                 OutcomeMessages& messages, ExchangeOutcomes& outcomes, QObject* parent = nullptr);

    // The unit beside the preset value.
    void ShowRangeUnit(const QString& unit);

    QAbstractButton& setAlarmButton();

  signals:
    // A count read that is a number, for the picture.
    void countRead(std::int32_t count);

  private slots:
    void Preset();
    void Clear();
    void ReadCount();
    void SetAlarm();

  private:
    void ToggleSign();
    bool CountArrived(const device::Outcome& outcome);

    QLineEdit& presetValue_;
    QLineEdit& presetSign_;  // "+" or "-", toggled by a click
    QLabel& presetUnit_;
    QAbstractButton& setAlarmButton_;
    device::Unit& unit_;
    SettingsPanel& settings_;
    OutcomeMessages& messages_;
};

}  // namespace ui
