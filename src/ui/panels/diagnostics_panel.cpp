#include "diagnostics_panel.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#include "device/unit.h"
#include "ui/controls/box_value.h"
#include "ui/controls/click_filter.h"
#include "ui/panels/settings_panel.h"
#include "ui_Form1.h"

namespace ui {

DiagnosticsPanel::DiagnosticsPanel(Ui::Form1& ui, device::Unit& unit, const SettingsPanel& settings,
                                   QObject* parent)
    : QObject(parent),
      dumpBox_(*ui.Text7),
      circumferenceHex_(*ui.Label21),
      unit_(unit),
      settings_(settings) {
    QPushButton& queryButton = *ui.Command7;
    QPushButton& dumpButton = *ui.Command1;
    connect(&queryButton, &QPushButton::clicked, this, &DiagnosticsPanel::Query);
    connect(&dumpButton, &QPushButton::clicked, this, &DiagnosticsPanel::Dump);
    OnClick(&circumferenceHex_, this, [this] { ShowCircumferenceHex(); });
}

void DiagnosticsPanel::Query() {
    unit_.Ask(device::Exchange::DiagnosticQuery);
}

void DiagnosticsPanel::Dump() {
    unit_.Ask(device::Exchange::DiagnosticDump);
}

void DiagnosticsPanel::ShowDump(const QString& hexText) {
    dumpBox_.setPlainText(hexText);
}

QWidget& DiagnosticsPanel::dumpBox() {
    return dumpBox_;
}

void DiagnosticsPanel::ShowCircumferenceHex() {
    const auto value = BoxToInt16(settings_.circumferenceText().toStdString());
    if (!value) {
        return;
    }
    const auto bytes = static_cast<std::uint16_t>(*value);
    circumferenceHex_.setText(QString::number(bytes / 256, 16).toUpper() + QLatin1Char('=') +
                              QString::number(bytes % 256, 16).toUpper());
}

}  // namespace ui
