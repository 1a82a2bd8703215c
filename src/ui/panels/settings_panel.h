#pragma once

#include <QObject>
#include <QPalette>
#include <QString>
#include <QTimer>
#include <array>
#include <cstdint>
#include <optional>

#include "preview/overlay_content.h"
#include "protocol/settings.h"
#include "protocol/settings_model.h"

class QAbstractButton;
class QComboBox;
class QLabel;
class QLineEdit;

namespace Ui {
class Form1;
}

namespace ui {

class OutcomeMessages;

// The settings of the parameter frame: the layout lists, the measuring boxes with their field
// checks, the hidden range and address, and the two buttons that write and read them. It keeps
// the window's settings model in step with its controls (all but the text, which the text panel
// gives).
class SettingsPanel : public QObject {
    Q_OBJECT
  public:
    SettingsPanel(Ui::Form1& ui, protocol::SettingsModel& model, OutcomeMessages& messages,
                  QObject* parent = nullptr);

    // Start-up: the first range, then every list of the model at the model's value.
    void SelectFirstRange();
    void SelectDefaults(const protocol::SettingsModel& model);
    // The settings the unit reported, in the order its reply carries them; the range and the
    // text's place keep theirs. Filling in starts no exchange: the time-row preview stays quiet.
    void ShowReported(const protocol::SettingsValues& values);
    // The settings stored by the last acknowledged write: the lists, then the boxes.
    void ShowStored(const protocol::SettingsValues& values);
    // The text's place as the last acknowledged write sent it; a row or column outside its list
    // leaves that list as it was.
    void ShowTextPlace(int row, int column);

    // A profile's settings, every control; like a fill from the unit it starts no exchange.
    void ShowProfile(const protocol::SettingsModel& model);

    // Before a write: every box of the field table, in its order; the first that cannot be sent is
    // reported (and emptied when it is zero), and false.
    bool CheckBoxesForWrite();
    // Before the alarm is set on its own: the alarm value, or none after its message.
    std::optional<std::uint32_t> AlarmToSend();
    QString circumferenceText() const;
    // A circumference found for the wheel, into its box as if typed there.
    void ShowCircumference(std::int64_t circumference);

    // The row and column lists that place an item of the overlay: the row list takes the focus
    // and both are marked for a moment, so that the user sees which controls move the item.
    void ShowItemLists(preview::OverlayItem item);
    // The lists marked now (none when no item was chosen lately).
    std::array<QComboBox*, 2> markedLists() const { return marked_; }

    QAbstractButton& saveButton();
    QAbstractButton& readBackButton();

  signals:
    // A new date/time row chosen by the user or by start-up (the unit previews it).
    void timeRowChosen(std::uint8_t rowIndex, std::uint8_t address);
    // The unit beside the lengths: "mm" for the 1 km range, "cm" otherwise.
    void rangeUnitChanged(const QString& unit);
    // The model took a new value from a control.
    void modelChanged();

  private:
    void Collect();
    void ShowRangeUnits();
    void UnmarkLists();

    Ui::Form1& ui_;
    QComboBox& rangeList_;
    QComboBox& timeRowList_;
    QLineEdit& circumferenceBox_;
    QLineEdit& alarmBox_;
    QLabel& circumferenceUnit_;
    QLabel& alarmUnit_;
    QAbstractButton& saveButton_;
    QAbstractButton& readBackButton_;
    protocol::SettingsModel& model_;
    OutcomeMessages& messages_;
    // While the controls are filled from the unit or a profile: no time-row preview.
    bool filling_ = false;
    std::array<QComboBox*, 2> marked_{};
    std::array<QPalette, 2> unmarkedPalettes_;
    QTimer markTime_;
};

}  // namespace ui
