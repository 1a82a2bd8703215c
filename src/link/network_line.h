#pragma once

#include <QTcpSocket>
#include <memory>

#include "com_port_telnet.h"
#include "port_table.h"
#include "transport.h"

namespace seriallink {

// How long a serial server may take to accept the connection, and then to answer the line
// settings: together well inside the five seconds a whole run of many units may take.
constexpr int kServerConnectLimitMs = 2000;
constexpr int kServerNegotiationLimitMs = 1500;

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

  private:
    // Moves what the socket holds into the input, as far as the input limit allows; true when
    // data was added.
    bool takeIn();
    // Waits until the server has answered every line setting, at most `limitMs`.
    bool awaitSettled(int limitMs);
    bool send(const protocol::Bytes& bytes);

    NetworkPort address_;
    QTcpSocket socket_;
    std::unique_ptr<ComPortTelnet> telnet_;  // for rfc2217:// while open
    QByteArray input_;
    bool open_ = false;
};

}  // namespace seriallink
