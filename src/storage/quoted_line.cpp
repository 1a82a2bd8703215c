/*
 * Turns a value into one quoted line and gets the first field back from such content, also
 * accepting fields without quotes.
 */
#include "quoted_line.h"

namespace storage {

QByteArray QuotedLine(const QString& value) {
    return '"' + value.toUtf8() + "\"\r\n";
}

QString FirstField(const QByteArray& content) {
    qsizetype lineEnd = content.indexOf('\n');
    const qsizetype carriageReturn = content.indexOf('\r');
    // The earlier of CR and LF ends the line; with neither, lineEnd stays -1.
    if (lineEnd < 0 || (carriageReturn >= 0 && carriageReturn < lineEnd)) {
        lineEnd = carriageReturn;
    }
    const QByteArray line = lineEnd < 0 ? content : content.left(lineEnd);

    const qsizetype open = line.indexOf('"');
    if (open >= 0) {
        const qsizetype close = line.indexOf('"', open + 1);
        // Without a closing quote, -1 makes mid() take the rest.
        const qsizetype length = close < 0 ? -1 : close - open - 1;
        return QString::fromUtf8(line.mid(open + 1, length));
    }
    const qsizetype comma = line.indexOf(',');
    return QString::fromUtf8(comma < 0 ? line : line.left(comma)).trimmed();
}

}  // namespace storage
