#pragma once

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <cstdint>
#include <optional>

#include "device/outcome.h"
#include "protocol/settings_model.h"
#include "protocol/wheel_calibration.h"

namespace device {
class Unit;
}

namespace ui {

class SettingsPanel;

// Calibrating the measuring wheel from the window: the count read before and after the user
// rolls the wheel over a known distance, the circumference that gives, and a button that puts it
// into the circumference box. It reads the count through the window's unit and writes nothing;
// the window's pulses per revolution, counting direction and range are the ones reckoned with,
// as they are what "保存设置" will send. Opened from the window's context menu.
class WheelCalibrationDialog : public QDialog {
    Q_OBJECT
  public:
    WheelCalibrationDialog(QWidget& window, device::Unit& unit,
                           const protocol::SettingsModel& model, SettingsPanel& settings);

    // The outcome of an exchange that the dialog started: taken, and true, when the dialog shows
    // it; false for any other, and for a failure, which the window tells in its words as always.
    bool TakeOutcome(const device::Outcome& outcome);

    QAction& openAction() { return openAction_; }
    QLineEdit& distanceBox() { return distanceBox_; }
    QComboBox& distanceUnitList() { return distanceUnitList_; }
    QPushButton& startButton() { return startButton_; }
    QPushButton& finishButton() { return finishButton_; }
    QPushButton& useButton() { return useButton_; }
    QLabel& resultLabel() { return result_; }

  private:
    enum class Reading { None, Start, Finish };

    void Begin();
    void Start();
    void Finish();
    void Use();
    void ShowResult(std::int64_t after);
    std::optional<double> DistanceOrSay();

    device::Unit& unit_;
    const protocol::SettingsModel& model_;
    SettingsPanel& settings_;
    QAction openAction_;
    QLineEdit distanceBox_;
    QComboBox distanceUnitList_;
    QPushButton startButton_;
    QPushButton finishButton_;
    QPushButton useButton_;
    QPushButton closeButton_;
    QLabel result_;
    Reading awaiting_ = Reading::None;
    std::int64_t before_ = 0;
    std::optional<protocol::WheelCalibration> found_;
};

}  // namespace ui
