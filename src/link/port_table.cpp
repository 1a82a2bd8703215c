/*
 * Gives devices their COM numbers and keeps them steady while adapters come and go. The ports file
 * is read into devices and problems; merge then hands out numbers in three rounds: the file's
 * entries, ports the system numbers itself, and the rest in natural name order on the lowest free
 * numbers. Later, addDevice and removeDevice follow plug events: a file entry stays in the table
 * when its device leaves, while another entry goes and its number is remembered for its return.
 * merge sorts the table by number, and addDevice inserts in that order.
 */
#include "port_table.h"

#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <algorithm>

#include "network_address.h"

namespace seriallink {

namespace {

// "COM7" -> 7; only 1..20 written without leading zeros.
std::optional<int> ComNumber(const QString& name) {
    if (!name.startsWith(QLatin1String("COM"), Qt::CaseInsensitive)) {
        return std::nullopt;
    }
    const QString digits = name.mid(3);
    bool ok = false;
    const int number = digits.toInt(&ok);
    // Writing the number back out catches other spellings: "COM07" converts to 7, whose text "7"
    // differs from "07".
    if (!ok || number < kFirstComNumber || number > kLastComNumber ||
        digits != QString::number(number)) {
        return std::nullopt;
    }
    return number;
}

// Orders names so that runs of digits compare by value: ttyS2 before ttyS10.
bool NaturalLess(const QString& a, const QString& b) {
    qsizetype i = 0;
    qsizetype j = 0;
    while (i < a.size() && j < b.size()) {
        if (a[i].isDigit() && b[j].isDigit()) {
            qsizetype endA = i;
            qsizetype endB = j;
            while (endA < a.size() && a[endA].isDigit()) {
                ++endA;
            }
            while (endB < b.size() && b[endB].isDigit()) {
                ++endB;
            }
            const qulonglong valueA = a.mid(i, endA - i).toULongLong();
            const qulonglong valueB = b.mid(j, endB - j).toULongLong();
            // Runs of equal value but different length, "01" and "1", count as the same here and
            // the comparison goes on behind them.
            if (valueA != valueB) {
                return valueA < valueB;
            }
            i = endA;
            j = endB;
            continue;
        }
        if (a[i] != b[j]) {
            return a[i] < b[j];
        }
        ++i;
        ++j;
    }
    // At least one name is used up here, so the one with nothing left sorts first: "ttyS" before
    // "ttyS1". "a01" and "a1" tie, neither less than the other.
    return (a.size() - i) < (b.size() - j);
}

// What tells adapters apart from one run to the next: the persistent name where there is one.
QString StableName(const SystemPort& port) {
    return port.persistentName.isEmpty() ? port.devicePath : port.persistentName;
}

// Whether a table entry stands for the device. A device that left has no node and no links any
// more, so its own path and its persistent name are compared as text before the file system is
// asked.
bool Describes(const PortDevice& entry, const SystemPort& port) {
    if (entry.devicePath == port.devicePath) {
        return true;
    }
    if (!port.persistentName.isEmpty() && entry.devicePath == QLatin1String(kPersistentNamesDir) +
                                                                  QLatin1Char('/') +
                                                                  port.persistentName) {
        return true;
    }
    // This catches an entry that reaches the device through some other link, as long as that link
    // still resolves.
    return DeviceIdentity(entry.devicePath) == DeviceIdentity(port.devicePath);
}

bool ByNumber(const PortDevice& a, const PortDevice& b) {
    return a.number < b.number;
}

}  // namespace

// Follows links, so a persistent link and the node it points to share one identity. The canonical
// path is empty when nothing exists there; the text itself then serves, which gives an unplugged
// device or a server name an identity too.
QString DeviceIdentity(const QString& path) {
    const QString canonical = QFileInfo(path).canonicalFilePath();
    return canonical.isEmpty() ? path : canonical;
}

QString PortToolTip(const PortDevice& device) {
    if (device.description.isEmpty()) {
        return device.devicePath;
    }
    return device.devicePath + QStringLiteral(" — ") + device.description;
}

QList<PortDevice> PortTable::parsePortsFile(const QByteArray& content) {
    return readPortsFile(content).devices;
}

PortsFileContent PortTable::readPortsFile(const QByteArray& content) {
    PortsFileContent file;
    QSet<int> numbers;
    QSet<QString> paths;
    int lineNumber = 0;
    for (const QByteArray& rawLine : content.split('\n')) {
        // Counted before blank lines and remarks are skipped, so that a problem names the line as
        // an editor shows it.
        ++lineNumber;
        const QString line = QString::fromUtf8(rawLine).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#'))) {
            continue;
        }
        auto problem = [&](const QString& reason) {
            file.problems.append(PortsFileProblem{lineNumber, line, reason});
        };
        // Only the first "=" divides the line; further ones belong to the device path.
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (equals < 0) {
            problem(QStringLiteral("no \"=\": a line is COMn=DEVICE"));
            continue;
        }
        const QString name = line.left(equals).trimmed();
        const std::optional<int> number = ComNumber(name);
        const QString path = line.mid(equals + 1).trimmed();
        if (!number) {
            problem(QStringLiteral("\"%1\" is not COM1 to COM%2").arg(name).arg(kLastComNumber));
        } else if (path.isEmpty()) {
            problem(QStringLiteral("no device after \"=\""));
        } else if (const QString bad = NetworkPortProblem(path); !bad.isEmpty()) {
            problem(QStringLiteral("not a valid serial server address: %1").arg(bad));
        } else if (numbers.contains(*number)) {
            problem(QStringLiteral("COM%1 is named on an earlier line").arg(*number));
        } else if (paths.contains(path)) {
            problem(QStringLiteral("%1 is named on an earlier line").arg(path));
        } else {
            // Number and path are claimed only by an accepted line: after a faulty "COM3=", a
            // later "COM3=/dev/ttyS0" is still taken.
            numbers.insert(*number);
            paths.insert(path);
            file.devices.append(PortDevice{*number, path, QString()});
        }
    }
    return file;
}

