/*
 * Turns a FileFailure into an English clause that can follow a file name and a colon, as the
 * profile messages use it.
 */
#include "file_failure.h"

#include <cstring>

namespace storage {

QString EnglishReason(const FileFailure& failure) {
    switch (failure.problem) {
        case FileProblem::Link:
            return QStringLiteral("it is a symbolic link");
        case FileProblem::Directory:
            return QStringLiteral("it is a directory");
        case FileProblem::Fifo:
            return QStringLiteral("it is a FIFO, not a regular file");
        case FileProblem::Device:
            return QStringLiteral("it is a device, not a regular file");
        case FileProblem::OtherKind:
            return QStringLiteral("it is not a regular file");
        case FileProblem::TooLarge:
            // `sizeLimit` must be set for this problem; left at its default, the clause would read
            // "larger than 0 bytes".
            return QStringLiteral("it is larger than %1 bytes, more than its format can hold")
                .arg(failure.sizeLimit);
        case FileProblem::ReadOnly:
            return QStringLiteral("the file is read-only");
        case FileProblem::FolderLocked:
            return QStringLiteral("its folder takes no new file (%1)")
                .arg(QString::fromLocal8Bit(std::strerror(failure.systemError)));
        // Leaves the switch for the shared return below, which also serves a value outside the
        // enumerators, so each path gives a string.
        case FileProblem::SystemError:
            break;
    }
    return QString::fromLocal8Bit(std::strerror(failure.systemError));
}

}  // namespace storage
