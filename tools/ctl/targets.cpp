#include "targets.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#include <cstdio>

namespace ctl {

namespace {

// The same device under two names (a link and its target) is one unit.
QString Identity(const QString& devicePath) {
    const QString canonical = QFileInfo(devicePath).canonicalFilePath();
    return canonical.isEmpty() ? devicePath : canonical;
}

const QRegularExpression& ComName() {
    static const QRegularExpression comName(QStringLiteral("^COM([0-9]+)$"),
                                            QRegularExpression::CaseInsensitiveOption);
    return comName;
}

// The names of the -p values, each list split.
QStringList Names(const QStringList& given) {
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

Target FromDevicePath(const QString& path, const seriallink::PortTable& table) {
    for (const seriallink::PortDevice& device : table.devices()) {
        if (Identity(device.devicePath) == Identity(path)) {
            return FromComNumber(device.number, table);
        }
    }
    Target target;
    target.port = path;
    target.device = path;
    target.table = seriallink::PortTable({seriallink::PortDevice{1, path, QString()}});
    return target;
}

}  // namespace

TableLoad LoadPortTable(const QString& portsFile, const QStringList& given) {
    TableLoad load;
    QList<seriallink::PortDevice> named;
    if (portsFile.isEmpty()) {
        named = seriallink::PortTable::ReadPortsFile(QDir::currentPath());
    } else {
        QFile file(portsFile);
        if (!file.open(QIODevice::ReadOnly)) {
            load.error =
                QStringLiteral("%1: cannot be read: %2").arg(portsFile, file.errorString());
            return load;
        }
        named = seriallink::PortTable::ParsePortsFile(file.readAll());
    }
    const bool scan = NeedsSystemPorts(given, named);
    load.table = seriallink::PortTable::Merge(
        named, scan ? seriallink::PortTable::SystemPorts() : QList<seriallink::SystemPort>());
    return load;
}

std::vector<Target> ResolveTargets(const QStringList& given, const seriallink::PortTable& table) {
    std::vector<Target> targets;
    QSet<QString> served;
    for (const QString& name : Names(given)) {
        const QRegularExpressionMatch match = ComName().match(name);
        Target target = match.hasMatch() ? FromComNumber(match.captured(1).toInt(), table)
                                         : FromDevicePath(name, table);
        const QString identity = target.device.isEmpty() ? target.port : Identity(target.device);
        if (!served.contains(identity)) {
            served.insert(identity);
            targets.push_back(std::move(target));
        }
    }
    return targets;
}

bool RateIsTheServers(const Target& target) {
    const std::optional<seriallink::NetworkPort> server =
        seriallink::ParseNetworkPort(target.device);
    return server && server->protocol == seriallink::NetworkPort::Protocol::RawTcp;
}

void SayWhereBaudDoesNotApply(bool baudGiven, const std::vector<Target>& targets) {
    if (!baudGiven) {
        return;
    }
    for (const Target& target : targets) {
        if (RateIsTheServers(target)) {
            std::fprintf(stderr,
                         "tn26ctl: %s: --baud does not apply to a tcp:// port; its line runs at "
                         "the rate set on the server\n",
                         qPrintable(target.port));
        }
    }
}

}  // namespace ctl
