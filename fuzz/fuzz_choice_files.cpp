// "btl.dat", "Com.TXT" and "ports.txt" of any content.
#include <QByteArray>
#include <cstddef>
#include <cstdint>

#include "link/port_table.h"
#include "storage/quoted_line.h"

// Both parsers get the same bytes and their results are dropped, so an input fails only by a crash
// or a hang.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray content(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    (void)storage::FirstField(content);
    (void)seriallink::PortTable::parsePortsFile(content);
    return 0;
}
