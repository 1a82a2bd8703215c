#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>

#include "link/port_table.h"
#include "outcome.h"
#include "protocol/bytes.h"
#include "protocol/settings.h"
#include "protocol/settings_model.h"

namespace device {

struct ExchangeContext;

struct UnitOptions {
    // The fixed pauses of write-all (shortened by tests).
    std::chrono::milliseconds settlePause{1000};
    // One reading of the local clock, taken on the engine's thread just before the settings go
    // out; the computer's clock when empty.
    std::function<protocol::ClockReading()> clock;
    // The command line's waits; the window keeps the old tool's. A reply wait ends after this
    // many times its time-out (plus the reply's time on the line) however long the line talks,
    // and stop() ends it too; 0: only a quiet line ends it.
    int replyOverallFactor = 0;
    // Whatever waits on the port when it opens is dropped before the first frame.
    bool discardOnOpen = false;
};

// One overlay unit behind one port. Each exchange runs on a thread of the unit's own, so the
// caller's thread stays free; its outcome comes back as `finished` on the caller's thread. Only
// one exchange runs at a time; many units can run at once, each on its own port.
//
// The port calls (port number, settings, open, close, probe) are quick and synchronous; they must
// not be made while an exchange runs.
class Unit : public QObject {
    Q_OBJECT
  public:
    explicit Unit(seriallink::PortTable table, UnitOptions options = {}, QObject* parent = nullptr);
    ~Unit() override;  // stops a running exchange and closes the port

    const seriallink::PortTable& portTable() const;

    // The port, as the link's calls with the same names (see link/serial_link.h).
    int setPortNumber(int number);
    int portNumber() const;
    int setSettings(const QString& settingsText);
    QString settings() const;
    int OpenPort();
    void ClosePort();
    bool isOpen() const;
    int threshold() const;
    int waitingCount() const;
    // Probes the ports 1 to 20; the numbers that opened.
    QList<int> ScanPorts();
    // The reply store, replaced by every reply wait (and by the restore of stored settings).
    protocol::Bytes replyBuffer() const;
    void setReplyBuffer(const protocol::Bytes& bytes);
    // The time-row preview: sent only while the port happens to be open; never opens it.
    void PreviewTimeRow(std::uint8_t rowIndex, std::uint8_t address);

    // The exchanges. Each opens the port if it is closed and closes it at its end; false (and
    // nothing happens) while another exchange runs.
    bool WriteAll(const protocol::SettingsModel& model);
    bool ReadBack();
    bool ReadCount();
    bool Preset(bool negative, std::uint32_t magnitude);
    bool Clear();
    bool SetAlarm(std::uint32_t value);
    bool DiagnosticQuery();
    bool DiagnosticDump();

    bool busy() const;
    // Ends a running exchange at its next step: the port closed, the outcome `Stopped`.
    void stop();
    // Closes the port and ends the unit's thread without waiting for either: after it no exchange
    // starts and no port call may be made. The destructor then only waits, so that many units can
    // end together.
    void retire();

  signals:
    void started(device::Exchange exchange);
    void finished(const device::Outcome& outcome);

  private:
    bool Start(Exchange exchange, std::function<Outcome(ExchangeContext&)> run);

    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace device
