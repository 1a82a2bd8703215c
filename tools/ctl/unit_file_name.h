#pragma once

#include <QString>

namespace ctl {

// The name of the file that holds what one unit gave (read --output-dir): "COM3.json" for a COM
// number; for a device path or a serial server, the whole of it, so that two units whose names
// end alike ("/a/u1", "/b/u1") never share a file: "/dev/ttyUSB0" is "dev_ttyUSB0.json". A "/"
// becomes "_"; "_", "%" and every character that has no place in a file name or that the
// terminal would not show as it is are written as "%" and their UTF-8 bytes in hexadecimal, so
// that no two ports give one name.
QString UnitFileName(const QString& port, const QString& device);

}  // namespace ctl
