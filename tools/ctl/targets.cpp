#include "targets.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

#include "storage/stored_files.h"

namespace ctl {

namespace {

// The same device under two names (a link and its target) is one unit.
QString Identity(const QString& devicePath) {
    const QString canonical = QFileInfo(devicePath).canonicalFilePath();
    return canonical.isEmpty() ? devicePath : canonical;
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

TableLoad LoadPortTable(const QString& portsFile) {
    using storage::StoredFile;
    // The file named on the command line may be a link; "ports.txt" found here is read as the
    // window reads its own. Either is a regular file of bounded size, or refused.
    const storage::ReadResult read =
        portsFile.isEmpty()
            ? storage::StoredFiles(QDir::currentPath()).load(StoredFile::PortTable)
            : storage::ReadNamedFile(portsFile, storage::SizeLimit(StoredFile::PortTable));
    TableLoad load;
    if (read.failure) {
        load.error = QStringLiteral("%1: cannot be read: %2")
                         .arg(read.failure->path, storage::EnglishReason(*read.failure));
        return load;
    }
    load.table = seriallink::PortTable::FromPortsFile(read.content.value_or(QByteArray()));
    return load;
}

std::vector<Target> ResolveTargets(const QStringList& given, const seriallink::PortTable& table) {
    static const QRegularExpression comName(QStringLiteral("^COM([0-9]+)$"),
                                            QRegularExpression::CaseInsensitiveOption);
    std::vector<Target> targets;
    QSet<QString> served;
    for (const QString& value : given) {
        for (const QString& part : value.split(QChar(u','), Qt::SkipEmptyParts)) {
            const QString name = part.trimmed();
            if (name.isEmpty()) {
                continue;
            }
            const QRegularExpressionMatch match = comName.match(name);
            Target target = match.hasMatch() ? FromComNumber(match.captured(1).toInt(), table)
                                             : FromDevicePath(name, table);
            const QString identity =
                target.device.isEmpty() ? target.port : Identity(target.device);
            if (!served.contains(identity)) {
                served.insert(identity);
                targets.push_back(std::move(target));
            }
        }
    }
    return targets;
}

}  // namespace ctl
