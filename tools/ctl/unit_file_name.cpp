/*
 * Builds an output file's name from a port or a device path. A COM number, or a port without a
 * device, is used unchanged. For the rest a loop walks the path: KeptAsItIs decides which
 * characters stay, and Escaped writes the others.
 */
#include "unit_file_name.h"

#include <QRegularExpression>

#include "storage/shown_text.h"

namespace ctl {

namespace {

const QRegularExpression& ComName() {
    static const QRegularExpression comName(QStringLiteral("^COM[0-9]+$"),
                                            QRegularExpression::CaseInsensitiveOption);
    return comName;
}

bool KeptAsItIs(QChar c) {
    // "_" and "%" are not in the list because the mapping itself produces them: "/a/b" gives
    // "a_b", while "/a_b" gives "a%5Fb".
    if (c.unicode() < 0x80) {
        return c.isLetterOrNumber() || QStringView(u"-.+=@,~").contains(c);
    }
    return !c.isSurrogate() && storage::ShownText(QStringView(&c, 1)) == QStringView(&c, 1);
}

QString Escaped(QStringView text) {
    QString escaped;
    for (const char byte : text.toUtf8()) {
        // The cast keeps bytes above 0x7F from turning negative where char is signed.
        escaped += QStringLiteral("%%1")
                       .arg(static_cast<unsigned char>(byte), 2, 16, QChar(u'0'))
                       .toUpper();
    }
    return escaped;
}

}  // namespace

QString UnitFileName(const QString& port, const QString& device) {
    const QString suffix = QStringLiteral(".json");
    if (ComName().match(port).hasMatch() || device.isEmpty()) {
        return port + suffix;
    }
    QStringView path(device);
    if (path.startsWith(u'/')) {
        path = path.mid(1);
    }
    QString name;
    for (qsizetype i = 0; i < path.size(); ++i) {
        const QChar c = path[i];
        if (c == u'/') {
            name += QChar(u'_');
        } else if (c.isHighSurrogate() && i + 1 < path.size() && path[i + 1].isLowSurrogate()) {
            name += path.mid(i, 2);
            ++i;
        } else if (KeptAsItIs(c) && !(i == 0 && c == u'.')) {
            // A leading dot would hide the file.
            name += c;
        } else {
            name += Escaped(path.mid(i, 1));
        }
    }
    // A device at the top of the tree ("/COM3") must not take a COM number's file.
    if (ComName().match(name).hasMatch()) {
        // "/COM3" has become "COM3" by here and leaves as "%43OM3".
        name = Escaped(name.left(1)) + name.mid(1);
    }
    return name + suffix;
}

}  // namespace ctl
