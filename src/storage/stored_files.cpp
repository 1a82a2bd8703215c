#include "stored_files.h"

#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include "protocol/overlay_text.h"

namespace storage {

namespace {

// Hand-edited one-line files get room for spaces and a line end or two.
constexpr qint64 kOneLineLimit = 256;

struct StoredFileRow {
    StoredFile file;
    const char* name;
    qint64 sizeLimit;
    bool writtenByProgram;
};

// The editor holds at most kOverlayTextLimit UTF-16 units, each at most two bytes in code page
// 936 (a line break is two units and two bytes); a hand-edited file may end with a line break.
constexpr StoredFileRow kStoredFiles[] = {
    {StoredFile::BaudIndex, "btl.dat", kOneLineLimit, true},
    {StoredFile::PortName, "Com.TXT", kOneLineLimit, true},
    {StoredFile::Text, "end.txt", protocol::kOverlayTextLimit * 2 + 2, true},
    {StoredFile::Settings, "cs.txt", kOneLineLimit, true},
    {StoredFile::PortTable, "ports.txt", 8 * 1024, false},
};

const StoredFileRow& Row(StoredFile file) {
    for (const StoredFileRow& row : kStoredFiles) {
        if (row.file == file) {
            return row;
        }
    }
    Q_UNREACHABLE();
}

}  // namespace

QString FileName(StoredFile file) {
    return QString::fromLatin1(Row(file).name);
}

qint64 SizeLimit(StoredFile file) {
    return Row(file).sizeLimit;
}

QString StoredFiles::path(StoredFile file) const {
    const QString name = FileName(file);
    const QDir dir(folder_);
    const QStringList entries = dir.entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    if (!entries.contains(name)) {
        for (const QString& entry : entries) {
            if (entry.compare(name, Qt::CaseInsensitive) == 0) {
                return dir.filePath(entry);
            }
        }
    }
    return dir.filePath(name);
}

ReadResult StoredFiles::load(StoredFile file) const {
    return ReadRegularFile(path(file), SizeLimit(file), Links::Refuse);
}

std::optional<FileFailure> StoredFiles::store(StoredFile file, const QByteArray& content) const {
    return ReplaceRegularFile(path(file), content);
}

bool StoredFiles::holdsWritableFiles() const {
    for (const StoredFileRow& row : kStoredFiles) {
        if (row.writtenByProgram && WritableRegularFile(path(row.file))) {
            return true;
        }
    }
    return false;
}

QString StoredFilesFolder(const QString& programDir, const QString& userDataDir) {
    if (::access(QFile::encodeName(programDir).constData(), W_OK) == 0 ||
        StoredFiles(programDir).holdsWritableFiles()) {
        return programDir;
    }
    return userDataDir;
}

StoredFilesPlace ChooseStoredFilesFolder(const QString& programDir, const QString& userDataDir) {
    const QString folder = StoredFilesFolder(programDir, userDataDir);
    if (folder == programDir || QDir().mkpath(folder)) {
        return {folder, {}};
    }
    return {folder, folder};
}

QString WindowUserDataFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/tn26-config");
}

}  // namespace storage
