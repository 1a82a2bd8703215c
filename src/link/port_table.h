#pragma once

#include <QList>
#include <QString>
#include <optional>

namespace seriallink {

constexpr int kFirstComNumber = 1;
constexpr int kLastComNumber = 20;

// Where udev keeps the stable names of serial adapters.
constexpr char kPersistentNamesDir[] = "/dev/serial/by-id";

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
    int number = 0;  // the COM number the system itself gives it (Windows), 0 where it gives none
};

// The same device under two names (a link and its target) counts once: its canonical path, or
// the name itself when it names nothing.
QString DeviceIdentity(const QString& path);

// What a plug or an unplug means for the port list: the entry that appeared or went away.
struct PortChange {
    enum class Kind { Appeared, Disappeared };
    Kind kind;
    PortDevice device;
};

// The tooltip of a port entry: the device path and, when known, the adapter's description.
QString PortToolTip(const PortDevice& device);

// A line of a ports file that names no port, and why; the window skips it, the command line
// refuses the file.
struct PortsFileProblem {
    int line = 0;  // from 1
    QString text;
    QString reason;
};

struct PortsFileContent {
    QList<PortDevice> devices;
    QList<PortsFileProblem> problems;
};

// COM numbers 1..20 to devices (a device may be a network port name): the lines of a ports file
// first ("COM3=/dev/ttyUSB0", '#' comments and blank lines skipped, malformed lines skipped), then
// the system's serial devices the file does not name, in a stable order (by their
// /dev/serial/by-id name, else device path), on the lowest free numbers. Finding and reading the
// file is the caller's.
//
// While the program runs, adapters come and go: numbers in use never move. A device that leaves
// loses its entry (an entry of the file stays, it is configuration) and its number is kept for it
// for the rest of the run, so that it comes back under the same number; a new device takes the
// lowest number that is free and kept for no one.
class PortTable {
  public:
    // The file part alone, for tests and the fuzzers.
    static QList<PortDevice> parsePortsFile(const QByteArray& content);
    static PortsFileContent readPortsFile(const QByteArray& content);
    // The numbers the file leaves free go to the system's devices it does not name.
    static PortTable merge(QList<PortDevice> named, QList<SystemPort> system);

    PortTable() = default;
    explicit PortTable(QList<PortDevice> devices);

    std::optional<PortDevice> device(int number) const;
    const QList<PortDevice>& devices() const;

    // A device was plugged in: the entry to show for it (also when it already had one), or
    // nothing when all twenty numbers are taken.
    std::optional<PortChange> addDevice(const SystemPort& port);
    // A device was pulled out: the entry that went away, or nothing when the table does not
    // know it.
    std::optional<PortChange> removeDevice(const SystemPort& port);

  private:
    // The number a device that left had, under its persistent name (else its device path).
    struct KeptNumber {
        QString key;
        int number;
    };

    std::optional<int> numberForNewcomer(const QString& key);

    QList<PortDevice> devices_;
    QList<int> fileNumbers_;  // the entries "ports.txt" names
    QList<KeptNumber> kept_;
};

}  // namespace seriallink
