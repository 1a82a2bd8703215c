#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

namespace ctltest {

// The ser2net program serving one device on 127.0.0.1, on ports picked free at run time: raw TCP
// and Telnet with the COM-PORT option (RFC 2217).
class Ser2net {
  public:
    explicit Ser2net(const QString& device);
    ~Ser2net();
    Ser2net(const Ser2net&) = delete;
    Ser2net& operator=(const Ser2net&) = delete;

    QString rawPort() const;      // "tcp://127.0.0.1:N"
    QString rfc2217Port() const;  // "rfc2217://127.0.0.1:M"

  private:
    QTemporaryDir dir_;
    QProcess process_;
    quint16 raw_ = 0;
    quint16 telnet_ = 0;
};

// A loopback port that nothing listens on: connecting to it is refused.
QString ClosedPort(const QString& scheme);

}  // namespace ctltest
