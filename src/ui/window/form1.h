#pragma once

#include <QAction>
#include <QTimer>
#include <QWidget>
#include <chrono>
#include <memory>
#include <optional>

#include "device/unit.h"
#include "link/port_monitor.h"
#include "link/port_table.h"
#include "protocol/settings_model.h"
#include "ui/messages/message_sink.h"
#include "ui/messages/outcome_messages.h"
#include "ui/messages/stored_file_messages.h"
#include "ui/panels/exchange_outcomes.h"
#include "ui/panels/file_chooser.h"
#include "ui/program/preferences_file.h"
#include "ui/window/window_files.h"

namespace Ui {
class Form1;
}

namespace ui {

struct Form1Options {
    // The ports to offer; by default "ports.txt" in the program's directory plus the system's.
    std::optional<seriallink::PortTable> portTable{};
    // News of adapters plugged in and out, chosen where the program is set up; none: the list is
    // filled once, at start-up.
    seriallink::PortMonitor* portMonitor = nullptr;
    // From the end of loading to the tick that ends start-up.
    std::chrono::milliseconds startupDelay{500};
    // The fixed pauses of write-all.
    std::chrono::milliseconds settlePause{1000};
    // How long a close waits for a running exchange before it stops it.
    std::chrono::milliseconds closeGrace{3000};
    // Where the user's choices beyond the stored files live (the overlay area shown or not, the
    // profiles' folder): an INI file, by default the user's own (PreferencesFile).
    QString preferencesFile{};
    // Where the profiles' files are asked for; none: the system's file dialogs.
    FileChooser* fileChooser = nullptr;
};

class CounterPanel;
class DiagnosticsPanel;
class ExchangeLife;
class OverlayPanel;
class PortPanel;
class ProfilePanel;
class SaveSequence;
class SettingsPanel;
class TextPanel;
class WheelCalibrationDialog;
class UnitSearchPanel;

// The tool's one window: the settings model, the unit behind the chosen port, and the panels
// that show them. Each panel starts its exchanges and takes their outcomes; the window tells what
// every outcome shares, and the readings of the wheel's calibration are its dialog's.
class Form1 : public QWidget {
    Q_OBJECT
  public:
    // `clock`: where the settings' clock stamp and the picture's time are read.
    Form1(const QString& programDir, ui::MessageSink& messages, device::ClockReader clock,
          Form1Options options = {});
    ~Form1() override;

    // Restores the stored state and scans the ports; `loaded` tells how it ended. The window must
    // not be shown before, nor at all when no port was found (the user has been told).
    void Load();
    // Loading's steps that read the stored files: the text from "end.txt" into the editor (none:
    // it keeps its design text), and, at the start-up tick, the last settings written from
    // "cs.txt" (a file that does not hold 20 hex-coded bytes restores nothing; a stored position
    // outside its list leaves that list as it was).
    void LoadStoredText();
    void RestoreSettings();
    // After "cs.txt": the text's row and column as the last acknowledged write sent them, kept
    // with the window's preferences (none yet: the lists keep their defaults).
    void RestoreTextPlace();
    // A profile named on the command line: opened at the end of start-up, after "cs.txt", as
    // "打开配置文件…" opens one.
    void OpenProfileAfterStartup(const QString& path);

    Ui::Form1& ui() { return *ui_; }
    device::Unit& unit() { return unit_; }
    const protocol::SettingsModel& settingsModel() const { return model_; }
    PortPanel& portPanel() { return *portPanel_; }
    TextPanel& textPanel() { return *textPanel_; }
    SettingsPanel& settingsPanel() { return *settingsPanel_; }
    DiagnosticsPanel& diagnosticsPanel() { return *diagnosticsPanel_; }
    ProfilePanel& profilePanel() { return *profilePanel_; }
    OverlayPanel& overlayPanel() { return *overlayPanel_; }
    WheelCalibrationDialog& wheelCalibration() { return *wheelCalibration_; }
    UnitSearchPanel& searchPanel() { return *searchPanel_; }
    // The area with the overlay beside the form's controls; the choice is remembered.
    QAction& overlayAction() { return overlayAction_; }
    bool startupDone() const { return startupDone_; }
    // True from the start of an exchange until its outcome has been shown.
    bool busy() const;

    // A port that could not be opened: a port that does not exist gives way to the first port of
    // the list before the user is told; then the error's words.
    void PortNotOpened(int errorNumber);

  signals:
    void loaded(bool portFound);
    // An exchange has ended and its outcome has been shown.
    void exchangeEnded();

  protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    void PortsRestored(bool anyPort);
    void StartupTick();
    void ExchangeFinished(const device::Outcome& outcome);
    void ShowOutcome(const device::Outcome& outcome);
    void ShowOverlayArea(bool shown);

    std::unique_ptr<Ui::Form1> ui_;
    OutcomeMessages messages_;
    WindowFiles files_;
    protocol::SettingsModel model_;
    // Set while the unit is made, shown by Load(); declared first so that it is made first.
    PortsFileOutcome portsFile_;
    device::Unit unit_;
    // Made before the panels that take their outcomes.
    ExchangeOutcomes outcomes_;
    // Destroyed before the unit and the model they use, and before the widgets, which ~QWidget
    // deletes later: their connections end first.
    std::unique_ptr<TextPanel> textPanel_;
    std::unique_ptr<SettingsPanel> settingsPanel_;
    std::unique_ptr<PortPanel> portPanel_;
    std::unique_ptr<CounterPanel> counterPanel_;
    std::unique_ptr<DiagnosticsPanel> diagnosticsPanel_;
    DialogFileChooser fileDialogs_;
    std::unique_ptr<ProfilePanel> profilePanel_;
    std::unique_ptr<ExchangeLife> life_;
    std::unique_ptr<SaveSequence> save_;
    std::unique_ptr<UnitSearchPanel> searchPanel_;
    std::unique_ptr<PreferencesFile> preferences_;
    std::unique_ptr<OverlayPanel> overlayPanel_;
    QAction overlayAction_;
    std::unique_ptr<WheelCalibrationDialog> wheelCalibration_;
    QSize controlsSize_;  // the form's window, which the overlay area widens
    QTimer startupTick_;
    bool startupDone_ = false;
    QString profileAfterStartup_;
};

}  // namespace ui
