/*
 * Carries bytes between the link and a local port opened at 8N1 under an exclusive lock.
 */
#pragma once

#include <QSerialPort>
#include <QString>

#include "transport.h"

namespace seriallink {

// A local serial device (/dev/ttyUSB0) through Qt's serial port.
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
    QString devicePath_;
    // Holds received bytes, while write() goes past it to the descriptor.
    QSerialPort port_;
};

}  // namespace seriallink
