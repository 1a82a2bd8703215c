#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "computer_clock.h"
#include "line_trace.h"
#include "link/line_settings.h"
#include "link/port_table.h"
#include "outcome.h"
#include "protocol/bytes.h"
#include "protocol/settings.h"
#include "protocol/settings_model.h"
#include "write_progress.h"

namespace seriallink {
class SerialLink;
}

namespace device {

struct ExchangeContext;

struct UnitOptions {
    // The fixed pauses of write-all (shortened by tests).
    std::chrono::milliseconds settlePause{1000};
    // One reading of the local clock, taken on the engine's thread just before the settings go
    // out; the computer's clock when empty.
    ClockReader clock;
    // The command line's waits; the window's wait ends only when the line is quiet. A reply wait
    // ends after this many times its time-out (plus the reply's time on the line) however long the
    // line talks, and stop() ends it too; 0: only a quiet line ends it.
    int replyOverallFactor = 0;
    // Whatever waits on the port when it opens is dropped before the first frame.
    bool discardOnOpen = false;
    // Told on the unit's thread of every frame sent, reply received and pause; may be empty.
    LineTrace trace{};
};

// One overlay unit behind one port. Each exchange runs on a thread of the unit's own, so the
// caller's thread stays free; its outcome comes back as `finished` on the caller's thread. Only
// one exchange runs at a time; many units can run at once, each on its own port.
//
// Nothing here waits for the unit's thread: the line chosen is kept for the next exchange, the
// port scan reports by a signal, and the other port calls are done in turn after what was asked
// before them.
class Unit : public QObject {
    Q_OBJECT
  public:
    explicit Unit(seriallink::PortTable table, UnitOptions options = {}, QObject* parent = nullptr);
    ~Unit() override;  // stops a running exchange and closes the port

    const seriallink::PortTable& portTable() const;
    // Adapters came or went: the ports of later scans. The line in use is not touched.
    void setPortTable(seriallink::PortTable table);

    // The line of the next exchange; a port still open on another line is closed by it.
    void setLine(const seriallink::LineSettings& line);
    const seriallink::LineSettings& line() const;

    // Closes the port; `closed`, when given, is called on the caller's thread once it is closed
    // (another unit may then open the same port).
    void closePort(std::function<void()> closed = {});
    // Probes the ports 1 to 20 of the table at the line's speed (the last one that opened stays
    // open), then, when given, opens `thenOpen`; reported by `portsScanned`.
    void scanPorts(std::optional<seriallink::LineSettings> thenOpen);
    // The time-row preview: sent only while the port happens to be open; never opens it.
    void previewTimeRow(std::uint8_t rowIndex, std::uint8_t address);

    // The exchanges. Each opens the port if it is closed; false (and nothing happens) while
    // another exchange runs. Once `finished` has been handled the port is closed, unless the
    // exchange was Open or the handler started the next exchange.
    bool open();
    bool writeAll(const protocol::SettingsModel& model);
    // A query of one fixed frame: ReadBack, ReadCount, DiagnosticQuery, DiagnosticDump; false for
    // any other exchange.
    bool ask(Exchange query);
    bool preset(bool negative, std::uint32_t magnitude);
    bool clear();
    bool setAlarm(std::uint32_t value);

    bool busy() const;
    // Ends a running exchange at its next step: the outcome `Stopped`.
    void stop();
    // Ends the running exchange's reply wait with the outcome `Stopped` once it has lasted twice
    // its time-out; its pauses and frames go on, so an exchange whose unit answers runs to its
    // end. The way out of a line that never goes quiet, for an owner that must not cut a healthy
    // exchange.
    void endWaits();
    // Closes the port and ends the unit's thread without waiting for either: after it no exchange
    // starts and no port call may be made. The destructor then only waits, so that many units can
    // end together.
    void retire();

  signals:
    void started(device::Exchange exchange);
    void finished(const device::Outcome& outcome);
    // A step of a running write-all begins; before its `finished`.
    void writeProgress(const device::WriteProgress& progress);
    // The numbers of the ports that opened, and the error of opening `thenOpen` (0: it opened;
    // none when it was not given or no port was found).
    void portsScanned(const QList<int>& found, std::optional<int> thenOpenError);

  private:
    friend class UnitInternals;
    bool start(Exchange exchange, std::function<Outcome(ExchangeContext&)> run);
    // Runs `job` on the unit's thread after what was asked before it, unless the unit retired.
    void post(std::function<void(seriallink::SerialLink&)> job);

    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace device
