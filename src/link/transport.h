#pragma once

#include <QByteArray>
#include <QtGlobal>
#include <functional>

#include "protocol/bytes.h"

namespace seriallink {

// What carries the bytes of a port: a local serial device or a serial server on the network. The
// link keeps the tool's rules (draining of arrivals, overrun, reply wait) above it; a transport
// only moves bytes, takes input in without blocking or within a bound, and tells of news from the
// line.
class Transport {
  public:
    // News from the line while the thread processes events: input arrived (false) or a line error
    // or hang-up (true). Also called from inside pullInput and waitForInput for what they take in.
    using NewsHandler = std::function<void(bool lineError)>;

    virtual ~Transport() = default;

    void setNewsHandler(NewsHandler handler) { news_ = std::move(handler); }
    // Asked during a long open (a serial server's connection and line settings): true ends the
    // open at once, failed.
    void setStopCheck(std::function<bool()> stopped) { stopped_ = std::move(stopped); }

    // Opens with the line at `baudRate`, 8 data bits, no parity, 1 stop bit; 0 or an error number
    // (comm_errors.h).
    virtual int open(qint32 baudRate) = 0;
    // Closes, discarding input. Harmless when closed.
    virtual void close() = 0;
    virtual bool isOpen() const = 0;

    // The input already taken in (at most kInputLimit), and taking it.
    virtual qint64 bytesAvailable() const = 0;
    virtual QByteArray readAll() = 0;
    // Takes in whatever the line holds now, without blocking.
    virtual void pullInput() = 0;
    // Blocks up to timeoutMs for more input and takes it in; false on time-out, a closed or a
    // failed line (a hung-up line returns false at once).
    virtual bool waitForInput(int timeoutMs) = 0;
    // Sends every byte, within a short bound; false when closed or the write fails.
    virtual bool write(protocol::ByteView bytes) = 0;
    // The other end ended the connection (a serial server that closed or reset it): no reply
    // can come any more.
    virtual bool hungUp() const { return false; }
    // The first bytes the other end sent since the open, taken or not: a serial server that
    // cannot serve the port says why as it accepts, and then hangs up.
    virtual QByteArray firstInput() const { return {}; }

  protected:
    void tell(bool lineError) const {
        if (news_) {
            news_(lineError);
        }
    }
    bool stopped() const { return stopped_ && stopped_(); }

  private:
    NewsHandler news_;
    std::function<bool()> stopped_;
};

}  // namespace seriallink
