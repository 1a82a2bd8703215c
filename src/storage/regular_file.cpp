#include "regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cerrno>

namespace storage {

namespace {

using Action = FileFailure::Action;

FileFailure Failure(Action action, const QString& path, FileProblem problem, int error = 0) {
    return FileFailure{action, path, problem, 0, error};
}

std::optional<FileProblem> KindProblem(mode_t mode) {
    if (S_ISREG(mode)) {
        return std::nullopt;
    }
    if (S_ISLNK(mode)) {
        return FileProblem::Link;
    }
    if (S_ISDIR(mode)) {
        return FileProblem::Directory;
    }
    if (S_ISFIFO(mode)) {
        return FileProblem::Fifo;
    }
    if (S_ISCHR(mode) || S_ISBLK(mode)) {
        return FileProblem::Device;
    }
    return FileProblem::OtherKind;
}

class Descriptor {
  public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }
    // Closes now, so that a failure to close is seen; true when it closed cleanly.
    bool close() {
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }

  private:
    int fd_;
};

// False with errno set when not every byte went out.
bool WriteAll(int fd, const QByteArray& content) {
    const char* next = content.constData();
    qsizetype left = content.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, next, static_cast<size_t>(left));
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        next += written;
        left -= written;
    }
    return true;
}

// A file system that cannot sync (EINVAL) has nothing more to flush.
bool Sync(int fd) {
    return ::fsync(fd) == 0 || errno == EINVAL;
}

// Not atomic: a write cut short leaves a damaged file, which the reader refuses or treats as such.
std::optional<FileFailure> WriteInPlace(const QString& path, const QByteArray& content) {
    const Descriptor fd(::open(QFile::encodeName(path).constData(),
                               O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (fd.get() < 0) {
        return Failure(Action::Store, path,
                       errno == ELOOP ? FileProblem::Link : FileProblem::SystemError, errno);
    }
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0) {
        return Failure(Action::Store, path, FileProblem::SystemError, errno);
    }
    if (const auto problem = KindProblem(info.st_mode)) {
        return Failure(Action::Store, path, *problem);
    }
    if (::ftruncate(fd.get(), 0) != 0 || !WriteAll(fd.get(), content) || !Sync(fd.get())) {
        return Failure(Action::Store, path, FileProblem::SystemError, errno);
    }
    return std::nullopt;
}

// A new name beside the file, made by this call alone (O_EXCL); the umask sets a new file's mode.
int CreateTemporary(const QString& path, QByteArray& temporaryName) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporaryName = QFile::encodeName(path) + '.' +
                        QByteArray::number(QRandomGenerator::global()->generate(), 36) + ".new";
        const int fd = ::open(temporaryName.constData(),
                              O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) {
            return fd;
        }
    }
    errno = EEXIST;
    return -1;
}

std::optional<FileFailure> ReplaceThroughTemporaryFile(const QString& path,
                                                       const QByteArray& content,
                                                       const struct stat* previous) {
    QByteArray temporaryName;
    Descriptor fd(CreateTemporary(path, temporaryName));
    if (fd.get() < 0) {
        return Failure(Action::Store, path, FileProblem::SystemError, errno);
    }
    const auto fail = [&](int error) {
        ::unlink(temporaryName.constData());
        return Failure(Action::Store, path, FileProblem::SystemError, error);
    };
    if (previous) {
        const bool sameOwner = previous->st_uid == ::geteuid() && previous->st_gid == ::getegid();
        if (!sameOwner && ::fchown(fd.get(), previous->st_uid, previous->st_gid) != 0) {
            // A file of another owner that this user may write: written in place, it stays theirs.
            ::unlink(temporaryName.constData());
            return WriteInPlace(path, content);
        }
        if (::fchmod(fd.get(), previous->st_mode & 07777) != 0) {
            return fail(errno);
        }
    }
    if (!WriteAll(fd.get(), content) || !Sync(fd.get()) || !fd.close()) {
        return fail(errno);
    }
    if (::rename(temporaryName.constData(), QFile::encodeName(path).constData()) != 0) {
        return fail(errno);
    }
    return std::nullopt;
}

}  // namespace

