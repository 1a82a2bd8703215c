// The system's serial ports from the registry's device map, where every serial driver lists the
// ports it serves ("COM3") under its own device name.
#include <windows.h>

#include <QRegularExpression>

#include "system_ports.h"

namespace seriallink {

namespace {

// The number in a port name, in either case: "COM25" gives 25, "com3" gives 3. "COM0", "COM03" and
// "LPT1" give nothing, as the first digit must be 1 to 9.
std::optional<int> ComNumber(const QString& name) {
    static const QRegularExpression kComName(QStringLiteral("^COM([1-9][0-9]*)$"),
                                             QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = kComName.match(name);
    if (!match.hasMatch()) {
        return std::nullopt;
    }
    return match.captured(1).toInt();
}

}  // namespace

// Walks the values of the key by index until none is left. A key that cannot be opened gives an
// empty list, the same as no ports.
QList<SystemPort> ListSystemPorts(const SystemPortPlaces&) {
    QList<SystemPort> ports;
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"HARDWARE\\DEVICEMAP\\SERIALCOMM", 0, KEY_QUERY_VALUE,
                      &key) != ERROR_SUCCESS) {
        return ports;
    }
    for (DWORD index = 0;; ++index) {
        wchar_t name[256];
        wchar_t data[64];
        // The name's size counts characters, the data's counts bytes. Both are set on each round
        // because the call replaces them with the sizes it found. One character of `data` is held
        // back for the terminator.
        DWORD nameSize = sizeof name / sizeof name[0];
        DWORD dataSize = sizeof data - sizeof data[0];
        DWORD type = 0;
        const LONG read = RegEnumValueW(key, index, name, &nameSize, nullptr, &type,
                                        reinterpret_cast<BYTE*>(data), &dataSize);
        if (read == ERROR_NO_MORE_ITEMS) {
            break;
        }
        // An entry too long for the buffers, or one that is no string, is passed over and the walk
        // goes on.
        if (read != ERROR_SUCCESS || type != REG_SZ) {
            continue;
        }
        // Registry strings may be stored without a terminator. "COM3" in 8 bytes puts it at index
        // 4; the longest data, 126 bytes, at 63, the last element.
        data[dataSize / sizeof data[0]] = L'\0';
        const QString port = QString::fromWCharArray(data).trimmed();
        if (const std::optional<int> number = ComNumber(port)) {
            ports.append(SystemPort{port.toUpper(), QString::fromWCharArray(name, int(nameSize)),
                                    QString(), *number});
        }
    }
    RegCloseKey(key);
    return ports;
}

QString SystemDevicePath(const QString& name) {
    return name;
}

std::optional<SystemPort> DescribeSystemPort(const QString& devicePath,
                                             const SystemPortPlaces& places) {
    for (const SystemPort& port : ListSystemPorts(places)) {
        // The match is returned as a copy, since the list lives only as long as the loop.
        if (port.devicePath.compare(devicePath, Qt::CaseInsensitive) == 0) {
            return port;
        }
    }
    return std::nullopt;
}

}  // namespace seriallink