PortTable PortTable::merge(QList<PortDevice> named, QList<SystemPort> system) {
    QSet<QString> namedIdentities;
    QHash<QString, QString> descriptions;
    for (const SystemPort& port : system) {
        // Keyed by identity, so a file entry that names a link finds the description the system
        // lists under the node.
        descriptions.insert(DeviceIdentity(port.devicePath), port.description);
    }
    QSet<int> usedNumbers;
    for (PortDevice& device : named) {
        const QString identity = DeviceIdentity(device.devicePath);
        namedIdentities.insert(identity);
        usedNumbers.insert(device.number);
        if (device.description.isEmpty()) {
            device.description = descriptions.value(identity);
        }
    }

    // The order decides who gets the lower number in the last round. Names that tie keep the
    // system's order.
    std::stable_sort(system.begin(), system.end(), [](const SystemPort& a, const SystemPort& b) {
        return NaturalLess(StableName(a), StableName(b));
    });

    QList<PortDevice> devices = named;
    // A port the system numbers itself keeps its number, unless the file gave that number away.
    for (const SystemPort& port : system) {
        const QString identity = DeviceIdentity(port.devicePath);
        if (port.number == 0 || namedIdentities.contains(identity)) {
            continue;
        }
        // Marked before the number is checked: a port whose own number is above the limit or
        // already taken is left out of the table, and the last round does not give it a different
        // number.
        namedIdentities.insert(identity);
        if (port.number <= kLastComNumber && !usedNumbers.contains(port.number)) {
            usedNumbers.insert(port.number);
            devices.append(PortDevice{port.number, port.devicePath, port.description});
        }
    }
    // The counter only moves forward. With 1 named in the file and 3 kept by the system, the
    // remaining ports get 2, 4, 5 and so on; once the numbers run out, the rest stay unlisted.
    int number = kFirstComNumber;
    for (const SystemPort& port : system) {
        const QString identity = DeviceIdentity(port.devicePath);
        if (namedIdentities.contains(identity)) {
            continue;
        }
        namedIdentities.insert(identity);
        while (number <= kLastComNumber && usedNumbers.contains(number)) {
            ++number;
        }
        if (number > kLastComNumber) {
            break;
        }
        usedNumbers.insert(number);
        devices.append(PortDevice{number, port.devicePath, port.description});
    }
    std::sort(devices.begin(), devices.end(), ByNumber);
    PortTable table(devices);
    // removeDevice needs to know which numbers came from the file, because those entries outlive
    // their device.
    for (const PortDevice& device : named) {
        table.fileNumbers_.append(device.number);
    }
    return table;
}

