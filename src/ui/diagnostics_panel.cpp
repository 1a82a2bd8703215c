/*
 * Passes the two diagnostic requests to the unit and shows a dump that the caller supplies as
 * text. A click on Label21 works without the unit: it splits the circumference into its high and
 * low byte.
 */
#include "diagnostics_panel.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#include "box_value.h"
#include "click_filter.h"
#include "device/unit.h"
#include "settings_panel.h"
#include "ui_Form1.h"

namespace ui {

DiagnosticsPanel::DiagnosticsPanel(Ui::Form1& ui, device::Unit& unit, const SettingsPanel& settings,
                                   QObject* parent)
    : QObject(parent), ui_(ui), unit_(unit), settings_(settings) {
    connect(ui.Command7, &QPushButton::clicked, this, &DiagnosticsPanel::Query);
    connect(ui.Command1, &QPushButton::clicked, this, &DiagnosticsPanel::Dump);
    OnClick(ui.Label21, this, [this] { ShowCircumferenceHex(); });
}

void DiagnosticsPanel::Query() {
    unit_.DiagnosticQuery();
}

void DiagnosticsPanel::Dump() {
    unit_.DiagnosticDump();
}

void DiagnosticsPanel::ShowDump(const QString& hexText) {
    ui_.Text7->setPlainText(hexText);
}

QWidget& DiagnosticsPanel::dumpBox() {
    return *ui_.Text7;
}

void DiagnosticsPanel::ShowCircumferenceHex() {
    const auto value = BoxToInt16(settings_.circumferenceText().toStdString());
    if (!value) {
        return;
    }
    // The unsigned view keeps the bit pattern of a negative value, so -2 becomes 65534 and shows
    // as FF=FE; dividing the signed value would give negative parts.
    const auto bytes = static_cast<std::uint16_t>(*value);
    // The parts are not padded: 2000 is 7 * 256 + 208 and shows as 7=D0.
    ui_.Label21->setText(QString::number(bytes / 256, 16).toUpper() + QLatin1Char('=') +
                         QString::number(bytes % 256, 16).toUpper());
}

}  // namespace ui
