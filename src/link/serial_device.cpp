#include "serial_device.h"

#include <poll.h>
#include <sys/file.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <utility>

#include "comm_errors.h"
#include "serial_link.h"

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

SerialDevice::SerialDevice(QString devicePath) : devicePath_(std::move(devicePath)) {
    // A full input holds back whatever else the line sends (the system drops it once its own
    // buffer is full too): the link sees that as an overrun.
    port_.setReadBufferSize(kInputLimit);
    QObject::connect(&port_, &QSerialPort::readyRead, [this] { tell(false); });
    // A poll time-out is an artefact of this code's own waits, not news from the line.
    QObject::connect(&port_, &QSerialPort::errorOccurred,
                     [this](QSerialPort::SerialPortError error) {
                         if (error != QSerialPort::NoError && error != QSerialPort::TimeoutError) {
                             tell(true);
                         }
                     });
}

SerialDevice::~SerialDevice() {
    close();
}

int SerialDevice::open(qint32 baudRate) {
    if (!QFileInfo::exists(devicePath_)) {
        return kNoSuchPort;
    }
    // Named by the device itself, so that a link and its target share one lock file.
    const QString canonical = QFileInfo(devicePath_).canonicalFilePath();
    port_.setPortName(canonical.isEmpty() ? devicePath_ : canonical);
    port_.setBaudRate(baudRate);
    port_.setDataBits(QSerialPort::Data8);
    port_.setParity(QSerialPort::NoParity);
    port_.setStopBits(QSerialPort::OneStop);
    port_.setFlowControl(QSerialPort::NoFlowControl);
    if (!port_.open(QIODevice::ReadWrite)) {
        const int errorNumber = OpenErrorNumber(port_.error(), devicePath_);
        port_.clearError();
        return errorNumber;
    }
    // The lock file and the terminal's exclusive mode do not stop root; a lock on the open device
    // stops everyone who takes it, whatever name they opened it by.
    if (::flock(static_cast<int>(port_.handle()), LOCK_EX | LOCK_NB) != 0) {
        port_.close();
        return kPortInUse;
    }
    return 0;
}

void SerialDevice::close() {
    if (!port_.isOpen()) {
        return;
    }
    port_.clear(QSerialPort::Input);
    port_.close();
}

bool SerialDevice::isOpen() const {
    return port_.isOpen();
}

qint64 SerialDevice::bytesAvailable() const {
    return port_.bytesAvailable();
}

QByteArray SerialDevice::readAll() {
    return port_.readAll();
}

void SerialDevice::pullInput() {
    if (!port_.isOpen()) {
        return;
    }
    pollfd watch{static_cast<int>(port_.handle()), POLLIN, 0};
    while (::poll(&watch, 1, 0) > 0 && (watch.revents & POLLIN) && port_.waitForReadyRead(0)) {
    }
}

bool SerialDevice::waitForInput(int timeoutMs) {
    if (!port_.isOpen()) {
        return false;
    }
    pollfd watch{static_cast<int>(port_.handle()), POLLIN, 0};
    // A hung-up line reports POLLHUP alone, which Qt's own wait would poll in a tight loop.
    if (::poll(&watch, 1, std::max(timeoutMs, 0)) <= 0 || !(watch.revents & POLLIN)) {
        return false;
    }
    const qint64 before = port_.bytesAvailable();
    port_.waitForReadyRead(0);
    return port_.bytesAvailable() > before;
}

bool SerialDevice::write(protocol::ByteView bytes) {
    if (!port_.isOpen()) {
        return false;
    }
    // Straight to the descriptor rather than through the port's write buffer, which only empties
    // when events are processed: the frame is on the line before the reply wait starts.
    const int fd = static_cast<int>(port_.handle());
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

}  // namespace seriallink
