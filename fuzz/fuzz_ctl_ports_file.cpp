// A ports file of any content, as tn26ctl reads it (--ports-file, ports.txt): every line either
// names a port or is refused with its number.
#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "ctl/targets.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray content(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QList<seriallink::SystemPort> system{
        {QStringLiteral("/dev/ttyS0"), QString(), QString()},
        {QStringLiteral("/dev/ttyUSB0"), QString(), QString()}};
    const ctl::TableLoad load = ctl::PortTableOf(QStringLiteral("ports.txt"), content, system);
    if (load.error.isEmpty()) {
        for (const seriallink::PortDevice& device : load.table.devices()) {
            if (device.number < seriallink::kFirstComNumber ||
                device.number > seriallink::kLastComNumber || device.devicePath.isEmpty()) {
                std::abort();
            }
        }
        (void)ctl::ResolveTargets({QStringLiteral("COM1,COM20,/dev/ttyS0")}, load.table);
    }
    return 0;
}
