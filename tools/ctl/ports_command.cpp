/*
 * Prints the COM table on standard output, one line for each device, as padded text or as JSON. A
 * table that fails to load ends the command with status 2; an empty one is still a success.
 */
#include "ports_command.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <cstdio>

#include "command_table.h"
#include "storage/shown_text.h"
#include "targets.h"

namespace ctl {

int PortsCommand(const Invocation& invocation) {
    const TableLoad load = LoadPortTable(invocation.portsFile);
    if (!load.error.isEmpty()) {
        std::fprintf(stderr, "tn26ctl: %s\n", qPrintable(storage::ShownText(load.error)));
        return kBadUsage;
    }
    // Which file gave the numbers, so that COMn here can be matched with COMn in the window.
    if (!invocation.json) {
        // Left out with --json, where each line has to parse as an object; the source is a field
        // of each object there.
        std::printf("# COM numbers from %s\n", qPrintable(storage::ShownText(load.source)));
    }
    for (const seriallink::PortDevice& device : load.table.devices()) {
        const QString port = QStringLiteral("COM%1").arg(device.number);
        QByteArray line;
        if (invocation.json) {
            line = QJsonDocument(
                       QJsonObject{
                           {QStringLiteral("port"), port},
                           {QStringLiteral("device"), storage::ShownText(device.devicePath)},
                           {QStringLiteral("description"), storage::ShownText(device.description)},
                           {QStringLiteral("source"), storage::ShownText(load.source)}})
                       .toJson(QJsonDocument::Compact);
        } else {
            // Padding to five characters lines up the paths from COM1 to COM99; a longer name such
            // as COM100 shifts its line by one. Trimming drops the blanks left by an empty
            // description.
            line = QStringLiteral("%1  %2  %3")
                       .arg(port.leftJustified(5), storage::ShownText(device.devicePath),
                            storage::ShownText(device.description))
                       .trimmed()
                       .toUtf8();
        }
        std::printf("%s\n", line.constData());
    }
    // With --json an empty table prints nothing at all, and the status is 0 in both forms.
    if (load.table.devices().isEmpty() && !invocation.json) {
        std::fprintf(stderr, "tn26ctl: no serial ports found\n");
    }
    return kAllSucceeded;
}

}  // namespace ctl
