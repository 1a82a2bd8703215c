// The stored files through the Win32 file calls: a reparse point (a symbolic link or a junction)
// stands where Linux has a link, and the replacement is a rename over the old file.
#include <windows.h>

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <cerrno>

#include "regular_file.h"

namespace storage {

namespace {

using Action = FileFailure::Action;

FileFailure Failure(Action action, const QString& path, FileProblem problem, int error = 0) {
    return FileFailure{action, path, problem, 0, error};
}

// The system's error as the errno its words are told by (file_failure.h keeps errno).
int ErrnoOf(DWORD error) {
    switch (error) {
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
        case ERROR_INVALID_NAME:
            return ENOENT;
        case ERROR_ACCESS_DENIED:
        case ERROR_PRIVILEGE_NOT_HELD:
            return EACCES;
        case ERROR_SHARING_VIOLATION:
        case ERROR_LOCK_VIOLATION:
            return EBUSY;
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL:
            return ENOSPC;
        case ERROR_WRITE_PROTECT:
            return EROFS;
        case ERROR_FILE_EXISTS:
        case ERROR_ALREADY_EXISTS:
            return EEXIST;
        default:
            return EIO;
    }
}

std::wstring Native(const QString& path) {
    return QDir::toNativeSeparators(path).toStdWString();
}

class Handle {
  public:
    explicit Handle(HANDLE handle) : handle_(handle) {}
    ~Handle() {
        if (valid()) {
            CloseHandle(handle_);
        }
    }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    bool valid() const { return handle_ != INVALID_HANDLE_VALUE; }
    HANDLE get() const { return handle_; }
    // Closes now, so that a failure to close is seen; true when it closed cleanly.
    bool close() {
        const HANDLE handle = handle_;
        handle_ = INVALID_HANDLE_VALUE;
        return CloseHandle(handle) != 0;
    }

