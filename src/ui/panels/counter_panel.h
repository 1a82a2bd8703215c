#pragma once

#include <QObject>
#include <QString>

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

class OutcomeMessages;
class SettingsPanel;

// The unit's count and alarm: the preset value with its sign, preset, clear, read count, and the
// button that sets the alarm value of the settings on its own. Each button starts its exchange;
// the outcome is told by the window.
class CounterPanel : public QObject {
    Q_OBJECT
  public:
    CounterPanel(Ui::Form1& ui, device::Unit& unit, SettingsPanel& settings,
                 OutcomeMessages& messages, QObject* parent = nullptr);

    // The unit beside the preset value.
    void ShowRangeUnit(const QString& unit);

    QAbstractButton& setAlarmButton();

  private slots:
    void Preset();
    void Clear();
    void ReadCount();
    void SetAlarm();

  private:
    void ToggleSign();

    QLineEdit& presetValue_;
    QLineEdit& presetSign_;  // "+" or "-", toggled by a click
    QLabel& presetUnit_;
    QAbstractButton& setAlarmButton_;
    device::Unit& unit_;
    SettingsPanel& settings_;
    OutcomeMessages& messages_;
};

}  // namespace ui
