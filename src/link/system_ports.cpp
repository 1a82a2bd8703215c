#include "system_ports.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

namespace seriallink {

namespace {

const QString kDeviceDir = QStringLiteral("/dev/");

// The serial core's "type" of a UART slot with no chip behind it.
const QByteArray kNoUartFitted = "0";

// How far above the terminal's device the adapter that names itself may sit: a USB serial port,
// its interface, the USB device.
constexpr int kProductSearchLevels = 4;

QByteArray Attribute(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return QByteArray();
    }
    // Attributes are a line or two; the limit only guards against a strange file.
    return file.read(256).trimmed();
}

// The product string of the adapter the port belongs to ("FT232R USB UART"); empty for a port
// on the board and for an adapter that gives none (the hub above it is not the adapter).
QString ProductName(const QString& deviceDir) {
    QDir dir(QFileInfo(deviceDir).canonicalFilePath());
    for (int level = 0; level < kProductSearchLevels && !dir.isRoot(); ++level) {
        const QByteArray product = Attribute(dir.filePath(QStringLiteral("product")));
        if (!product.isEmpty()) {
            return QString::fromUtf8(product);
        }
        if (QFileInfo::exists(dir.filePath(QStringLiteral("idVendor")))) {
            break;  // the USB device itself, without a product string
        }
        dir.setPath(QFileInfo(dir.path()).path());
    }
    return QString();
}

// Device node identity -> its stable name.
QHash<QString, QString> PersistentNames(const QString& dir) {
    QHash<QString, QString> names;
    const QFileInfoList links = QDir(dir).entryInfoList(QDir::Files | QDir::System, QDir::Name);
    for (const QFileInfo& link : links) {
        const QString target = link.canonicalFilePath();
        if (!target.isEmpty() && !names.contains(target)) {
            names.insert(target, link.fileName());
        }
    }
    return names;
}

// The terminal `name` of the tty class as a serial port, without its stable name; nothing for a
// virtual terminal or an empty UART slot.
std::optional<SystemPort> Port(const QString& ttyClassDir, const QString& name) {
    const QString entry = ttyClassDir + QLatin1Char('/') + name;
    const QString device = entry + QStringLiteral("/device");
    if (!QFileInfo::exists(device) || Attribute(entry + QStringLiteral("/type")) == kNoUartFitted) {
        return std::nullopt;
    }
    // sysfs writes a '/' of the node's name as '!'.
    QString node = name;
    node.replace(QLatin1Char('!'), QLatin1Char('/'));
    return SystemPort{kDeviceDir + node, ProductName(device), QString()};
}

}  // namespace

QList<SystemPort> ListSystemPorts(const SystemPortPlaces& places) {
    const QHash<QString, QString> persistentNames = PersistentNames(places.persistentNamesDir);
    QList<SystemPort> ports;
    const QStringList names =
        QDir(places.ttyClassDir)
            .entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString& name : names) {
        if (std::optional<SystemPort> port = Port(places.ttyClassDir, name)) {
            port->persistentName = persistentNames.value(DeviceIdentity(port->devicePath));
            ports.append(*port);
        }
    }
    return ports;
}

QString SystemDevicePath(const QString& name) {
    return kDeviceDir + name;
}

std::optional<SystemPort> DescribeSystemPort(const QString& devicePath,
                                             const SystemPortPlaces& places) {
    if (!devicePath.startsWith(kDeviceDir)) {
        return std::nullopt;
    }
    QString name = devicePath.mid(kDeviceDir.size());
    name.replace(QLatin1Char('/'), QLatin1Char('!'));
    std::optional<SystemPort> port = Port(places.ttyClassDir, name);
    if (port) {
        port->persistentName =
            PersistentNames(places.persistentNamesDir).value(DeviceIdentity(port->devicePath));
    }
    return port;
}

}  // namespace seriallink
