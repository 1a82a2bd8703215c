#pragma once

#include <QByteArray>
#include <QString>
#include <cerrno>
#include <optional>

#include "storage/file_failure.h"

namespace storage {

// Whether a symbolic link at the path itself is followed. A file the user names on a command line
// may be a link; the stored files beside the program never are.
enum class Links { Refuse, Follow };

// What a read found: the content, no file at all (the normal first run), or a failure.
struct ReadResult {
    std::optional<QByteArray> content;
    std::optional<FileFailure> failure;
    bool missing() const { return !content && !failure; }
};

// Reads a regular file of at most `sizeLimit` bytes. Anything else in its place (a FIFO, a device,
// a directory, a link when refused) is a failure, found without opening it or without blocking on
// it, and no more than `sizeLimit` + 1 bytes are ever read, so an endless file costs nothing.
ReadResult ReadRegularFile(const QString& path, qint64 sizeLimit, Links links);

// A file the user names (a command line's argument): read as above, a link followed, and a
// missing file is a failure too.
inline ReadResult ReadNamedFile(const QString& path, qint64 sizeLimit) {
    ReadResult read = ReadRegularFile(path, sizeLimit, Links::Follow);
    if (read.missing()) {
        read.failure =
            FileFailure{FileFailure::Action::Read, path, FileProblem::SystemError, 0, ENOENT};
    }
    return read;
}

// Replaces the content of a regular file, or creates it. Where the folder allows it, through a
// temporary file and a rename, so that a failure leaves the previous content whole, and with the
// old file's owner and mode. In a folder that takes no new file, an existing writable file is
// written in place. Nothing but a regular file is ever replaced, and nothing is written through a
// link: those, a read-only file and a file the system refuses are the failure returned. A file
// that already holds the content is left untouched, read-only or not.
std::optional<FileFailure> ReplaceRegularFile(const QString& path, const QByteArray& content);

// A file name made from something else (a port's name) as this system's folders take it: unchanged
// on Linux; on Windows with the characters a name may not hold as '_', and a name the system keeps
// for a device ("COM3.json", "NUL") given a '_' after its first part ("COM3_.json").
QString UsableFileName(const QString& name);

// True for a regular file, not a link, that this user may write and that is not write-protected
// for everybody.
bool WritableRegularFile(const QString& path);

}  // namespace storage
