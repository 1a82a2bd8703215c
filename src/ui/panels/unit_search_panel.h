#pragma once

#include <QAction>
#include <QObject>
#include <QPointer>
#include <QProgressDialog>
#include <memory>

class QWidget;

namespace device {
class RateSearch;
class Unit;
}  // namespace device

namespace ui {

class ExchangeLife;
class OutcomeMessages;
class PortPanel;

// "查找设备…": the listed ports (serial servers only when asked) tried at the eleven rates as
// `tn26ctl detect` tries them, read-only, with progress and a stop; the window is held meanwhile.
// One unit found: its port and rate are chosen and stored. Several: the user picks one. None: said.
class UnitSearchPanel : public QObject {
    Q_OBJECT
  public:
    UnitSearchPanel(QWidget& window, device::Unit& unit, PortPanel& ports, ExchangeLife& life,
                    OutcomeMessages& messages, QObject* parent = nullptr);
    ~UnitSearchPanel() override;

    QAction& findAction() { return find_; }
    // Serial servers (tcp://, rfc2217://) are tried too.
    QAction& networkAction() { return network_; }
    // The progress while a search runs; none otherwise.
    QProgressDialog* progress() const { return progress_; }

    void Start();

  private:
    void Finished();

    QWidget& window_;
    device::Unit& unit_;
    PortPanel& ports_;
    ExchangeLife& life_;
    OutcomeMessages& messages_;
    QAction find_;
    QAction network_;
    QList<int> searched_;  // the port numbers of the running search, in its order
    std::unique_ptr<device::RateSearch> search_;
    QPointer<QProgressDialog> progress_;
};

}  // namespace ui
