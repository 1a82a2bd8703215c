/*
 * Turns -p values into the distinct units they name. LoadPortTable builds the COM number table
 * from a ports file, the system's devices or both; ResolveTargets then splits the values, takes
 * off any "@RATE", and makes a target through FromComNumber or FromDevicePath. Identity reduces
 * the different names of one device to one key, by which ResolveTargets merges doubles. Errors
 * come back as text in the result, for the caller to test before it uses the table or targets.
 */
#include "targets.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <algorithm>
#include <chrono>
#include <cstdio>

#include "arguments.h"
#include "link/network_line.h"
#include "link/system_ports.h"
#include "storage/shown_text.h"
#include "storage/stored_files.h"

namespace ctl {

namespace {

using Clock = std::chrono::steady_clock;

// How long the names of the -p values' serial servers may take to look up, all together: a
// resolver that does not answer must leave time for the units' own opens.
constexpr std::chrono::milliseconds kLookupsLimit{1000};

// The same device under two names (a link and its target) is one unit; so is a serial server's
// port under two names (its host name and address, the scheme in capitals): the scheme, the
// address the host stands for (looked up until `lookupsEnd`, else the name) and the port.
QString Identity(const QString& devicePath, Clock::time_point lookupsEnd = Clock::time_point()) {
    // The result is a key for comparing, not a name to open. A server address is tested first,
    // since it is no path in the file system.
    if (const std::optional<seriallink::NetworkPort> server =
            seriallink::ParseNetworkPort(devicePath)) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(lookupsEnd - Clock::now());
        // All lookups draw on one deadline: if earlier names took 400 of the 1000 ms, 600 are left
        // for this one. Past the deadline the difference is negative and is raised to 0; the
        // default `lookupsEnd`, the clock's epoch, ends up there too.
        const std::optional<QHostAddress> address = seriallink::ResolveHost(
            server->host, static_cast<int>(std::max<std::int64_t>(left.count(), 0)));
        return QStringLiteral("%1://%2:%3")
            .arg(server->protocol == seriallink::NetworkPort::Protocol::Rfc2217
                     ? QStringLiteral("rfc2217")
                     : QStringLiteral("tcp"),
                 address ? address->toString() : server->host.toLower())
            .arg(server->port);
    }
    // canonicalFilePath() is empty for a path that does not exist. Without the fallback all
    // missing devices would share the empty key and be merged into one unit.
    const QString canonical = QFileInfo(devicePath).canonicalFilePath();
    return canonical.isEmpty() ? devicePath : canonical;
}

// The whole name must match: "com3" does, "/dev/COM3" does not. The first capture holds the
// digits, whose range ResolveTargets checks.
const QRegularExpression& ComName() {
    static const QRegularExpression comName(QStringLiteral("^COM([0-9]+)$"),
                                            QRegularExpression::CaseInsensitiveOption);
    return comName;
}

// The names of the -p values, each list split.
QStringList Names(const QStringList& given) {
    // Empty and blank parts are dropped, so "COM3, ,COM4" gives two names. A path that contains a
    // comma cannot be given, as it is split there.
    QStringList names;
    for (const QString& value : given) {
        for (const QString& part : value.split(QChar(u','), Qt::SkipEmptyParts)) {
            if (!part.trimmed().isEmpty()) {
                names << part.trimmed();
            }
        }
    }
    return names;
}

// Lets LoadPortTable skip the slow system list. For COM3 alone, a file that gives COM3 is enough;
// for "COM3,COM7" with 7 not in the file the list is read.
bool NeedsSystemPorts(const QStringList& given, const QList<seriallink::PortDevice>& named) {
    if (given.isEmpty()) {
        return true;
    }
    for (const QString& name : Names(given)) {
        const QRegularExpressionMatch match = ComName().match(name);
        if (match.hasMatch() &&
            std::none_of(named.begin(), named.end(), [&](const seriallink::PortDevice& device) {
                return device.number == match.captured(1).toInt();
            })) {
            return true;
        }
    }
    return false;
}

// "./unit", "unit" when it is here, "/dev/ttyUSB0" and "ttyUSB0" for /dev/ttyUSB0; a serial
// server's port name as it is.
QString DevicePathOf(const QString& name) {
    // Must come before the test for a slash: a server address contains slashes and would be made
    // into an absolute path.
    if (seriallink::ParseNetworkPort(name)) {
        return name;
    }
    // A plain name that exists in the current directory wins over the system device of that name.
    if (QDir::fromNativeSeparators(name).contains(QChar(u'/')) || QFileInfo::exists(name)) {
        return QFileInfo(name).absoluteFilePath();
    }
    return seriallink::SystemDevicePath(name);
}

// A number the table lacks is no error here: the target keeps an empty device and an empty table.
// Otherwise its table is cut down to this one device.
Target FromComNumber(int number, const seriallink::PortTable& table) {
    Target target;
    target.port = QStringLiteral("COM%1").arg(number);
    target.number = number;
    if (const auto device = table.device(number)) {
        target.device = device->devicePath;
        target.table = seriallink::PortTable({*device});
    }
    return target;
}

// A path that the table knows is served under its number: with /dev/ttyUSB0 listed as COM3, the
// target's port reads "COM3". Comparing identities makes a link to the device match as well.
Target FromDevicePath(const QString& name, const QString& path,
                      const seriallink::PortTable& table) {
    for (const seriallink::PortDevice& device : table.devices()) {
        if (Identity(device.devicePath) == Identity(path)) {
            return FromComNumber(device.number, table);
        }
    }
    Target target;
    target.port = name;
    target.device = path;
    // The number in this table of one must equal Target::number, which keeps its default of 1
    // here.
    target.table = seriallink::PortTable({seriallink::PortDevice{1, path, QString()}});
    return target;
}

}  // namespace

