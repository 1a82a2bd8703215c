#pragma once

#include <QTimer>
#include <QWidget>
#include <chrono>
#include <memory>
#include <optional>

#include "device/unit.h"
#include "link/port_table.h"
#include "message_translation.h"
#include "storage/file_failure.h"
#include "ui/window_context.h"

namespace Ui {
class Form1;
}

namespace ui {

struct Form1Options {
    // The ports to offer; by default "ports.txt" in the program's directory plus the system's.
    std::optional<seriallink::PortTable> portTable;
    // From the end of loading to the tick that ends start-up.
    std::chrono::milliseconds startupDelay{500};
    // The fixed pauses of write-all.
    std::chrono::milliseconds settlePause{1000};
};

class ExchangeHold;

// The tool's one window. Load() must run before it is shown.
class Form1 : public QWidget {
    Q_OBJECT
  public:
    Form1(const QString& programDir, ui::MessageSink& messages, ui::Clock& clock,
          Form1Options options = {});
    ~Form1() override;

    // Restores the stored state and chooses the port; false when the computer has no serial port
    // (the user has been told, and the window must not be shown).
    bool Load();

    Ui::Form1& ui() { return *ui_; }
    device::Unit& unit() { return unit_; }
    ui::WindowContext& context() { return context_; }
    bool startupDone() const { return startupDone_; }
    // True from the start of an exchange until its outcome has been shown.
    bool busy() const { return unit_.busy() || showingOutcome_; }

  signals:
    // An exchange has ended and its outcome has been shown.
    void exchangeEnded();

  protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    void StartupTick();
    void ConnectHandlers();
    void ExchangeFinished(const device::Outcome& outcome);

    std::unique_ptr<Ui::Form1> ui_;
    TranslatingSink messages_;
    // Set while the unit is made, shown by Load(); declared first so that it is made first.
    std::optional<storage::FileFailure> portsFileFailure_;
    device::Unit unit_;
    ui::WindowContext context_;
    // The context object of every handler that uses the members above. Destroyed before them,
    // and before the child widgets that ~QWidget deletes later, it ends those connections first.
    QObject handlerScope_;
    QTimer timer2_;
    ExchangeHold* hold_;
    bool startupDone_ = false;
    bool showingOutcome_ = false;
};

}  // namespace ui
