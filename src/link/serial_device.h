#pragma once

#include <QString>
#include <memory>

#include "transport.h"

namespace seriallink {

// A local serial device: /dev/ttyUSB0 through Qt's serial port on Linux (serial_device.cpp),
// COM3 through the communications calls on Windows (serial_device_windows.cpp).
class SerialDevice final : public Transport {
  public:
    explicit SerialDevice(QString devicePath);
    ~SerialDevice() override;

    int open(qint32 baudRate) override;
    void close() override;
    bool isOpen() const override;
    qint64 bytesAvailable() const override;
    QByteArray readAll() override;
    void pullInput() override;
    // True only if the buffered count grew; bytes taken in earlier do not count.
    bool waitForInput(int timeoutMs) override;
    bool write(protocol::ByteView bytes) override;

  private:
    struct System;  // the platform's side of the open device
    QString devicePath_;
    std::unique_ptr<System> system_;
};

}  // namespace seriallink
