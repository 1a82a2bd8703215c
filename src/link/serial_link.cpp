#include "serial_link.h"

#include <poll.h>
#include <sys/file.h>
#include <unistd.h>

#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <utility>

#include "comm_errors.h"

namespace seriallink {

namespace {

using Clock = std::chrono::steady_clock;

// A frame leaves at once; this bound only matters for a line stalled by flow control.
constexpr int kWriteFlushMs = 200;

bool PermissionRefused(const QString& devicePath) {
    return ::access(QFile::encodeName(devicePath).constData(), R_OK | W_OK) == -1 &&
           errno == EACCES;
}

int OpenErrorNumber(QSerialPort::SerialPortError error, const QString& devicePath) {
    switch (error) {
        case QSerialPort::DeviceNotFoundError:
            return kNoSuchPort;
        case QSerialPort::PermissionError:
            // Qt reports a busy device (lock file, exclusive mode) the same way as a refusal.
            return PermissionRefused(devicePath) ? kPermissionDenied : kPortInUse;
        case QSerialPort::OpenError:
            return kAlreadyOpen;
        case QSerialPort::UnsupportedOperationError:
            return kCommStateFailed;
        default:
            return kHardwareUnavailable;
    }
}

}  // namespace

struct SerialLink::State {
    QSerialPort port;
    LineSettings openLine;  // the line the port is open on
    int threshold = 1;
    // Set while this code itself reads the port: Qt then emits readyRead synchronously, and the
    // drain must not take those bytes there (a reply may be awaited); it is queued instead.
    bool readingInPlace = false;
    bool drainQueued = false;
    bool queuedLineError = false;
    // The input overflowed since the last frame was sent: whatever is waiting is what is left of
    // the chatter, not an answer to the next frame.
    bool overrun = false;
    protocol::Bytes replyBuffer;
};

namespace {

class InPlaceRead {
  public:
    explicit InPlaceRead(bool& flag) : flag_(flag), previous_(flag) { flag_ = true; }
    ~InPlaceRead() { flag_ = previous_; }
    InPlaceRead(const InPlaceRead&) = delete;
    InPlaceRead& operator=(const InPlaceRead&) = delete;