PortTable::PortTable(QList<PortDevice> devices) : devices_(std::move(devices)) {}

std::optional<PortDevice> PortTable::device(int number) const {
    for (const PortDevice& device : devices_) {
        if (device.number == number) {
            return device;
        }
    }
    return std::nullopt;
}

const QList<PortDevice>& PortTable::devices() const {
    return devices_;
}

std::optional<PortChange> PortTable::addDevice(const SystemPort& port) {
    // A device the table already describes, such as a file entry plugged in late, keeps its number
    // and is reported as appeared. Only an empty description is filled in.
    for (PortDevice& device : devices_) {
        if (Describes(device, port)) {
            if (device.description.isEmpty()) {
                device.description = port.description;
            }
            return PortChange{PortChange::Kind::Appeared, device};
        }
    }
    const std::optional<int> number = numberForNewcomer(StableName(port));
    // Every number is in use: the device stays out of the table and the caller gets no change to
    // report.
    if (!number) {
        return std::nullopt;
    }
    const PortDevice device{*number, port.devicePath, port.description};
    devices_.insert(std::upper_bound(devices_.begin(), devices_.end(), device, ByNumber), device);
    return PortChange{PortChange::Kind::Appeared, device};
}

std::optional<PortChange> PortTable::removeDevice(const SystemPort& port) {
    for (qsizetype i = 0; i < devices_.size(); ++i) {
        // A copy, because the entry may be removed below and is still returned afterwards.
        const PortDevice device = devices_[i];
        if (!Describes(device, port)) {
            continue;
        }
        if (!fileNumbers_.contains(device.number)) {
            devices_.removeAt(i);
            const QString key = StableName(port);
            // An older record under the same key goes first, so a device has at most one number
            // kept. The key is the one addDevice looks up when the device returns.
            kept_.removeIf([&](const KeptNumber& kept) { return kept.key == key; });
            kept_.append(KeptNumber{key, device.number});
        }
        return PortChange{PortChange::Kind::Disappeared, device};
    }
    return std::nullopt;
}

// A number kept for a device is never in use: it is dropped whenever its number is given out.
std::optional<int> PortTable::numberForNewcomer(const QString& key) {
    const auto own = std::find_if(kept_.begin(), kept_.end(),
                                  [&](const KeptNumber& kept) { return kept.key == key; });
    if (own != kept_.end()) {
        // Read before the erase, which invalidates the iterator.
        const int number = own->number;
        kept_.erase(own);
        return number;
    }
    const auto keptFor = [this](int number) {
        return std::any_of(kept_.begin(), kept_.end(),
                           [number](const KeptNumber& kept) { return kept.number == number; });
    };
    std::optional<int> firstFree;
    for (int number = kFirstComNumber; number <= kLastComNumber; ++number) {
        if (device(number)) {
            continue;
        }
        // With 1 in use, 2 kept and 3 free, a newcomer gets 3. It gets 2 only when 3 and all
        // numbers above are in use or kept as well.
        if (!keptFor(number)) {
            return number;
        }
        if (!firstFree) {
            firstFree = number;
        }
    }
    // Every free number is kept for someone: the claim on the lowest one gives way.
    if (firstFree) {
        // Without this, the device that had the number would be handed it again on its return,
        // while the newcomer is using it.
        kept_.removeIf([&](const KeptNumber& kept) { return kept.number == *firstFree; });
    }
    return firstFree;
}

}  // namespace seriallink
