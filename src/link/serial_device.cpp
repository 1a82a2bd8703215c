#include "serial_device.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <QSerialPort>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <utility>

#include "comm_errors.h"
#include "port_scan.h"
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

struct SerialDevice::System {
    QSerialPort port;
};

SerialDevice::SerialDevice(QString devicePath)
    : devicePath_(std::move(devicePath)), system_(std::make_unique<System>()) {
    QSerialPort& port = system_->port;
    // A full input holds back whatever else the line sends (the system drops it once its own
    // buffer is full too): the link sees that as an overrun.
    port.setReadBufferSize(kInputLimit);
    QObject::connect(&port, &QSerialPort::readyRead, [this] { tell(false); });
    // A poll time-out is an artefact of this code's own waits, not news from the line.
    QObject::connect(&port, &QSerialPort::errorOccurred,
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
    QSerialPort& port = system_->port;
    if (!QFileInfo::exists(devicePath_)) {
        return kNoSuchPort;
    }
    // Named by the device itself, so that a link and its target share one lock file.
    const QString canonical = QFileInfo(devicePath_).canonicalFilePath();
    port.setPortName(canonical.isEmpty() ? devicePath_ : canonical);
    port.setBaudRate(baudRate);
    port.setDataBits(QSerialPort::Data8);
    port.setParity(QSerialPort::NoParity);
    port.setStopBits(QSerialPort::OneStop);
    port.setFlowControl(QSerialPort::NoFlowControl);
    if (!port.open(QIODevice::ReadWrite)) {
        const int errorNumber = OpenErrorNumber(port.error(), devicePath_);
        port.clearError();
        return errorNumber;
    }
    // The lock file and the terminal's exclusive mode do not stop root; a lock on the open device
    // stops everyone who takes it, whatever name they opened it by.
    if (::flock(static_cast<int>(port.handle()), LOCK_EX | LOCK_NB) != 0) {
        port.close();
        return kPortInUse;
    }
    return 0;
}

void SerialDevice::close() {
    QSerialPort& port = system_->port;
    if (!port.isOpen()) {
        return;
    }
    port.clear(QSerialPort::Input);
    port.close();
}

bool SerialDevice::isOpen() const {
    return system_->port.isOpen();
}

qint64 SerialDevice::bytesAvailable() const {
    return system_->port.bytesAvailable();
}

QByteArray SerialDevice::readAll() {
    return system_->port.readAll();
}

void SerialDevice::pullInput() {
    QSerialPort& port = system_->port;
    if (!port.isOpen()) {
        return;
    }
    pollfd watch{static_cast<int>(port.handle()), POLLIN, 0};
    while (::poll(&watch, 1, 0) > 0 && (watch.revents & POLLIN) && port.waitForReadyRead(0)) {
    }
}

bool SerialDevice::waitForInput(int timeoutMs) {
    QSerialPort& port = system_->port;
    if (!port.isOpen()) {
        return false;
    }
    pollfd watch{static_cast<int>(port.handle()), POLLIN, 0};
    // A hung-up line reports POLLHUP alone, which Qt's own wait would poll in a tight loop.
    if (::poll(&watch, 1, std::max(timeoutMs, 0)) <= 0 || !(watch.revents & POLLIN)) {
        return false;
    }
    const qint64 before = port.bytesAvailable();
    port.waitForReadyRead(0);
    return port.bytesAvailable() > before;
}

bool SerialDevice::write(protocol::ByteView bytes) {
    QSerialPort& port = system_->port;
    if (!port.isOpen()) {
        return false;
    }
    // Straight to the descriptor rather than through the port's write buffer, which only empties
    // when events are processed: the frame is on the line before the reply wait starts.
    const int fd = static_cast<int>(port.handle());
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

int TryOpenDevice(const QString& devicePath) {
    // Not blocking on a modem line that waits for its carrier, and not becoming our terminal.
    const int fd = ::open(QFile::encodeName(devicePath).constData(),
                          O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return errno;
    }
    ::close(fd);
    return 0;
}

}  // namespace seriallink
