#include "ser2net_server.h"

#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

namespace ctltest {

namespace {

constexpr int kStartLimitMs = 10000;

// A port free on the loopback address now; the server that takes it is started right after.
quint16 FreePort() {
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0)) {
        qFatal("no free loopback port: %s", qPrintable(probe.errorString()));
    }
    return probe.serverPort();
}

bool Listening(quint16 port) {
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    const bool connected = socket.waitForConnected(200);
    socket.abort();
    return connected;
}

}  // namespace

Ser2net::Ser2net(const QString& device) : raw_(FreePort()), telnet_(FreePort()) {
    // ser2net 4 (Debian 12) YAML: the same line behind both connections; "local" ignores the
    // modem lines a pseudo-terminal does not have.
    const QString config = QStringLiteral(
                               "%YAML 1.1\n"
                               "---\n"
                               "connection: &raw\n"
                               "  accepter: tcp,127.0.0.1,%1\n"
                               "  connector: serialdev,%3,9600n81,local\n"
                               "  options:\n"
                               "    kickolduser: true\n"
                               "connection: &telnet\n"
                               "  accepter: telnet(rfc2217),tcp,127.0.0.1,%2\n"
                               "  connector: serialdev,%3,9600n81,local\n"
                               "  options:\n"
                               "    kickolduser: true\n")
                               .arg(raw_)
                               .arg(telnet_)
                               .arg(device);
    const QString configPath = dir_.filePath(QStringLiteral("ser2net.yaml"));
    QFile file(configPath);
    if (!file.open(QIODevice::WriteOnly) || file.write(config.toUtf8()) < 0) {
        qFatal("cannot write %s", qPrintable(configPath));
    }
    file.close();
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // No detaching, no UUCP lock files (parallel tests name their lines alike), a pid file of its
    // own.
    process_.start(QStringLiteral("ser2net"),
                   {QStringLiteral("-n"), QStringLiteral("-u"), QStringLiteral("-c"), configPath,
                    QStringLiteral("-P"), dir_.filePath(QStringLiteral("ser2net.pid"))});
    if (!process_.waitForStarted()) {
        qFatal("ser2net did not start: %s", qPrintable(process_.errorString()));
    }
    for (int waited = 0; !(Listening(raw_) && Listening(telnet_)); waited += 50) {
        if (waited > kStartLimitMs || process_.state() != QProcess::Running) {
            qFatal("ser2net does not listen on 127.0.0.1:%u and :%u", raw_, telnet_);
        }
        QThread::msleep(50);
    }
}

Ser2net::~Ser2net() {
    process_.terminate();
    if (!process_.waitForFinished(3000)) {
        process_.kill();
        process_.waitForFinished();
    }
}

QString Ser2net::rawPort() const {
    return QStringLiteral("tcp://127.0.0.1:%1").arg(raw_);
}

QString Ser2net::rfc2217Port() const {
    return QStringLiteral("rfc2217://127.0.0.1:%1").arg(telnet_);
}

QString ClosedPort(const QString& scheme) {
    return QStringLiteral("%1://127.0.0.1:%2").arg(scheme).arg(FreePort());
}

}  // namespace ctltest
