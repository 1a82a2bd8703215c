/*
 * Connects two buttons and a clickable caption to their actions. A click on a button starts an
 * exchange with the unit and returns; the reply arrives later through the taker registered for
 * that kind of exchange, the query's going to a message and the dump's into the text box. The
 * caption needs no exchange: it works from the text in the settings panel.
 */
#include "diagnostics_panel.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#include "device/unit.h"
#include "protocol/hex_text.h"
#include "ui/controls/box_value.h"
#include "ui/controls/click_filter.h"
#include "ui/messages/outcome_messages.h"
#include "ui/panels/exchange_outcomes.h"
#include "ui/panels/settings_panel.h"
#include "ui_Form1.h"

namespace ui {

namespace {

// An outcome without a reply is turned into text as an empty byte list, so both takers can show it
// without a check of their own.
QString ReplyText(const device::Outcome& outcome) {
    return QString::fromStdString(protocol::HexText(outcome.reply.value_or(protocol::Bytes{})));
}

}  // namespace

DiagnosticsPanel::DiagnosticsPanel(Ui::Form1& ui, device::Unit& unit, const SettingsPanel& settings,
                                   OutcomeMessages& messages, ExchangeOutcomes& outcomes,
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
    // Returning true keeps the window from adding its own words of success or failure.
    outcomes.take(device::Exchange::DiagnosticQuery, [&messages](const device::Outcome& outcome) {
        messages.ShowDiagnosticReply(ReplyText(outcome));
        return true;
    });
    outcomes.take(device::Exchange::DiagnosticDump, [this](const device::Outcome& outcome) {
        dumpBox_.setPlainText(ReplyText(outcome));
        return true;
    });
}

void DiagnosticsPanel::Query() {
    unit_.ask(device::Exchange::DiagnosticQuery);
}

void DiagnosticsPanel::Dump() {
    unit_.ask(device::Exchange::DiagnosticDump);
}

QWidget& DiagnosticsPanel::dumpBox() {
    return dumpBox_;
}

void DiagnosticsPanel::ShowCircumferenceHex() {
    const auto value = BoxToInt16(settings_.circumferenceText().toStdString());
    if (!value) {
        return;
    }
    // Unsigned before the split, so that a negative value gives two plain bytes: -2 becomes 65534,
    // shown as "FF=FE". Neither half is padded, so 5 reads "0=5".
    const auto bytes = static_cast<std::uint16_t>(*value);
    circumferenceHex_.setText(QString::number(bytes / 256, 16).toUpper() + QLatin1Char('=') +
                              QString::number(bytes % 256, 16).toUpper());
}

}  // namespace ui
