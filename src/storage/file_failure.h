#pragma once

#include <QString>
#include <QtGlobal>

namespace storage {

// Why a file was not read or not stored. The program that meets one goes on with its defaults and
// tells the user in its own words.
enum class FileProblem {
    Link,       // a symbolic link: never read or written through
    Directory,  // something other than a regular file in the file's place
    Fifo,
    Device,
    OtherKind,     // a socket
    TooLarge,      // more bytes than the format can hold: damaged, or not this file at all
    ReadOnly,      // the file refuses writing
    FolderLocked,  // the file is missing and its folder takes no new file
    SystemError,   // the system refused; `systemError` says why
};

struct FileFailure {
    enum class Action { Read, Store };
    Action action = Action::Read;
    QString path;
    FileProblem problem = FileProblem::SystemError;
    qint64 sizeLimit = 0;  // TooLarge: the most bytes the file may hold
    int systemError = 0;   // errno, for SystemError and FolderLocked
};

// The reason in plain English, for the command line ("it is a FIFO, not a regular file").
QString EnglishReason(const FileFailure& failure);

}  // namespace storage
