#include "ser2net_server.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

namespace ctltest {

namespace {

// Generous: they only prove that ser2net does not hang, on a busy machine too.
constexpr int kStartLimitMs = 10000;
constexpr int kReleaseLimitMs = 10000;
constexpr int kAnswerLimitMs = 2000;
constexpr int kPollMs = 10;

// The names the configuration gives the two connections to the device.
const QStringList kConnections{QStringLiteral("raw"), QStringLiteral("telnet")};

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

// Reads from the control port up to and including its prompt; false when it does not come.
bool ReadToPrompt(QTcpSocket& socket, QByteArray* text) {
    for (;;) {
        *text += socket.readAll();
        if (text->endsWith("-> ")) {
            return true;
        }
        if (!socket.waitForReadyRead(kAnswerLimitMs)) {
            return false;
        }
    }
}

// ser2net's one-line-per-connection table, from its control port; empty when it does not answer.
QString ConnectionTable(quint16 admin) {
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, admin);
    QByteArray text;
    if (!socket.waitForConnected(kAnswerLimitMs) || !ReadToPrompt(socket, &text)) {
        return {};
    }
    text.clear();
    socket.write("showshortport\r\n");
    if (!ReadToPrompt(socket, &text)) {
        return {};
    }
    return QString::fromUtf8(text);
}

// True when the table shows both connections without a client: their remote address column says
// "unconnected". While a connection closes, that column is empty until the device is closed.
bool BothConnectionsFree(const QString& table) {
    int free = 0;
    for (const QString& line : table.split(QStringLiteral("\r\n"))) {
        const QStringList columns = line.split(u' ', Qt::SkipEmptyParts);
        if (columns.size() > 3 && kConnections.contains(columns[0]) &&
            columns[3] == QStringLiteral("unconnected")) {
            ++free;
        }
    }
    return free == kConnections.size();
}

}  // namespace

Ser2net::Ser2net(const QString& device)
    : raw_(FreePort()), telnet_(FreePort()), admin_(FreePort()) {
    // ser2net 4 (Debian 12) YAML: the same line behind both connections; "local" ignores the
    // modem lines a pseudo-terminal does not have. The control port tells when the device is free.
    const QString config = QStringLiteral(
                               "%YAML 1.1\n"
                               "---\n"
                               "admin:\n"
                               "  accepter: tcp,127.0.0.1,%4\n"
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
                               .arg(device)
                               .arg(admin_);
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
    for (int waited = 0; !(Listening(raw_) && Listening(telnet_) && Listening(admin_));
         waited += 50) {
        if (waited > kStartLimitMs || process_.state() != QProcess::Running) {
            qFatal("ser2net does not listen on 127.0.0.1:%u, :%u and :%u", raw_, telnet_, admin_);
        }
        QThread::msleep(50);
    }
    // The probes above opened the device.
    waitUntilDeviceFree();
}

void Ser2net::waitUntilDeviceFree() const {
    const QDeadlineTimer limit(kReleaseLimitMs);
    QString table;
    while (!BothConnectionsFree(table = ConnectionTable(admin_))) {
        if (limit.hasExpired() || process_.state() != QProcess::Running) {
            qFatal("ser2net still holds the device:\n%s", qPrintable(table));
        }
        QThread::msleep(kPollMs);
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
