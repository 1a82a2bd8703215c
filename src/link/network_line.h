#pragma once

#include <QHostAddress>
#include <QTcpSocket>
#include <chrono>
#include <memory>
#include <optional>

#include "com_port_telnet.h"
#include "network_address.h"
#include "transport.h"

namespace seriallink {

// How long a serial server may take to accept the connection (its name looked up included), and
// then to answer the line settings: one limit for the whole open, well inside the five seconds a
// whole run of many units may take.
constexpr int kServerConnectLimitMs = 2000;
constexpr int kServerNegotiationLimitMs = 1500;

// The address a serial server's host stands for: an address as written, else the first the
// system's resolver gives within `limitMs`; nothing when it gives none in time. A lookup that
// outlives its limit ends on its own, unwaited.
std::optional<QHostAddress> ResolveHost(const QString& host, int limitMs,
                                        const std::function<bool()>& stopped = {});

// A port on a serial server over TCP: raw (bytes pass unchanged; the server's line keeps its own
// rate) or Telnet with the COM-PORT option, which sets the line on every connection before any
// data goes out and escapes data bytes 0xFF both ways.
class NetworkLine final : public Transport {
  public:
    explicit NetworkLine(NetworkPort address);
    ~NetworkLine() override;

    int open(qint32 baudRate) override;
    void close() override;
    bool isOpen() const override;
    qint64 bytesAvailable() const override;
    QByteArray readAll() override;
    void pullInput() override;
    bool waitForInput(int timeoutMs) override;
    bool write(protocol::ByteView bytes) override;
    bool hungUp() const override;
    QByteArray firstInput() const override { return firstInput_; }

  private:
    using Clock = std::chrono::steady_clock;

    int connect(Clock::time_point deadline);
    // Waits until the server has answered every line setting, until `deadline`: 0 or why not.
    int awaitSettled(Clock::time_point deadline);
    // Moves what the socket holds into the input, at most `most` bytes of it and as far as the
    // input limit allows; true when data was added.
    bool takeIn(qint64 most);
    // Sends every byte by `deadline`; a send that cannot end by then gives the connection up.
    bool send(const protocol::Bytes& bytes, Clock::time_point deadline);
    void giveUp();
    void keepFirstInput(const QByteArray& data);

    NetworkPort address_;
    QTcpSocket socket_;
    std::unique_ptr<ComPortTelnet> telnet_;  // for rfc2217:// while open
    QByteArray input_;
    QByteArray firstInput_;
    bool open_ = false;
    bool givenUp_ = false;  // ended by this side: a stalled send or a broken Telnet stream
};

}  // namespace seriallink
