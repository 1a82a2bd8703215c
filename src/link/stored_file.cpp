#include "stored_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace seriallink {

QString StoredFilePath(const QString& programDir, const QString& name) {
    const QDir dir(programDir);
    if (dir.exists(name)) {
        return dir.filePath(name);
    }
    const QStringList entries =
        dir.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    for (const QString& entry : entries) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0) {
            return dir.filePath(entry);
        }
    }
    return dir.filePath(name);
}

bool PathExists(const QString& path) {
    return QFileInfo(path).isFile();
}

std::optional<QByteArray> ReadStoredFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    QByteArray content = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        return std::nullopt;
    }
    return content;
}

bool ReplaceStoredFile(const QString& path, const QByteArray& content) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return false;
    }
    // commit() renames even when its own final flush was cut short, which would leave a
    // truncated file in place of the old one; flushing here first catches that.
    if (file.write(content) != content.size() || !file.flush()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

QByteArray QuotedLine(const QString& value) {
    return '"' + value.toUtf8() + "\"\r\n";
}

QString FirstField(const QByteArray& content) {
    qsizetype lineEnd = content.indexOf('\n');
    const qsizetype carriageReturn = content.indexOf('\r');
    if (lineEnd < 0 || (carriageReturn >= 0 && carriageReturn < lineEnd)) {
        lineEnd = carriageReturn;
    }
    const QByteArray line = lineEnd < 0 ? content : content.left(lineEnd);

    const qsizetype open = line.indexOf('"');
    if (open >= 0) {
        const qsizetype close = line.indexOf('"', open + 1);
        const qsizetype length = close < 0 ? -1 : close - open - 1;
        return QString::fromUtf8(line.mid(open + 1, length));
    }
    const qsizetype comma = line.indexOf(',');
    return QString::fromUtf8(comma < 0 ? line : line.left(comma)).trimmed();
}

}  // namespace seriallink