ReadResult ReadRegularFile(const QString& path, qint64 sizeLimit, Links links) {
    const QByteArray name = QFile::encodeName(path);
    struct stat info {};
    const int found =
        links == Links::Refuse ? ::lstat(name.constData(), &info) : ::stat(name.constData(), &info);
    if (found != 0) {
        if (errno == ENOENT) {
            return {};
        }
        return {std::nullopt, Failure(Action::Read, path, FileProblem::SystemError, errno)};
    }
    // Checked before opening: opening a FIFO or a device may block or act on it.
    if (const auto problem = KindProblem(info.st_mode)) {
        return {std::nullopt, Failure(Action::Read, path, *problem)};
    }
    const FileFailure tooLarge{Action::Read, path, FileProblem::TooLarge, sizeLimit, 0};
    if (info.st_size > sizeLimit) {
        return {std::nullopt, tooLarge};
    }
    // The file may have been swapped since: the flags and fstat catch what took its place.
    const int flags =
        O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | (links == Links::Refuse ? O_NOFOLLOW : 0);
    const Descriptor fd(::open(name.constData(), flags));
    if (fd.get() < 0) {
        if (errno == ENOENT) {
            return {};
        }
        const FileProblem problem =
            errno == ELOOP && links == Links::Refuse ? FileProblem::Link : FileProblem::SystemError;
        return {std::nullopt, Failure(Action::Read, path, problem, errno)};
    }
    if (::fstat(fd.get(), &info) != 0) {
        return {std::nullopt, Failure(Action::Read, path, FileProblem::SystemError, errno)};
    }
    if (const auto problem = KindProblem(info.st_mode)) {
        return {std::nullopt, Failure(Action::Read, path, *problem)};
    }
    // One byte more than the limit tells a file that grows past it (or reports no size) apart.
    QByteArray content(sizeLimit + 1, Qt::Uninitialized);
    qsizetype total = 0;
    while (total < content.size()) {
        const ssize_t got =
            ::read(fd.get(), content.data() + total, static_cast<size_t>(content.size() - total));
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            return {std::nullopt, Failure(Action::Read, path, FileProblem::SystemError, errno)};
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
    return name;
}

bool WritableRegularFile(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    struct stat info {};
    // Write bits are checked as well as access(): root may write a file that nobody should.
    return ::lstat(name.constData(), &info) == 0 && S_ISREG(info.st_mode) &&
           (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0 &&
           ::access(name.constData(), W_OK) == 0;
}

std::optional<FileFailure> ReplaceRegularFile(const QString& path, const QByteArray& content) {
    const QByteArray name = QFile::encodeName(path);
    struct stat previous {};
    const bool exists = ::lstat(name.constData(), &previous) == 0;
    if (!exists && errno != ENOENT) {
        return Failure(Action::Store, path, FileProblem::SystemError, errno);
    }
    if (exists) {
        if (const auto problem = KindProblem(previous.st_mode)) {
            return Failure(Action::Store, path, *problem);
        }
        // Already whole with this content (the window stores the baud rate at every start):
        // there is nothing to write, so a read-only file that holds it is no failure either.
        if (previous.st_size == content.size() &&
            ReadRegularFile(path, content.size(), Links::Refuse).content == content) {
            return std::nullopt;
        }
        if (!WritableRegularFile(path)) {
            return Failure(Action::Store, path, FileProblem::ReadOnly);
        }
    }
    const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
    if (::access(folder.constData(), W_OK) == 0) {
        return ReplaceThroughTemporaryFile(path, content, exists ? &previous : nullptr);
    }
    if (!exists) {
        return Failure(Action::Store, path, FileProblem::FolderLocked, errno);
    }
    return WriteInPlace(path, content);
}

}  // namespace storage
