#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <memory>

#include "line_settings.h"
#include "protocol/bytes.h"
#include "transport.h"

namespace seriallink {

// The most input the port keeps: far more than the longest reply, and little enough that a unit
// chattering into an open port that nobody reads costs no memory to speak of. A line that sends
// more overruns it.
constexpr qint64 kInputLimit = 4096;

// The one serial port of the tool. The line's device is a local serial device or a port on a
// serial server (tcp://, rfc2217://), each opened through its transport. Open failures are
// reported as the tool's error numbers (see comm_errors.h).
class SerialLink : public QObject {
    Q_OBJECT
  public:
    explicit SerialLink(QObject* parent = nullptr);
    ~SerialLink() override;

    // OpenPort: opens the line when closed; returns 0 on success (or when it is already open on
    // that line), else the error number (8002 no such port, 8005 held by another program,
    // kPermissionDenied, ...). A port open on another line is closed first.
    // `stopped`, asked during a long open (a serial server's), ends it at once, failed.
    int OpenPort(const LineSettings& line, std::function<bool()> stopped = {});
    // ClosePort: closes when open; waiting input is discarded. Harmless when closed.
    void ClosePort();
    bool isOpen() const;
    // The line the port is open on (the last one opened, once closed).
    const LineSettings& openLine() const;

    // Bytes waiting to be read (0 when closed), at most kInputLimit. An overrun drains them
    // whether or not arrivals are drained, and the next frame written discards what came after that
    // drain.
    int waitingCount() const;
    // The part of them already taken in from the line, and taking those: what the reply wait
    // uses between its blocking waits, which take in everything the line holds when they wake.
    int bufferedCount() const;
    protocol::Bytes takeBuffered();
    // Discards every waiting byte.
    void discardInput();
    // Everything waiting, removed from the input.
    protocol::Bytes readAll();
    // Sends every byte in one write; false (and nothing else) when the port is closed or the write
    // fails.
    bool write(protocol::ByteView bytes);

    // True (from the start): news of arriving data drains it, on the unit's thread, while no
    // reply is awaited. The first reply wait turns it off; from then on unasked data stays.
    void setDrainsArrivals(bool drains);
    bool drainsArrivals() const;

    // Blocks up to timeoutMs for more input; false on time-out, a closed port or a port error (a
    // hung-up line returns false at once).
    bool waitForInput(int timeoutMs);
    // The other end ended the connection (a serial server's): no more input will come.
    bool hungUp() const;
    // The first bytes the line sent since the port opened, as far as its transport keeps them.
    protocol::Bytes firstInput() const;

  private:
    // News from the port: data arrived, or a line error.
    void onPortEvent(bool lineError);
    void drain();
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace seriallink