TableLoad PortTableOf(const QString& fileName, const QByteArray& content,
                      const QList<seriallink::SystemPort>& system) {
    TableLoad load;
    const seriallink::PortsFileContent file = seriallink::PortTable::readPortsFile(content);
    // One bad line refuses the whole file, and the first is the one named. Its text and reason go
    // into one arg() call, so that a "%4" within the user's line is not taken for a place marker.
    if (!file.problems.isEmpty()) {
        const seriallink::PortsFileProblem& first = file.problems.first();
        load.error = QStringLiteral("%1:%2: \"%3\": %4; nothing was sent")
                         .arg(fileName)
                         .arg(first.line)
                         .arg(first.text, first.reason);
        return load;
    }
    load.table = seriallink::PortTable::merge(file.devices, system);
    load.source = QStringLiteral("%1, then the system's serial devices").arg(fileName);
    return load;
}

// applicationDirPath() needs the QCoreApplication object, so that must exist before the first
// call.
QString WindowPortsFolder() {
    return storage::StoredFilesFolder(QCoreApplication::applicationDirPath(),
                                      storage::WindowUserDataFolder());
}

TableLoad LoadPortTable(const QString& portsFile, const QStringList& given) {
    using storage::StoredFile;
    // The file named on the command line may be a link; the window's "ports.txt" is read as the
    // window reads it. Either is a regular file of bounded size, or refused.
    const storage::StoredFiles windowFiles(WindowPortsFolder());
    const storage::ReadResult read =
        portsFile.isEmpty()
            ? windowFiles.load(StoredFile::PortTable)
            : storage::ReadNamedFile(portsFile, storage::SizeLimit(StoredFile::PortTable));
    TableLoad load;
    // The read has three results: a failure, which ends here; content; or neither, which means
    // there is no file and the system's devices serve alone.
    if (read.failure) {
        load.error = QStringLiteral("%1: cannot be read: %2")
                         .arg(read.failure->path, storage::EnglishReason(*read.failure));
        return load;
    }
    // This first parse serves just to learn which numbers the file gives. PortTableOf parses the
    // content again and reports bad lines.
    const QList<seriallink::PortDevice> named =
        read.content ? seriallink::PortTable::parsePortsFile(*read.content)
                     : QList<seriallink::PortDevice>();
    const QList<seriallink::SystemPort> system = NeedsSystemPorts(given, named)
                                                     ? seriallink::ListSystemPorts()
                                                     : QList<seriallink::SystemPort>();
    if (!read.content) {
        load.table = seriallink::PortTable::merge({}, system);
        load.source = QStringLiteral("the system's serial devices (no %1)")
                          .arg(windowFiles.path(StoredFile::PortTable));
        return load;
    }
    return PortTableOf(portsFile.isEmpty() ? windowFiles.path(StoredFile::PortTable) : portsFile,
                       *read.content, system);
}

