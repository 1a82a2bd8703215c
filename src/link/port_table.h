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

// A port on a serial server: "tcp://HOST:PORT" (raw, bytes pass unchanged, the server's line has
// its own rate) or "rfc2217://HOST:PORT" (Telnet with the COM-PORT option, which sets the line).
struct NetworkPort {
    enum class Protocol { RawTcp, Rfc2217 };
    Protocol protocol = Protocol::RawTcp;
    QString host;  // a name, an IPv4 address or an IPv6 address in brackets
    quint16 port = 0;
};
// The server a network port name stands for; nothing for any other name or a malformed one.
std::optional<NetworkPort> ParseNetworkPort(const QString& name);

// The tooltip of a port entry: the device path and, when known, the adapter's description.
QString PortToolTip(const PortDevice& device);

// COM numbers 1..20 to devices (a device may be a network port name): "ports.txt" in the program's
// directory first ("COM3=/dev/ttyUSB0",
// '#' comments and blank lines skipped, malformed lines skipped), then the system's serial devices
// the file does not name, in a stable order (by their /dev/serial/by-id name, else device path),
// on the lowest free numbers.
class PortTable {
  public:
    static PortTable Load(const QString& programDir);
    // The entries of "ports.txt" in the program's directory, without the system's devices.
    static QList<PortDevice> ReadPortsFile(const QString& programDir);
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
