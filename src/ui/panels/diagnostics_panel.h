#pragma once

#include <QObject>
#include <QString>

class QAbstractButton;
class QLabel;
class QPlainTextEdit;
class QWidget;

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

// The controls the user does not see: the diagnostic query and dump with the box that shows the
// dump, and the label that shows the circumference's two bytes. Each reply is shown as it came, a
// time-out's empty one too.
class DiagnosticsPanel : public QObject {
    Q_OBJECT
  public:
    DiagnosticsPanel(Ui::Form1& ui, device::Unit& unit, const SettingsPanel& settings,
                     OutcomeMessages& messages, ExchangeOutcomes& outcomes,
                     QObject* parent = nullptr);

    // The circumference's two bytes as the settings block carries them, e.g. 1000 -> "3=E8". A
    // box that holds no number leaves the caption as it is.
    void ShowCircumferenceHex();

    // The dump's box, which takes Enter itself.
    QWidget& dumpBox();

  private slots:
    void Query();
    void Dump();

  private:
    QPlainTextEdit& dumpBox_;
    QLabel& circumferenceHex_;
    device::Unit& unit_;
    const SettingsPanel& settings_;
};

}  // namespace ui
