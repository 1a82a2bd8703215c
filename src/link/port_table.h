#pragma once

#include <QList>
#include <QString>
#include <optional>

namespace link {

struct PortDevice {
    int number = 0;       // the N of "COMN", 1..20
    QString devicePath;   // /dev/ttyUSB0
    QString description;  // the adapter's description, for tooltips
};

// COM numbers 1..20 to devices: "ports.txt" in the program's directory first ("COM3=/dev/ttyUSB0",
// '#' comments and blank lines skipped, malformed lines skipped), then the system's serial devices
// the file does not name, in a stable order (by their /dev/serial/by-id name, else device path),
// on the lowest free numbers.
class PortTable {
public:
    static PortTable Load(const QString& programDir);
    // The file part alone, for tests and the fuzzers.
    static QList<PortDevice> ParsePortsFile(const QByteArray& content);

    PortTable() = default;
    explicit PortTable(QList<PortDevice> devices);

    std::optional<PortDevice> device(int number) const;
    const QList<PortDevice>& devices() const;

private:
    QList<PortDevice> devices_;
};

}  // namespace link
