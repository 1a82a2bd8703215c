// The serial device through the Win32 communications calls. Qt's serial port is not used here:
// its wait for input runs on an event that some systems (Wine) never complete, while these calls
// map one to one onto the transport's operations.
#include <windows.h>

#include <QTimer>
#include <algorithm>
#include <cerrno>

#include "comm_errors.h"
#include "port_scan.h"
#include "serial_device.h"
#include "serial_link.h"

namespace seriallink {

namespace {

// A frame leaves at once; this bound only matters for a line stalled by flow control.
constexpr DWORD kWriteFlushMs = 200;
// How often arrivals are looked for while the thread processes events: the system tells of none.
constexpr int kArrivalCheckMs = 10;

// "COM3" as the system's device name; COM10 and above are only reachable this way.
std::wstring DeviceName(const QString& devicePath) {
    return (QStringLiteral("\\\\.\\") + devicePath).toStdWString();
}

HANDLE OpenDevice(const QString& devicePath) {
    // No sharing: a port is one program's at a time.
    return CreateFileW(DeviceName(devicePath).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                       OPEN_EXISTING, 0, nullptr);
}

// A port that does not open: the system reports one in use as refused.
int OpenErrorNumber(DWORD error) {
    switch (error) {
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
        case ERROR_INVALID_NAME:
        case ERROR_BAD_PATHNAME:
            return kNoSuchPort;
        case ERROR_ACCESS_DENIED:
        case ERROR_SHARING_VIOLATION:
        case ERROR_BUSY:
            return kPortInUse;
        default:
            return kHardwareUnavailable;
    }
}

bool SetLine(HANDLE handle, qint32 baudRate) {
    DCB line{};
    line.DCBlength = sizeof line;
    if (!GetCommState(handle, &line)) {
        return false;
    }
    line.BaudRate = static_cast<DWORD>(baudRate);
    line.ByteSize = 8;
    line.Parity = NOPARITY;
    line.StopBits = ONESTOPBIT;
    line.fBinary = TRUE;
    line.fParity = FALSE;
    line.fOutxCtsFlow = FALSE;
    line.fOutxDsrFlow = FALSE;
    line.fDsrSensitivity = FALSE;
    line.fOutX = FALSE;
    line.fInX = FALSE;
    line.fNull = FALSE;
    line.fAbortOnError = FALSE;
    line.fDtrControl = DTR_CONTROL_ENABLE;
    line.fRtsControl = RTS_CONTROL_ENABLE;
    return SetCommState(handle, &line) != 0;
}

// Reads return what has arrived at once, or wait up to `waitMs` for the first byte.
bool SetReadWait(HANDLE handle, DWORD waitMs) {
    COMMTIMEOUTS timeouts{};
    timeouts.ReadIntervalTimeout = MAXDWORD;
    timeouts.ReadTotalTimeoutMultiplier = waitMs == 0 ? 0 : MAXDWORD;
    timeouts.ReadTotalTimeoutConstant = waitMs;
    timeouts.WriteTotalTimeoutConstant = kWriteFlushMs;
    return SetCommTimeouts(handle, &timeouts) != 0;
}

}  // namespace

struct SerialDevice::System {
    HANDLE handle = INVALID_HANDLE_VALUE;
    DWORD readWaitMs = 0;
    QByteArray input;
    QTimer arrivals;

    bool open() const { return handle != INVALID_HANDLE_VALUE; }

