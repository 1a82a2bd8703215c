#include "form1.h"

#include <QCloseEvent>
#include <QEvent>
#include <string_view>

#include "link/comm_errors.h"
#include "protocol/stored_text.h"
#include "ui/controls/caption_room.h"
#include "ui/dialogs/wheel_calibration_dialog.h"
#include "ui/messages/stored_file_messages.h"
#include "ui/panels/counter_panel.h"
#include "ui/panels/diagnostics_panel.h"
#include "ui/panels/overlay_panel.h"
#include "ui/panels/port_panel.h"
#include "ui/panels/profile_panel.h"
#include "ui/panels/settings_panel.h"
#include "ui/panels/text_panel.h"
#include "ui/panels/unit_search_panel.h"
#include "ui/program/translation_contexts.h"
#include "ui/window/exchange_life.h"
#include "ui/window/save_sequence.h"
#include "ui/window/window_icon.h"
#include "ui/window/window_keys.h"
#include "ui_Form1.h"

namespace ui {

namespace {

const QString kOverlayShownKey = QStringLiteral("overlay/shown");

}  // namespace

Form1::Form1(const QString& programDir, ui::MessageSink& messages, device::ClockReader clock,
             Form1Options options)
    : ui_(std::make_unique<Ui::Form1>()),
      messages_(messages),
      files_(programDir, messages_),
      unit_(options.portTable ? std::move(*options.portTable)
                              : PortTableOfFolder(programDir, portsFile_),
            device::UnitOptions{.settlePause = options.settlePause, .clock = clock}) {
    ui_->setupUi(this);
    // The Chinese captions are the form's own; a translation's may need room.
    if (QCoreApplication::translate(kForm1Context, "行") != QStringLiteral("行")) {
        KeepCaptionsOffTheirNeighbours(*this);
    }
    controlsSize_ = size();
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setWindowIcon(WindowIcon());

    textPanel_ = std::make_unique<TextPanel>(*ui_, messages_);
    settingsPanel_ = std::make_unique<SettingsPanel>(*ui_, model_, messages_);
    portPanel_ = std::make_unique<PortPanel>(*ui_, unit_, files_, messages_);
    if (options.portMonitor) {
        portPanel_->FollowAdapters(*options.portMonitor);
    }
    counterPanel_ =
        std::make_unique<CounterPanel>(*ui_, unit_, *settingsPanel_, messages_, outcomes_);
    diagnosticsPanel_ =
        std::make_unique<DiagnosticsPanel>(*ui_, unit_, *settingsPanel_, messages_, outcomes_);
    preferences_ = std::make_unique<PreferencesFile>(options.preferencesFile);
    profilePanel_ = std::make_unique<ProfilePanel>(
        *this, *textPanel_, *settingsPanel_, model_, messages_, *preferences_,
        options.fileChooser ? *options.fileChooser : fileDialogs_);
    life_ = std::make_unique<ExchangeLife>(*this, unit_, options.closeGrace);
    save_ = std::make_unique<SaveSequence>(unit_, model_, files_, *preferences_, *textPanel_,
                                           *settingsPanel_, messages_, *life_, outcomes_);
    outcomes_.take(device::Exchange::ReadBack, [this](const device::Outcome& outcome) {
        if (outcome.ok()) {
            settingsPanel_->ShowReported(*outcome.settings);
        }
        return false;
    });
    searchPanel_ = std::make_unique<UnitSearchPanel>(*this, unit_, *portPanel_, *life_, messages_);

    model_.text = textPanel_->text().toStdU16String();
    overlayPanel_ = std::make_unique<OverlayPanel>(model_, std::move(clock), this);
    connect(textPanel_.get(), &TextPanel::textChanged, this, [this](const QString& text) {
        model_.text = text.toStdU16String();
        overlayPanel_->ModelChanged();
    });
    connect(settingsPanel_.get(), &SettingsPanel::modelChanged, overlayPanel_.get(),
            &OverlayPanel::ModelChanged);
    connect(overlayPanel_.get(), &OverlayPanel::itemClicked, settingsPanel_.get(),
            &SettingsPanel::ShowItemLists);
    connect(&unit_, &device::Unit::writeProgress, overlayPanel_.get(), &OverlayPanel::ShowProgress);
    overlayAction_.setText(
        QCoreApplication::translate(kOverlayContext, QT_TRANSLATE_NOOP("Overlay", "叠加画面")));
    overlayAction_.setCheckable(true);
    overlayAction_.setShortcut(Qt::Key_F2);
    addAction(&overlayAction_);
    // The area is offered by the window's context menu (and F2), outside the form's
    // controls, so that hiding it gives back exactly the form's 512 x 422 window.
    setContextMenuPolicy(Qt::ActionsContextMenu);
    const bool shown = preferences_->value(kOverlayShownKey, true).toBool();
    overlayAction_.setChecked(shown);
    ShowOverlayArea(shown);
    // Connected after the remembered choice is shown: only the user's choice is stored.
    connect(&overlayAction_, &QAction::toggled, this, [this](bool shown) {
        preferences_->setValue(kOverlayShownKey, shown);
        ShowOverlayArea(shown);
    });
    wheelCalibration_ =
        std::make_unique<WheelCalibrationDialog>(*this, unit_, model_, *settingsPanel_);
    connect(settingsPanel_.get(), &SettingsPanel::timeRowChosen, this,
            [this](std::uint8_t row, std::uint8_t address) { unit_.previewTimeRow(row, address); });
    connect(settingsPanel_.get(), &SettingsPanel::rangeUnitChanged, counterPanel_.get(),
            &CounterPanel::ShowRangeUnit);
    connect(counterPanel_.get(), &CounterPanel::countRead, overlayPanel_.get(),
            &OverlayPanel::ShowCount);
    connect(&settingsPanel_->saveButton(), &QAbstractButton::clicked, save_.get(),
            &SaveSequence::Press);
    connect(&settingsPanel_->readBackButton(), &QAbstractButton::clicked, this,
            [this] { unit_.ask(device::Exchange::ReadBack); });
    connect(portPanel_.get(), &PortPanel::portsRestored, this, &Form1::PortsRestored);
    connect(&unit_, &device::Unit::finished, this, &Form1::ExchangeFinished);
    connect(life_.get(), &ExchangeLife::ended, this, &Form1::exchangeEnded);
    new WindowKeys(*this, settingsPanel_->saveButton(), counterPanel_->setAlarmButton(),
                   {&textPanel_->editor(), &diagnosticsPanel_->dumpBox()});

    startupTick_.setSingleShot(true);
    startupTick_.setInterval(options.startupDelay);
    // The tick restores the stored settings: never over what an exchange is sending.
    connect(&startupTick_, &QTimer::timeout, this,
            [this] { life_->whenIdle([this] { StartupTick(); }); });
}

Form1::~Form1() = default;

void Form1::ShowOverlayArea(bool shown) {
    overlayPanel_->setGeometry(controlsSize_.width(), 0, OverlayPanel::kWidth,
                               controlsSize_.height());
    if (shown) {
        overlayPanel_->Prepare();
    }
    overlayPanel_->setVisible(shown);
    setFixedSize(controlsSize_ + QSize(shown ? OverlayPanel::kWidth : 0, 0));
}

bool Form1::busy() const {
    return life_->busy();
}

void Form1::Load() {
    startupDone_ = false;
    messages_.ShowFileFailure(portsFile_.failure);
    portPanel_->ShowSkippedLines(portsFile_.skipped);
    settingsPanel_->SelectFirstRange();
    LoadStoredText();
    portPanel_->SelectDesignPort();
    settingsPanel_->SelectDefaults(protocol::DefaultSettingsModel());
    portPanel_->RestoreBaudRate();
    portPanel_->RestorePortChoice();
}

void Form1::PortsRestored(bool anyPort) {
    if (anyPort) {
        portPanel_->Enable();
        startupTick_.start();
    }
    emit loaded(anyPort);
}

void Form1::StartupTick() {
    startupTick_.stop();
    startupDone_ = true;
    portPanel_->RememberChoices();
    RestoreSettings();
    RestoreTextPlace();
    if (!profileAfterStartup_.isEmpty()) {
        profilePanel_->Open(std::exchange(profileAfterStartup_, QString()));
    }
}

void Form1::OpenProfileAfterStartup(const QString& path) {
    profileAfterStartup_ = path;
}

void Form1::LoadStoredText() {
    if (const auto text = files_.text()) {
        textPanel_->setText(*text);
    }
}

void Form1::RestoreSettings() {
    const auto content = files_.settings();
    if (!content || content->isEmpty()) {
        return;
    }
    const protocol::StoredSettingsDecode decoded = protocol::DecodeStoredSettings(
        std::string_view(content->constData(), static_cast<std::size_t>(content->size())));
    if (decoded.values) {
        settingsPanel_->ShowStored(*decoded.values);
    }
}

void Form1::RestoreTextPlace() {
    if (preferences_->contains(kTextRowKey) && preferences_->contains(kTextColumnKey)) {
        settingsPanel_->ShowTextPlace(preferences_->value(kTextRowKey).toInt(),
                                      preferences_->value(kTextColumnKey).toInt());
    }
}

void Form1::PortNotOpened(int errorNumber) {
    if (errorNumber == seriallink::kNoSuchPort) {
        portPanel_->FallBackToFirstPort();
    }
    messages_.ShowCommError(errorNumber, unit_.line().devicePath);
}

void Form1::ExchangeFinished(const device::Outcome& outcome) {
    overlayPanel_->EndProgress();
    overlayPanel_->ShowFailureCause(outcome.failure, portPanel_->baudRate());
    life_->outcomeArrived();
    if (!wheelCalibration_->TakeOutcome(outcome)) {
        ShowOutcome(outcome);
    }
    life_->outcomeShown();
}

// What every exchange shares: a stop, a port not opened, then, unless the part of the window that
// started it told all there is, the words of success or failure. The unit closes the port after
// this (the read-back before the fill).
void Form1::ShowOutcome(const device::Outcome& outcome) {
    if (outcome.failure == device::Failure::Stopped) {
        messages_.ShowStopped();
        return;
    }
    if (outcome.failure == device::Failure::PortNotOpened) {
        PortNotOpened(outcome.portError);
        return;
    }
    if (outcomes_.give(outcome)) {
        return;
    }
    if (outcome.ok()) {
        messages_.ShowSuccess(outcome.exchange);
    } else {
        messages_.ShowFailure(outcome.exchange);
    }
}

void Form1::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The form's own set-up may resize it before the panels exist.
    if (textPanel_) {
        textPanel_->ShowLengthOnResize();
    }
}

void Form1::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange) {
        textPanel_->ShowLengthOnResize();
    }
}

// Closing waits for a running exchange, so that the unit, "cs.txt" and the message are not lost.
void Form1::closeEvent(QCloseEvent* event) {
    if (!life_->mayClose()) {
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

}  // namespace ui
