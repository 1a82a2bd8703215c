/*
 * Builds the window, joins its controls to their handlers and runs start-up in two stages. The
 * constructor creates the widgets and connects them, so the selections that Load() makes already
 * reach the handlers. Load() restores the text, baud rate and port, then starts a one-shot timer
 * whose tick restores the settings. During an exchange the unit's started and finished signals
 * switch the input hold on and off, and the outcome is shown before exchangeEnded goes out.
 */
#include "form1.h"

#include <QEvent>

#include "action_wiring.h"
#include "actions.h"
#include "click_filter.h"
#include "control_table.h"
#include "exchange_hold.h"
#include "numeric_fields.h"
#include "port_choice.h"
#include "stored_file_messages.h"
#include "stored_state.h"
#include "ui/list_selection.h"
#include "ui/text_length.h"
#include "ui_Form1.h"
#include "window_handlers.h"
#include "window_icon.h"
#include "window_keys.h"

namespace ui {

Form1::Form1(const QString& programDir, ui::MessageSink& messages, ui::Clock& clock,
             Form1Options options)
    : ui_(std::make_unique<Ui::Form1>()),
      messages_(messages),
      unit_(options.portTable ? std::move(*options.portTable)
                              : PortTableOfFolder(programDir, portsFileFailure_),
            device::UnitOptions{.settlePause = options.settlePause,
                                .clock = [&clock] { return clock.now(); }}),
      context_{*ui_, unit_, messages_, clock, programDir},
      hold_(new ExchangeHold(*this)) {
    // setupUi creates the widgets, so it must come before ConnectHandlers, which dereferences
    // them.
    ui_->setupUi(this);
    // With CustomizeWindowHint the title bar gets the parts named here; the maximize button is
    // left out.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setWindowIcon(WindowIcon());
    timer2_.setSingleShot(true);
    timer2_.setInterval(options.startupDelay);
    ConnectHandlers();
}

// Defined here, where Ui::Form1 is a complete type, as unique_ptr needs that to delete it.
Form1::~Form1() = default;

void Form1::ConnectHandlers() {
    Ui::Form1& ui = *ui_;
    QObject* scope = &handlerScope_;
    connect(ui.Combo1, &QComboBox::currentIndexChanged, scope,
            [this] { PortChosen(context_, startupDone_); });
    connect(ui.Combo22, &QComboBox::currentIndexChanged, scope, [this] { BaudChosen(context_); });
    connect(ui.Combo16, &QComboBox::currentIndexChanged, scope, [this] { ShowRangeUnits(*ui_); });
    connect(ui.RichTextBox1, &QPlainTextEdit::textChanged, scope,
            [this] { ui::EditorTextChanged(context_); });
    WatchNumericFields(ui, context_.messages);
    OnClick(ui.Text6, scope, [this] { ToggleSign(*ui_); });
    OnClick(ui.Label18, scope, [] { OpenMakerWebPage(); });
    WireActions(context_, scope);
    connect(&unit_, &device::Unit::started, scope, [this] { hold_->begin(); });
    connect(&unit_, &device::Unit::finished, scope,
            [this](const device::Outcome& outcome) { ExchangeFinished(outcome); });
    new WindowKeys(*this, *ui.Command10, *ui.Command6, {ui.RichTextBox1, ui.Text7});
    connect(&timer2_, &QTimer::timeout, this, &Form1::StartupTick);
}

void Form1::ExchangeFinished(const device::Outcome& outcome) {
    // The hold ends first, so the busy cursor is gone while the outcome is shown. showingOutcome_
    // keeps busy() true meanwhile, and it is cleared before the signal so that a receiver finds
    // the window free unless the unit is busy again.
    hold_->end();
    showingOutcome_ = true;
    ShowOutcome(context_, outcome);
    showingOutcome_ = false;
    emit exchangeEnded();
}

bool Form1::Load() {
    // PortChosen receives this flag, so the port selections made below count as part of start-up.
    startupDone_ = false;
    ShowFileFailure(context_, portsFileFailure_);
    ui::SelectListEntry(*ui_->Combo16, 0);
    LoadStoredText(context_);
    ui::SelectListEntry(*ui_->Combo1, 1);
    SelectModelLists(*ui_, protocol::DefaultSettingsModel());
    unit_.setSettings(QStringLiteral("9600,n,8,1"));
    RestoreBaudRate(context_);
    // Without a port the timer never starts: startupDone_ stays false and the settings are not
    // restored.
    if (!RestorePortChoice(context_)) {
        return false;
    }
    ui_->Combo1->setEnabled(true);
    timer2_.start();
    return true;
}

void Form1::StartupTick() {
    timer2_.stop();
    // Set before the restore, so handlers that it triggers see start-up as finished.
    startupDone_ = true;
    RestoreSettings(context_);
}

void Form1::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    ui::ShowTextLengthOnResize(*ui_);
}

void Form1::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange) {
        ui::ShowTextLengthOnResize(*ui_);
    }
}

}  // namespace ui
