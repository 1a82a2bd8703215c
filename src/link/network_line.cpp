#include "network_line.h"

#include <QHostInfo>
#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "comm_errors.h"
#include "serial_link.h"
#include "stream_socket.h"

namespace seriallink {

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// A frame leaves at once; this bound only matters for a server that stopped reading.
constexpr milliseconds kWriteFlushLimit{200};
// How often a long wait looks whether it was stopped.
constexpr milliseconds kStopStep{50};
// The most taken from the server at one go while the line settings are awaited: their answers
// are a few dozen bytes, and a server that floods must not keep the clock from being read.
constexpr qint64 kNegotiationChunk = 512;
// What is kept of the first input: enough for a server's one line of excuse.
constexpr qsizetype kFirstInputKept = 80;

int WaitMs(Clock::time_point deadline) {
    const auto left = std::chrono::ceil<milliseconds>(deadline - Clock::now());
    return static_cast<int>(std::clamp(left, milliseconds(0), kStopStep).count());
}

// One lookup, shared between the waiter and the thread that asks the resolver.
struct Lookup {
    std::mutex mutex;
    std::condition_variable done;
    bool finished = false;
    QList<QHostAddress> addresses;
};

}  // namespace

std::optional<QHostAddress> ResolveHost(const QString& host, int limitMs,
                                        const std::function<bool()>& stopped) {
    QHostAddress literal;
    if (literal.setAddress(host)) {
        return literal;
    }
    if (limitMs <= 0) {
        return std::nullopt;
    }
    // The system's resolver cannot be cut short: it runs on a thread of its own, which a caller
    // that gives up leaves to end by itself.
    const auto lookup = std::make_shared<Lookup>();
    std::thread([lookup, host] {
        const QList<QHostAddress> addresses = QHostInfo::fromName(host).addresses();
        const std::lock_guard lock(lookup->mutex);
        lookup->addresses = addresses;
        lookup->finished = true;
        lookup->done.notify_all();
    }).detach();
    const Clock::time_point deadline = Clock::now() + milliseconds(limitMs);
    std::unique_lock lock(lookup->mutex);
    while (!lookup->finished) {
        if ((stopped && stopped()) || Clock::now() >= deadline) {
            return std::nullopt;
        }
        lookup->done.wait_for(lock, milliseconds(WaitMs(deadline)));
    }
    if (lookup->addresses.isEmpty()) {
        return std::nullopt;
    }
    // IPv4 first: a server listening on one family is more often listening on that one.
    const auto v4 = std::find_if(lookup->addresses.begin(), lookup->addresses.end(),
                                 [](const QHostAddress& address) {
                                     return address.protocol() == QAbstractSocket::IPv4Protocol;
                                 });
    return v4 != lookup->addresses.end() ? *v4 : lookup->addresses.first();
}

