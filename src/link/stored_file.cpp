/*
 * Finds, reads and replaces small files in a program folder, and converts the one-line quoted form
 * some of them hold. StoredFilePath turns a name into the path that reading and replacing then
 * take. ReplaceStoredFile chooses between two routes: a temporary file and rename where the folder
 * is writable, else overwriting an existing file in place. Failures come back as a StoreResult
 * with text for the user, and an empty text means success.
 */
#include "stored_file.h"

#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <cerrno>
#include <cstring>

namespace seriallink {

QString StoredFilePath(const QString& programDir, const QString& name) {
    const QDir dir(programDir);
    // An exact match wins: with both "cs.txt" and "CS.TXT" present, "cs.txt" never reaches the
    // scan below.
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
    // Without a match the name keeps the spelling given, so a later replace creates the file under
    // it.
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
    // readAll() returns what it got before an error, so only the error state tells a cut-short
    // read from a short file. An empty file gives an empty array, not nullopt.
    if (file.error() != QFileDevice::NoError) {
        return std::nullopt;
    }
    return content;
}

namespace {

StoreResult Failure(const QString& path, const QString& reason) {
    return {QStringLiteral("无法保存文件“%1”：%2").arg(QDir::toNativeSeparators(path), reason)};
}

// Read-only for everybody, even for a user whom file modes do not bind.
bool ReadOnly(const QString& path) {
    const QFileInfo info(path);
    constexpr auto kAnyWrite = QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther;
    // The mode bits catch a 0444 file for root, whom access() lets through; access() catches a
    // 0644 file that belongs to another user.
    return !(info.permissions() & kAnyWrite) ||
           ::access(QFile::encodeName(path).constData(), W_OK) != 0;
}

StoreResult ReplaceThroughTemporaryFile(const QString& path, const QByteArray& content) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return Failure(path, file.errorString());
    }
    // commit() renames even when its own final flush was cut short, which would leave a
    // truncated file in place of the old one; flushing here first catches that.
    if (file.write(content) != content.size() || !file.flush()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        return Failure(path, reason);
    }
    if (!file.commit()) {
        return Failure(path, file.errorString());
    }
    return {};
}

// Not atomic: a write cut short leaves a damaged file, which the reader treats as such.
StoreResult WriteInPlace(const QString& path, const QByteArray& content) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::ExistingOnly) ||
        file.write(content) != content.size() || !file.flush()) {
        return Failure(path, file.errorString());
    }
    return {};
}

}  // namespace

StoreResult ReplaceStoredFile(const QString& path, const QByteArray& content) {
    const bool exists = PathExists(path);
    // A rename needs write permission on the folder, not on the file, so the file's own protection
    // has to be asked about first.
    if (exists && ReadOnly(path)) {
        return Failure(path, QStringLiteral("文件是只读的"));
    }
    const QString folder = QFileInfo(path).absolutePath();
    if (::access(QFile::encodeName(folder).constData(), W_OK) == 0) {
        return ReplaceThroughTemporaryFile(path, content);
    }
    // Saved at once, before another call can overwrite errno.
    const int folderError = errno;
    if (!exists) {
        const QString why = QString::fromLocal8Bit(std::strerror(folderError));
        return Failure(path, QStringLiteral("文件夹“%1”不允许新建文件（%2）")
                                 .arg(QDir::toNativeSeparators(folder), why));
    }
    return WriteInPlace(path, content);
}

QByteArray QuotedLine(const QString& value) {
    return '"' + value.toUtf8() + "\"\r\n";
}

QString FirstField(const QByteArray& content) {
    qsizetype lineEnd = content.indexOf('\n');
    const qsizetype carriageReturn = content.indexOf('\r');
    // The line ends at whichever of CR and LF comes first; with neither, lineEnd stays negative
    // and the whole content is the line.
    if (lineEnd < 0 || (carriageReturn >= 0 && carriageReturn < lineEnd)) {
        lineEnd = carriageReturn;
    }
    const QByteArray line = lineEnd < 0 ? content : content.left(lineEnd);

    const qsizetype open = line.indexOf('"');
    if (open >= 0) {
        const qsizetype close = line.indexOf('"', open + 1);
        // For x"ab" the quotes are at 1 and 4, so the length is 2. Without a closing quote, -1
        // makes mid() take the rest of the line.
        const qsizetype length = close < 0 ? -1 : close - open - 1;
        return QString::fromUtf8(line.mid(open + 1, length));
    }
    const qsizetype comma = line.indexOf(',');
    return QString::fromUtf8(comma < 0 ? line : line.left(comma)).trimmed();
}

}  // namespace seriallink
