#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

namespace ctltest {

// The ser2net program serving one device on 127.0.0.1, on ports picked free at run time: raw TCP
// and Telnet with the COM-PORT option (RFC 2217).
//
// ser2net releases the device some time after a client has gone, and until then it refuses the
// other connection to that device ("Port's device already in use"); a test waits for the release
// before it connects again.
class Ser2net {
  public:
    explicit Ser2net(const QString& device);
    ~Ser2net();
    Ser2net(const Ser2net&) = delete;
    Ser2net& operator=(const Ser2net&) = delete;

    QString rawPort() const;      // "tcp://127.0.0.1:N"
    QString rfc2217Port() const;  // "rfc2217://127.0.0.1:M"

    // Returns once ser2net, asked on its control port, has no client on either connection and
    // holds the device no more.
    void waitUntilDeviceFree() const;

  private:
    QTemporaryDir dir_;
    QProcess process_;
    quint16 raw_ = 0;
    quint16 telnet_ = 0;
    quint16 admin_ = 0;
};

// A loopback port that nothing listens on: connecting to it is refused.
QString ClosedPort(const QString& scheme);

}  // namespace ctltest