  private:
    HANDLE handle_;
};

// Opens what stands at the path without following a reparse point when links are refused, a
// folder included, for the kind check. Nothing is read or written through it.
HANDLE OpenEntry(const QString& path, DWORD access, Links links) {
    const DWORD flags =
        FILE_FLAG_BACKUP_SEMANTICS | (links == Links::Refuse ? FILE_FLAG_OPEN_REPARSE_POINT : 0);
    return CreateFileW(Native(path).c_str(), access,
                       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                       OPEN_EXISTING, flags, nullptr);
}

std::optional<FileProblem> KindProblem(HANDLE handle, BY_HANDLE_FILE_INFORMATION& info) {
    switch (GetFileType(handle)) {
        case FILE_TYPE_DISK:
            break;
        case FILE_TYPE_PIPE:
            return FileProblem::Fifo;
        case FILE_TYPE_CHAR:
            return FileProblem::Device;
        default:
            return FileProblem::OtherKind;
    }
    if (!GetFileInformationByHandle(handle, &info)) {
        return FileProblem::OtherKind;
    }
    if (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) {
        return FileProblem::Link;
    }
    if (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
        return FileProblem::Directory;
    }
    return std::nullopt;
}

qint64 SizeOf(const BY_HANDLE_FILE_INFORMATION& info) {
    return static_cast<qint64>((static_cast<quint64>(info.nFileSizeHigh) << 32) |
                               info.nFileSizeLow);
}

// "COM3.json", "nul": the system opens its device for such a name in any folder, and opening a
// port may act on it, so the name alone refuses it.
bool NamesADevice(const QString& fileName) {
    static const QRegularExpression kDeviceName(
        QStringLiteral("^(CON|PRN|AUX|NUL|COM[1-9]|LPT[1-9])(\\..*)?$"),
        QRegularExpression::CaseInsensitiveOption);
    return kDeviceName.match(fileName).hasMatch();
}

bool Missing(DWORD error) {
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

bool WriteAll(HANDLE handle, const QByteArray& content) {
    const char* next = content.constData();
    qsizetype left = content.size();
    while (left > 0) {
        DWORD written = 0;
        const DWORD chunk = static_cast<DWORD>(std::min<qsizetype>(left, 1 << 20));
        if (!WriteFile(handle, next, chunk, &written, nullptr)) {
            return false;
        }
        next += written;
        left -= written;
    }
    return true;
}

// Not atomic: a write cut short leaves a damaged file, which the reader refuses or treats as such.
std::optional<FileFailure> WriteInPlace(const QString& path, const QByteArray& content) {
    const Handle file(OpenEntry(path, GENERIC_WRITE, Links::Refuse));
    if (!file.valid()) {
        return Failure(Action::Store, path, FileProblem::SystemError, ErrnoOf(GetLastError()));
    }
    BY_HANDLE_FILE_INFORMATION info{};
    if (const auto problem = KindProblem(file.get(), info)) {
        return Failure(Action::Store, path, *problem);
    }
    if (!SetEndOfFile(file.get()) || !WriteAll(file.get(), content) ||
        !FlushFileBuffers(file.get())) {
        return Failure(Action::Store, path, FileProblem::SystemError, ErrnoOf(GetLastError()));
    }
    return std::nullopt;
}

// A new name beside the file, made by this call alone (CREATE_NEW); the error of the last try,
// or 0.
DWORD CreateTemporary(const QString& path, QString& temporaryName, HANDLE& handle) {
    DWORD error = ERROR_FILE_EXISTS;
    for (int attempt = 0; attempt < 100 && error == ERROR_FILE_EXISTS; ++attempt) {
        temporaryName = path + u'.' + QString::number(QRandomGenerator::global()->generate(), 36) +
                        QStringLiteral(".new");
        handle = CreateFileW(Native(temporaryName).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
        error = handle == INVALID_HANDLE_VALUE ? GetLastError() : 0;
    }
    return error;
}

}  // namespace

ReadResult ReadRegularFile(const QString& path, qint64 sizeLimit, Links links) {
    if (NamesADevice(QFileInfo(path).fileName())) {
        return {std::nullopt, Failure(Action::Read, path, FileProblem::Device)};
    }
    const Handle file(OpenEntry(path, GENERIC_READ, links));
    if (!file.valid()) {
        const DWORD error = GetLastError();
        if (Missing(error)) {
            return {};
        }
        return {std::nullopt,
                Failure(Action::Read, path, FileProblem::SystemError, ErrnoOf(error))};
    }
    BY_HANDLE_FILE_INFORMATION info{};
    if (const auto problem = KindProblem(file.get(), info)) {
        return {std::nullopt, Failure(Action::Read, path, *problem)};
    }
    const FileFailure tooLarge{Action::Read, path, FileProblem::TooLarge, sizeLimit, 0};
    if (SizeOf(info) > sizeLimit) {
        return {std::nullopt, tooLarge};
    }
    // One byte more than the limit tells a file that grows past it apart.
    QByteArray content(sizeLimit + 1, Qt::Uninitialized);
    qsizetype total = 0;
    while (total < content.size()) {
        DWORD got = 0;
        if (!ReadFile(file.get(), content.data() + total,
                      static_cast<DWORD>(content.size() - total), &got, nullptr)) {
            return {std::nullopt,
                    Failure(Action::Read, path, FileProblem::SystemError, ErrnoOf(GetLastError()))};
        }
        if (got == 0) {
            break;
        }
        total += got;
    }
    if (total > sizeLimit) {
        return {std::nullopt, tooLarge};
    }
    content.truncate(total);
    return {content, std::nullopt};
}

QString UsableFileName(const QString& name) {
    QString usable = name;
    for (QChar& c : usable) {
        if (c.unicode() < 0x20 || QStringLiteral("<>:\"/\\|?*").contains(c)) {
            c = u'_';
        }
    }
    if (NamesADevice(usable)) {
        const qsizetype dot = usable.indexOf(u'.');
        usable.insert(dot < 0 ? usable.size() : dot, u'_');
    }
    return usable;
}

bool WritableRegularFile(const QString& path) {
    if (NamesADevice(QFileInfo(path).fileName())) {
        return false;
    }
    const DWORD attributes = GetFileAttributesW(Native(path).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES ||
        (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT |
                       FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DEVICE)) != 0) {
        return false;
    }
    const Handle file(OpenEntry(path, GENERIC_WRITE, Links::Refuse));
    return file.valid();
}

std::optional<FileFailure> ReplaceRegularFile(const QString& path, const QByteArray& content) {
    if (NamesADevice(QFileInfo(path).fileName())) {
        return Failure(Action::Store, path, FileProblem::Device);
    }
    bool exists = false;
    {
        const Handle file(OpenEntry(path, 0, Links::Refuse));
        const DWORD error = file.valid() ? 0 : GetLastError();
        if (!file.valid() && !Missing(error)) {
            return Failure(Action::Store, path, FileProblem::SystemError, ErrnoOf(error));
        }
        exists = file.valid();
        BY_HANDLE_FILE_INFORMATION info{};
        if (exists) {
            if (const auto problem = KindProblem(file.get(), info)) {
                return Failure(Action::Store, path, *problem);
            }
            // Already whole with this content: nothing to write, read-only or not.
            if (SizeOf(info) == content.size() &&
                ReadRegularFile(path, content.size(), Links::Refuse).content == content) {
                return std::nullopt;
            }
        }
    }
    if (exists && !WritableRegularFile(path)) {
        return Failure(Action::Store, path, FileProblem::ReadOnly);
    }
    QString temporaryName;
    HANDLE handle = INVALID_HANDLE_VALUE;
    const DWORD created = CreateTemporary(path, temporaryName, handle);
    if (created != 0) {
        // A folder that takes no new file: an existing file is written in place.
        if (created == ERROR_ACCESS_DENIED) {
            return exists ? WriteInPlace(path, content)
                          : Failure(Action::Store, path, FileProblem::FolderLocked, EACCES);
        }
        return Failure(Action::Store, path, FileProblem::SystemError, ErrnoOf(created));
    }
    Handle temporary(handle);
    const auto fail = [&](DWORD error) {
        DeleteFileW(Native(temporaryName).c_str());
        return Failure(Action::Store, path, FileProblem::SystemError, ErrnoOf(error));
    };
    if (!WriteAll(temporary.get(), content) || !FlushFileBuffers(temporary.get())) {
        const DWORD error = GetLastError();
        temporary.close();
        return fail(error);
    }
    if (!temporary.close()) {
        return fail(GetLastError());
    }
    if (!MoveFileExW(Native(temporaryName).c_str(), Native(path).c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        return fail(GetLastError());
    }
    return std::nullopt;
}

}  // namespace storage
