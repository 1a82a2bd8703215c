#pragma once

#include <QTimer>
#include <QWidget>
#include <chrono>
#include <memory>
#include <optional>

#include "link/port_table.h"
#include "link/serial_link.h"
#include "operations/window_context.h"

namespace Ui {
class Form1;
}

namespace ui {

struct Form1Options {
    // The ports to offer; by default "ports.txt" in the program's directory plus the system's.
    std::optional<seriallink::PortTable> portTable;
    // From the end of loading to the tick that ends start-up.
    std::chrono::milliseconds startupDelay{500};
};

// The tool's one window. Load() must run before it is shown.
class Form1 : public QWidget {
    Q_OBJECT
  public:
    Form1(const QString& programDir, operations::MessageSink& messages, operations::Clock& clock,
          Form1Options options = {});
    ~Form1() override;

    // Restores the stored state and chooses the port; false when the computer has no serial port
    // (the user has been told, and the window must not be shown).
    bool Load();

    Ui::Form1& ui() { return *ui_; }
    seriallink::SerialLink& port() { return port_; }
    operations::WindowContext& context() { return context_; }
    bool startupDone() const { return startupDone_; }

  protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    void StartupTick();
    void ConnectHandlers();

    std::unique_ptr<Ui::Form1> ui_;
    seriallink::SerialLink port_;
    operations::WindowContext context_;
    // The context object of every handler that uses the members above. Destroyed before them,
    // and before the child widgets that ~QWidget deletes later, it ends those connections first.
    QObject handlerScope_;
    QTimer timer2_;
    bool startupDone_ = false;
};

}  // namespace ui
