#include "stored_files.h"

#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include "protocol/overlay_text.h"

namespace storage {

namespace {

// The limits only keep an endless or foreign file from being read whole: the program reads what
// it needs from the start of a file (a line, 40 digits, a text it counts and cuts itself), so a
// hand-edited file with notes after that, or a text far over the unit's, is still read.
constexpr qint64 kOneLineLimit = 4 * 1024;
constexpr qint64 kTextLimit = 64 * 1024;

struct StoredFileRow {
    StoredFile file;
    const char* name;
    qint64 sizeLimit;
    bool writtenByProgram;
};

constexpr StoredFileRow kStoredFiles[] = {
    {StoredFile::BaudIndex, "btl.dat", kOneLineLimit, true},
    {StoredFile::PortName, "Com.TXT", kOneLineLimit, true},
    {StoredFile::Text, "end.txt", kTextLimit, true},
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

// Folders of the system's own software: an installed program never writes there, even when run by
// root, who could.
bool IsSystemFolder(const QString& folder) {
    static const char* const kSystemFolders[] = {"/usr", "/opt",   "/bin",   "/sbin",
                                                 "/lib", "/lib32", "/lib64", "/libx32",
                                                 "/etc", "/boot",  "/snap"};
    const QFileInfo info(folder);
    const QString canonical = info.canonicalFilePath();
    const QString path = canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
    if (path == QStringLiteral("/")) {
        return true;
    }
    for (const char* system : kSystemFolders) {
        const QString root = QString::fromLatin1(system);
        if (path == root || path.startsWith(root + u'/')) {
            return true;
        }
    }
    return false;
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
    if (!IsSystemFolder(programDir) &&
        (::access(QFile::encodeName(programDir).constData(), W_OK) == 0 ||
         StoredFiles(programDir).holdsWritableFiles())) {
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