  private:
    bool& flag_;
    bool previous_;
};

// Moves whatever the system holds for the port into the port's own buffer, without blocking.
void PullWaitingInput(QSerialPort& port, bool& readingInPlace) {
    if (!port.isOpen()) {
        return;
    }
    InPlaceRead guard(readingInPlace);
    pollfd watch{static_cast<int>(port.handle()), POLLIN, 0};
    while (::poll(&watch, 1, 0) > 0 && (watch.revents & POLLIN) && port.waitForReadyRead(0)) {
    }
}

}  // namespace

SerialLink::SerialLink(QObject* parent) : QObject(parent), state_(std::make_unique<State>()) {
    // A full input holds back whatever else the line sends (the system drops it once its own
    // buffer is full too). That is an overrun, a line error, which drains whatever the threshold.
    state_->port.setReadBufferSize(kInputLimit);
    connect(&state_->port, &QSerialPort::readyRead, this, [this] {
        const bool overrun = state_->port.bytesAvailable() >= kInputLimit;
        state_->overrun = state_->overrun || overrun;
        onPortEvent(overrun);
    });
    // A poll time-out is an artefact of this code's own waits, not news from the line.
    connect(&state_->port, &QSerialPort::errorOccurred, this,
            [this](QSerialPort::SerialPortError error) {
                if (error != QSerialPort::NoError && error != QSerialPort::TimeoutError) {
                    onPortEvent(true);
                }
            });
}

SerialLink::~SerialLink() {
    ClosePort();
}

int SerialLink::OpenPort(const LineSettings& line) {
    if (isOpen() && state_->openLine == line) {
        return 0;
    }
    ClosePort();
    if (line.devicePath.isEmpty() || !QFileInfo::exists(line.devicePath)) {
        return kNoSuchPort;
    }
    QSerialPort& port = state_->port;
    // Named by the device itself, so that a link and its target share one lock file.
    const QString canonical = QFileInfo(line.devicePath).canonicalFilePath();
    port.setPortName(canonical.isEmpty() ? line.devicePath : canonical);
    port.setBaudRate(line.baudRate);
    port.setDataBits(QSerialPort::Data8);
    port.setParity(QSerialPort::NoParity);
    port.setStopBits(QSerialPort::OneStop);
    port.setFlowControl(QSerialPort::NoFlowControl);
    if (!port.open(QIODevice::ReadWrite)) {
        const int errorNumber = OpenErrorNumber(port.error(), line.devicePath);
        port.clearError();
        return errorNumber;
    }
    // The lock file and the terminal's exclusive mode do not stop root; a lock on the open device
    // stops everyone who takes it, whatever name they opened it by.
    if (::flock(static_cast<int>(port.handle()), LOCK_EX | LOCK_NB) != 0) {
        port.close();
        return kPortInUse;
    }
    state_->openLine = line;
    return 0;
}

void SerialLink::ClosePort() {
    if (!isOpen()) {
        return;
    }
    state_->port.clear(QSerialPort::Input);
    state_->port.close();
    state_->overrun = false;
}

const LineSettings& SerialLink::openLine() const {
    return state_->openLine;
}

bool SerialLink::isOpen() const {
    return state_->port.isOpen();
}

int SerialLink::waitingCount() const {
    PullWaitingInput(state_->port, state_->readingInPlace);
    return bufferedCount();
}

void SerialLink::discardInput() {
    if (!isOpen()) {
        return;
    }
    // Taking the bytes in and dropping them costs less than a flush of the line discipline.
    PullWaitingInput(state_->port, state_->readingInPlace);
    // Read rather than skipped: reading is what lets a full input take in the line again.
    state_->port.readAll();
}

int SerialLink::bufferedCount() const {
    return static_cast<int>(state_->port.bytesAvailable());
}

protocol::Bytes SerialLink::takeBuffered() {
    const QByteArray data = state_->port.readAll();
    return protocol::Bytes(data.begin(), data.end());
}

protocol::Bytes SerialLink::readAll() {
    PullWaitingInput(state_->port, state_->readingInPlace);
    return takeBuffered();
}

bool SerialLink::write(protocol::ByteView bytes) {
    if (!isOpen()) {
        return false;
    }
    // After an overrun, the drain it calls for may have run before the chatter ended; it is done
    // at the latest now, so that no leftover counts toward the answer to this frame.
    if (std::exchange(state_->overrun, false)) {
        discardInput();
    }
    // Straight to the descriptor rather than through the port's write buffer, which only empties
    // when events are processed: the frame is on the line before the reply wait starts.
    const int fd = static_cast<int>(state_->port.handle());
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(kWriteFlushMs);
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno != EAGAIN && errno != EINTR) {
            return false;
        }
        // The output queue is full: wait for room, but only so long.
        const auto left =
            std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
        pollfd watch{fd, POLLOUT, 0};
        if (left <= 0 || ::poll(&watch, 1, static_cast<int>(left)) <= 0 ||
            !(watch.revents & POLLOUT)) {
            return false;
        }
    }
    return true;
}

void SerialLink::setThreshold(int threshold) {
    state_->threshold = threshold;
}

int SerialLink::threshold() const {
    return state_->threshold;
}

bool SerialLink::waitForInput(int timeoutMs) {
    QSerialPort& port = state_->port;
    if (!port.isOpen()) {
        return false;
    }
    pollfd watch{static_cast<int>(port.handle()), POLLIN, 0};
    // A hung-up line reports POLLHUP alone, which Qt's own wait would poll in a tight loop.
    if (::poll(&watch, 1, std::max(timeoutMs, 0)) <= 0 || !(watch.revents & POLLIN)) {
        return false;
    }
    const qint64 before = port.bytesAvailable();
    InPlaceRead guard(state_->readingInPlace);
    port.waitForReadyRead(0);
    return port.bytesAvailable() > before;
}

protocol::Bytes& SerialLink::ReplyBuffer() {
    return state_->replyBuffer;
}

void SerialLink::onPortEvent(bool lineError) {
    State& state = *state_;
    // Received data drains only while the threshold is 1; the old port drained on line errors
    // whatever the threshold.
    if (!lineError && state.threshold != 1) {
        return;
    }
    if (!state.readingInPlace) {
        drain();
        return;
    }
    // Bytes this code moved in itself still announce themselves, but only once the window
    // processes events again, never inside the read or the reply wait that moved them.
    state.queuedLineError = state.queuedLineError || lineError;
    if (state.drainQueued) {
        return;
    }
    state.drainQueued = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            State& queued = *state_;
            const bool drainNow = queued.queuedLineError || queued.threshold == 1;
            queued.drainQueued = false;
            queued.queuedLineError = false;
            if (drainNow) {
                drain();
            }
        },
        Qt::QueuedConnection);
}

void SerialLink::drain() {
    if (waitingCount() > 0) {
        readAll();
    }
}

}  // namespace seriallink