// Stops at the first bad value. `targets` may by then hold the units before it, so the caller must
// look at `error` first.
TargetsLoad ResolveTargets(const QStringList& given, const seriallink::PortTable& table) {
    TargetsLoad load;
    QHash<QString, std::size_t> served;  // each unit's identity, its place among the targets
    // Set once before the loop, so that ten server names share one second instead of getting one
    // each.
    const Clock::time_point lookupsEnd = Clock::now() + kLookupsLimit;
    // The first group is greedy, so the last "@" splits: "a@b@auto" is the name "a@b" with "auto".
    // A value such as "COM3@fast" does not match and stays whole as a name.
    static const QRegularExpression rateSuffix(QStringLiteral("^(.+)@([0-9]+|auto)$"));
    for (QString name : Names(given)) {
        std::optional<int> rate;
        bool findRate = false;
        if (const QRegularExpressionMatch suffix = rateSuffix.match(name); suffix.hasMatch()) {
            const QString rateText = suffix.captured(2);
            findRate = rateText == QLatin1String("auto");
            if (!findRate) {
                rate = rateText.toInt();
                if (!BaudRates().contains(*rate)) {
                    load.error = QStringLiteral("-p %1: %2 baud is not allowed; allowed: %3, auto")
                                     .arg(name, rateText, BaudRatesText());
                    return load;
                }
            }
            // From here on the name is without its rate, so messages and `names` show the port
            // alone.
            name = suffix.captured(1);
        }
        const QRegularExpressionMatch match = ComName().match(name);
        if (const QString problem = seriallink::NetworkPortProblem(name); !problem.isEmpty()) {
            load.error =
                QStringLiteral("-p %1: not a valid serial server address: %2").arg(name, problem);
            return load;
        }
        Target target;
        if (match.hasMatch()) {
            bool ok = false;
            // `ok` is false when the digits overflow an int, as in COM99999999999; the limits then
            // refuse numbers such as 0.
            const int number = match.captured(1).toInt(&ok);
            if (!ok || number < seriallink::kFirstComNumber ||
                number > seriallink::kLastComNumber) {
                load.error = QStringLiteral("-p %1: COM numbers go from %2 to %3")
                                 .arg(name)
                                 .arg(seriallink::kFirstComNumber)
                                 .arg(seriallink::kLastComNumber);
                return load;
            }
            target = FromComNumber(number, table);
        } else {
            target = FromDevicePath(name, DevicePathOf(name), table);
        }
        target.baud = rate;
        target.findRate = findRate;
        // A COM number without a device is keyed by its name. By its empty path, COM7 and COM8
        // would count as one unit when the table knows neither.
        const QString identity =
            target.device.isEmpty() ? target.port : Identity(target.device, lookupsEnd);
        if (const auto known = served.constFind(identity); known != served.cend()) {
            QStringList& names = load.targets[*known].names;
            // Compared as exact text: "COM3" given twice leaves one name, "COM3" and "com3" leave
            // both.
            if (!names.contains(name)) {
                names << name;
            }
        } else {
            // size() is the place the target is about to take, so this must come before push_back.
            served.insert(identity, load.targets.size());
            target.names = QStringList{name};
            load.targets.push_back(std::move(target));
        }
    }
    return load;
}

// An rfc2217 server gives false, as does a local device: for those the rate is chosen on this
// side.
bool RateIsTheServers(const Target& target) {
    const std::optional<seriallink::NetworkPort> server =
        seriallink::ParseNetworkPort(target.device);
    return server && server->protocol == seriallink::NetworkPort::Protocol::RawTcp;
}

// This only informs; the run goes on. A port's own rate or "@auto" brings the line too, even
// without --baud.
void SayWhereBaudDoesNotApply(bool baudGiven, const std::vector<Target>& targets) {
    for (const Target& target : targets) {
        if ((baudGiven || target.baud || target.findRate) && RateIsTheServers(target)) {
            std::fprintf(stderr,
                         "tn26ctl: %s: --baud does not apply to a tcp:// port; its line runs at "
                         "the rate set on the server\n",
                         qPrintable(storage::ShownText(target.port)));
        }
    }
}

}  // namespace ctl
