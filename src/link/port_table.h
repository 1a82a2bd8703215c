#pragma once

#include <QList>
#include <QString>
#include <optional>

namespace seriallink {

struct PortDevice {
    int number = 0;       // the N of "COMN", 1..20
    QString devicePath;   // /dev/ttyUSB0
    QString description;  // the adapter's description, for tooltips
};

// A serial device the system lists; persistentName is its /dev/serial/by-id name, if any.
struct SystemPort {
    QString devicePath;
    QString description;
    QString persistentName;
};

// The tooltip of a port entry: the device path and, when known, the adapter's description.
QString PortToolTip(const PortDevice& device);

// COM numbers 1..20 to devices: the lines of a ports file first ("COM3=/dev/ttyUSB0", '#' comments
// and blank lines skipped, malformed lines skipped), then the system's serial devices the file does
// not name, in a stable order (by their /dev/serial/by-id name, else device path), on the lowest
// free numbers. Finding and reading the file is the caller's.
class PortTable {
  public:
    // The ports file's content (empty when there is none) merged with the system's devices.
    static PortTable FromPortsFile(const QByteArray& content);
    // The file part alone, for tests and the fuzzers.
    static QList<PortDevice> ParsePortsFile(const QByteArray& content);
    // The numbers the file leaves free go to the system's devices it does not name.
    static PortTable Merge(QList<PortDevice> named, QList<SystemPort> system);
    // The serial devices the system lists now.
    static QList<SystemPort> SystemPorts();

    PortTable() = default;
    explicit PortTable(QList<PortDevice> devices);

    std::optional<PortDevice> device(int number) const;
    const QList<PortDevice>& devices() const;

  private:
    QList<PortDevice> devices_;
};

}  // namespace seriallink