NetworkLine::NetworkLine(NetworkPort address) : address_(std::move(address)) {
    // Input beyond the limit stays with the system, which then holds the server back.
    socket_.setReadBufferSize(kInputLimit);
    QObject::connect(&socket_, &QTcpSocket::readyRead, [this] {
        if (open_ && takeIn(kInputLimit)) {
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
    const Clock::time_point start = Clock::now();
    givenUp_ = false;
    input_.clear();
    firstInput_.clear();
    const int connected = connect(start + milliseconds(kServerConnectLimitMs));
    if (connected != 0) {
        socket_.abort();
        return connected;
    }
    socket_.setSocketOption(QAbstractSocket::LowDelayOption, 1);
    if (address_.protocol == NetworkPort::Protocol::Rfc2217) {
        const Clock::time_point deadline =
            start + milliseconds(kServerConnectLimitMs + kServerNegotiationLimitMs);
        telnet_ = std::make_unique<ComPortTelnet>(static_cast<std::uint32_t>(baudRate));
        const int settled =
            send(telnet_->opening(), deadline) ? awaitSettled(deadline) : kNegotiationFailed;
        if (settled != 0) {
            telnet_.reset();
            socket_.abort();
            return settled;
        }
    }
    open_ = true;
    return 0;
}

int NetworkLine::connect(Clock::time_point deadline) {
    const std::optional<QHostAddress> address = ResolveHost(
        address_.host,
        static_cast<int>(std::chrono::ceil<milliseconds>(deadline - Clock::now()).count()),
        [this] { return stopped(); });
    if (!address) {
        return stopped() ? kServerUnreachable : kNameNotResolved;
    }
    // Connected here rather than by the socket: its wait gives up the attempt at the first
    // time-out, and a stop must be looked for while the server takes its time.
    qintptr fd = -1;
    const int failure = ConnectStreamSocket(
        *address, address_.port, deadline, [this] { return stopped(); }, fd);
    if (failure != 0) {
        return failure;
    }
    if (!socket_.setSocketDescriptor(fd)) {
        CloseStreamSocket(fd);
        return kServerUnreachable;
    }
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

bool NetworkLine::hungUp() const {
    return open_ && !givenUp_ && socket_.state() == QAbstractSocket::UnconnectedState &&
           socket_.bytesAvailable() == 0;
}

qint64 NetworkLine::bytesAvailable() const {
    return input_.size();
}

QByteArray NetworkLine::readAll() {
    return std::exchange(input_, QByteArray());
}

void NetworkLine::pullInput() {
    if (open_) {
        if (socket_.state() == QAbstractSocket::ConnectedState) {
            socket_.waitForReadyRead(0);
        }
        takeIn(kInputLimit);
    }
}

bool NetworkLine::waitForInput(int timeoutMs) {
    if (!open_) {
        return false;
    }
    const qsizetype before = input_.size();
    // What came before the server hung up is still the line's.
    if (socket_.bytesAvailable() == 0 && (socket_.state() != QAbstractSocket::ConnectedState ||
                                          !socket_.waitForReadyRead(std::max(timeoutMs, 0)))) {
        return false;
    }
    takeIn(kInputLimit);
    return input_.size() > before;
}

bool NetworkLine::write(protocol::ByteView bytes) {
    if (!open_) {
        return false;
    }
    // Taken in first: a write into a connection the server has closed loses what it said.
    pullInput();
    return send(
        telnet_ ? ComPortTelnet::Escape(bytes) : protocol::Bytes(bytes.begin(), bytes.end()),
        Clock::now() + kWriteFlushLimit);
}

bool NetworkLine::takeIn(qint64 most) {
    const qsizetype before = input_.size();
    const qint64 room = std::min(kInputLimit - input_.size(), most);
    if (room <= 0 || socket_.bytesAvailable() == 0) {
        return false;
    }
    const QByteArray raw = socket_.read(room);
    if (!telnet_) {
        input_ += raw;
        keepFirstInput(raw);
        return input_.size() > before;
    }
    protocol::Bytes data;
    protocol::Bytes answer;
    telnet_->feed(protocol::ByteView(reinterpret_cast<const std::uint8_t*>(raw.constData()),
                                     static_cast<std::size_t>(raw.size())),
                  data, answer);
    const QByteArray dataBytes(reinterpret_cast<const char*>(data.data()),
                               static_cast<qsizetype>(data.size()));
    input_ += dataBytes;
    keepFirstInput(dataBytes);
    if (telnet_->fault()) {
        giveUp();
        return input_.size() > before;
    }
    if (!answer.empty()) {
        send(answer, Clock::now() + kWriteFlushLimit);
    }
    return input_.size() > before;
}

int NetworkLine::awaitSettled(Clock::time_point deadline) {
    for (;;) {
        // Data that comes before the answers is the line's: it stays in the input, as far as
        // there is room; chatter beyond that is no reply to anything yet sent.
        if (input_.size() >= kInputLimit) {
            input_.clear();
        }
        takeIn(kNegotiationChunk);
        if (givenUp_) {
            return kNegotiationFailed;
        }
        if (telnet_->refusal()) {
            return kLineRefused;
        }
        if (telnet_->settled()) {
            return 0;
        }
        if (socket_.bytesAvailable() == 0 && socket_.state() != QAbstractSocket::ConnectedState) {
            return kServerClosed;
        }
        if (stopped() || Clock::now() >= deadline) {
            return kNegotiationFailed;
        }
        if (socket_.bytesAvailable() == 0) {
            socket_.waitForReadyRead(WaitMs(deadline));
        }
    }
}

bool NetworkLine::send(const protocol::Bytes& bytes, Clock::time_point deadline) {
    if (givenUp_ || socket_.state() != QAbstractSocket::ConnectedState) {
        return false;
    }
    const qint64 written = socket_.write(reinterpret_cast<const char*>(bytes.data()),
                                         static_cast<qint64>(bytes.size()));
    if (written != static_cast<qint64>(bytes.size())) {
        return false;
    }
    // Straight to the system, which takes a frame at once: waiting for the socket to become
    // writable would also wait on a read buffer that a flooding server keeps full.
    socket_.flush();
    while (socket_.bytesToWrite() > 0) {
        if (stopped() || Clock::now() >= deadline ||
            socket_.state() != QAbstractSocket::ConnectedState) {
            // A server that does not read gets nothing more: every later send fails at once.
            giveUp();
            return false;
        }
        socket_.waitForBytesWritten(WaitMs(deadline));
    }
    return true;
}

void NetworkLine::keepFirstInput(const QByteArray& data) {
    firstInput_ += data.first(std::min(data.size(), kFirstInputKept - firstInput_.size()));
}

void NetworkLine::giveUp() {
    givenUp_ = true;
    socket_.abort();
}

}  // namespace seriallink
