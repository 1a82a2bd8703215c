#include "network_line.h"

#include <QElapsedTimer>
#include <algorithm>

#include "comm_errors.h"
#include "serial_link.h"

namespace seriallink {

namespace {

// A frame leaves at once; this bound only matters for a server that stopped reading.
constexpr int kWriteFlushMs = 200;

int ConnectErrorNumber(QAbstractSocket::SocketError error) {
    switch (error) {
        case QAbstractSocket::ConnectionRefusedError:
            return kServerRefused;
        case QAbstractSocket::HostNotFoundError:
            return kNoSuchPort;
        default:
            return kServerUnreachable;
    }
}

}  // namespace

NetworkLine::NetworkLine(NetworkPort address) : address_(std::move(address)) {
    // Input beyond the limit stays with the system, which then holds the server back.
    socket_.setReadBufferSize(kInputLimit);
    QObject::connect(&socket_, &QTcpSocket::readyRead, [this] {
        if (open_ && takeIn()) {
            tell(false);
        }
    });
    QObject::connect(&socket_, &QTcpSocket::disconnected, [this] {
        if (open_) {
            tell(true);
        }
    });
}

NetworkLine::~NetworkLine() {
    close();
}

int NetworkLine::open(qint32 baudRate) {
    socket_.connectToHost(address_.host, address_.port);
    if (!socket_.waitForConnected(kServerConnectLimitMs)) {
        const int errorNumber = ConnectErrorNumber(socket_.error());
        socket_.abort();
        return errorNumber;
    }
    socket_.setSocketOption(QAbstractSocket::LowDelayOption, 1);
    input_.clear();
    if (address_.protocol == NetworkPort::Protocol::Rfc2217) {
        telnet_ = std::make_unique<ComPortTelnet>(static_cast<std::uint32_t>(baudRate));
        if (!send(telnet_->opening()) || !awaitSettled(kServerNegotiationLimitMs)) {
            const int errorNumber = telnet_->refusal() ? kLineRefused : kNegotiationFailed;
            telnet_.reset();
            socket_.abort();
            return errorNumber;
        }
    }
    open_ = true;
    return 0;
}

void NetworkLine::close() {
    open_ = false;
    telnet_.reset();
    input_.clear();
    if (socket_.state() == QAbstractSocket::UnconnectedState) {
        return;
    }
    // Whatever was written is on its way; the connection ends without waiting for the server.
    socket_.disconnectFromHost();
    if (socket_.state() != QAbstractSocket::UnconnectedState) {
        socket_.abort();
    }
}

bool NetworkLine::isOpen() const {
    return open_;
}

qint64 NetworkLine::bytesAvailable() const {
    return input_.size();
}

QByteArray NetworkLine::readAll() {
    return std::exchange(input_, QByteArray());
}

void NetworkLine::pullInput() {
    if (open_) {
        socket_.waitForReadyRead(0);
        takeIn();
    }
}

bool NetworkLine::waitForInput(int timeoutMs) {
    if (!open_ || socket_.state() != QAbstractSocket::ConnectedState) {
        return false;
    }
    const qsizetype before = input_.size();
    if (socket_.bytesAvailable() == 0 && !socket_.waitForReadyRead(std::max(timeoutMs, 0))) {
        return false;
    }
    takeIn();
    return input_.size() > before;
}

bool NetworkLine::write(protocol::ByteView bytes) {
    if (!open_) {
        return false;
    }
    return send(telnet_ ? ComPortTelnet::Escape(bytes)
                        : protocol::Bytes(bytes.begin(), bytes.end()));
}

bool NetworkLine::takeIn() {
    const qsizetype before = input_.size();
    const qint64 room = kInputLimit - input_.size();
    if (room <= 0 || socket_.bytesAvailable() == 0) {
        return false;
    }
    const QByteArray raw = socket_.read(room);
    if (!telnet_) {
        input_ += raw;
        return input_.size() > before;
    }
    protocol::Bytes data;
    protocol::Bytes answer;
    telnet_->feed(protocol::ByteView(reinterpret_cast<const std::uint8_t*>(raw.constData()),
                                     static_cast<std::size_t>(raw.size())),
                  data, answer);
    input_.append(reinterpret_cast<const char*>(data.data()), static_cast<qsizetype>(data.size()));
    if (!answer.empty()) {
        send(answer);
    }
    return input_.size() > before;
}

bool NetworkLine::awaitSettled(int limitMs) {
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        // Data that comes before the answers is the line's: it stays in the input.
        while (socket_.bytesAvailable() > 0 && input_.size() < kInputLimit) {
            takeIn();
        }
        if (telnet_->refusal()) {
            return false;
        }
        if (telnet_->settled()) {
            return true;
        }
        const qint64 left = limitMs - clock.elapsed();
        if (left <= 0 || !socket_.waitForReadyRead(static_cast<int>(left))) {
            return false;
        }
    }
}

bool NetworkLine::send(const protocol::Bytes& bytes) {
    if (socket_.state() != QAbstractSocket::ConnectedState) {
        return false;
    }
    const qint64 written = socket_.write(reinterpret_cast<const char*>(bytes.data()),
                                         static_cast<qint64>(bytes.size()));
    if (written != static_cast<qint64>(bytes.size())) {
        return false;
    }
    // Out of Qt's buffer now, not when the thread next processes events.
    while (socket_.bytesToWrite() > 0) {
        if (!socket_.waitForBytesWritten(kWriteFlushMs)) {
            return false;
        }
    }
    return true;
}

}  // namespace seriallink
