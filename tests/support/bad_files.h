#pragma once

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <QByteArray>
#include <QFile>
#include <QString>

namespace testsupport {

// Things that may stand where a stored file or a profile is expected.
enum class BadFile {
    LinkOutside,  // a symbolic link to a file outside the folder
    Fifo,         // opening it for reading blocks until a writer comes
    Directory,
    Device,    // a character device (the null device)
    Oversize,  // a regular file one byte over the limit
};

inline const char* BadFileName(BadFile kind) {
    switch (kind) {
        case BadFile::LinkOutside:
            return "link to an outside file";
        case BadFile::Fifo:
            return "FIFO";
        case BadFile::Directory:
            return "directory";
        case BadFile::Device:
            return "character device";
        case BadFile::Oversize:
            return "oversize";
    }
    return "";
}

inline QByteArray OutsideContent() {
    return QByteArrayLiteral("a user's own file\n");
}

// Puts the thing at `path`; `outside` is the link's target, written here. `oversize` is the size
// of the oversize file. False when this user cannot make it (a device node needs root).
inline bool MakeBadFile(BadFile kind, const QString& path, const QString& outside,
                        qint64 oversize) {
    const QByteArray name = QFile::encodeName(path);
    switch (kind) {
        case BadFile::LinkOutside: {
            QFile file(outside);
            return file.open(QIODevice::WriteOnly) && file.write(OutsideContent()) > 0 &&
                   file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup) &&
                   ::symlink(QFile::encodeName(outside).constData(), name.constData()) == 0;
        }
        case BadFile::Fifo:
            return ::mkfifo(name.constData(), 0644) == 0;
        case BadFile::Directory:
            return ::mkdir(name.constData(), 0755) == 0;
        case BadFile::Device:
            return ::mknod(name.constData(), S_IFCHR | 0666, makedev(1, 3)) == 0;
        case BadFile::Oversize: {
            QFile file(path);
            return file.open(QIODevice::WriteOnly) &&
                   file.write(QByteArray(oversize, '7')) == oversize;
        }
    }
    return false;
}

// True when what MakeBadFile made is still there as it was, the link's target included.
inline bool BadFileUntouched(BadFile kind, const QString& path, const QString& outside,
                             qint64 oversize) {
    struct stat info {};
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0) {
        return false;
    }
    switch (kind) {
        case BadFile::LinkOutside: {
            QFile file(outside);
            struct stat target {};
            return S_ISLNK(info.st_mode) && file.open(QIODevice::ReadOnly) &&
                   file.readAll() == OutsideContent() &&
                   ::stat(QFile::encodeName(outside).constData(), &target) == 0 &&
                   (target.st_mode & 07777) == 0640;
        }
        case BadFile::Fifo:
            return S_ISFIFO(info.st_mode);
        case BadFile::Directory:
            return S_ISDIR(info.st_mode);
        case BadFile::Device:
            return S_ISCHR(info.st_mode);
        case BadFile::Oversize: {
            QFile file(path);
            return S_ISREG(info.st_mode) && file.open(QIODevice::ReadOnly) &&
                   file.readAll() == QByteArray(oversize, '7');
        }
    }
    return false;
}

}  // namespace testsupport