    // Takes in up to what the input has room for, waiting up to `waitMs` for the first byte;
    // false on a failed line.
    bool take(DWORD waitMs, qint64& taken) {
        taken = 0;
        const qint64 room = kInputLimit - input.size();
        if (room <= 0) {
            return true;
        }
        if (waitMs == 0) {
            // Nothing waiting: no read at all, which would cost a call for nothing.
            DWORD errors = 0;
            COMSTAT status{};
            if (!ClearCommError(handle, &errors, &status)) {
                return false;
            }
            if (status.cbInQue == 0) {
                return true;
            }
        }
        if (waitMs != readWaitMs) {
            if (!SetReadWait(handle, waitMs)) {
                return false;
            }
            readWaitMs = waitMs;
        }
        char buffer[kInputLimit];
        DWORD got = 0;
        if (!ReadFile(handle, buffer, static_cast<DWORD>(room), &got, nullptr)) {
            return false;
        }
        input.append(buffer, got);
        taken = got;
        return true;
    }
};

SerialDevice::SerialDevice(QString devicePath)
    : devicePath_(std::move(devicePath)), system_(std::make_unique<System>()) {
    system_->arrivals.setInterval(kArrivalCheckMs);
    QObject::connect(&system_->arrivals, &QTimer::timeout, [this] { pullInput(); });
}

SerialDevice::~SerialDevice() {
    close();
}

int SerialDevice::open(qint32 baudRate) {
    if (system_->open()) {
        return kAlreadyOpen;
    }
    if (devicePath_.isEmpty()) {
        return kNoSuchPort;
    }
    const HANDLE handle = OpenDevice(devicePath_);
    if (handle == INVALID_HANDLE_VALUE) {
        return OpenErrorNumber(GetLastError());
    }
    if (!SetLine(handle, baudRate) || !SetReadWait(handle, 0)) {
        CloseHandle(handle);
        return kCommStateFailed;
    }
    PurgeComm(handle, PURGE_RXCLEAR | PURGE_TXCLEAR);
    system_->handle = handle;
    system_->readWaitMs = 0;
    system_->input.clear();
    system_->arrivals.start();
    return 0;
}

void SerialDevice::close() {
    if (!system_->open()) {
        return;
    }
    system_->arrivals.stop();
    PurgeComm(system_->handle, PURGE_RXCLEAR);
    CloseHandle(system_->handle);
    system_->handle = INVALID_HANDLE_VALUE;
    system_->input.clear();
}

bool SerialDevice::isOpen() const {
    return system_->open();
}

qint64 SerialDevice::bytesAvailable() const {
    return system_->input.size();
}

QByteArray SerialDevice::readAll() {
    return std::exchange(system_->input, QByteArray());
}

void SerialDevice::pullInput() {
    if (!system_->open()) {
        return;
    }
    qint64 taken = 0;
    const bool read = system_->take(0, taken);
    if (!read) {
        tell(true);
    } else if (taken > 0) {
        tell(false);
    }
}

bool SerialDevice::waitForInput(int timeoutMs) {
    if (!system_->open()) {
        return false;
    }
    qint64 taken = 0;
    // A wait of 0 only looks; MAXDWORD would mean "for ever".
    const DWORD waitMs = static_cast<DWORD>(std::clamp(timeoutMs, 0, 24 * 3600 * 1000));
    if (!system_->take(waitMs, taken)) {
        tell(true);
        return false;
    }
    if (taken > 0) {
        tell(false);
    }
    return taken > 0;
}

bool SerialDevice::write(protocol::ByteView bytes) {
    if (!system_->open()) {
        return false;
    }
    DWORD written = 0;
    return WriteFile(system_->handle, bytes.data(), static_cast<DWORD>(bytes.size()), &written,
                     nullptr) &&
           written == bytes.size();
}

int TryOpenDevice(const QString& devicePath) {
    const HANDLE handle = OpenDevice(devicePath);
    if (handle == INVALID_HANDLE_VALUE) {
        // The errno the reasons of a failed scan are told by: a COM port held by another program
        // is refused, which here is not a matter of permission.
        switch (OpenErrorNumber(GetLastError())) {
            case kNoSuchPort:
                return ENOENT;
            case kPortInUse:
                return EBUSY;
            default:
                return EIO;
        }
    }
    CloseHandle(handle);
    return 0;
}

}  // namespace seriallink
