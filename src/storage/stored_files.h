#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

#include "storage/file_failure.h"
#include "storage/regular_file.h"

namespace storage {

// The files the window keeps between runs.
enum class StoredFile {
    BaudIndex,  // "btl.dat": the baud list's index, quoted, CR LF
    PortName,   // "Com.TXT": the chosen port's name, quoted, CR LF
    Text,       // "end.txt": the explanatory text, code page 936
    Settings,   // "cs.txt": the last settings the unit accepted, 40 hexadecimal digits
    PortTable,  // "ports.txt": COM numbers to devices, written by the user only
};

// The file's name as the program writes it.
QString FileName(StoredFile file);
// The most bytes read of the file, far more than any real content; a larger file is refused as
// damaged (an endless file or not this file at all).
qint64 SizeLimit(StoredFile file);

// The stored files of one folder. A file is looked up whatever the case of its name ("cs.TXT"
// finds "cs.txt"). Only regular files are read or replaced (see regular_file.h).
class StoredFiles {
  public:
    explicit StoredFiles(QString folder) : folder_(std::move(folder)) {}

    const QString& folder() const { return folder_; }
    QString path(StoredFile file) const;
    ReadResult load(StoredFile file) const;
    // Nothing when the content is stored.
    std::optional<FileFailure> store(StoredFile file, const QByteArray& content) const;
    // True when the folder holds a file the program writes, as a regular file it may write.
    bool holdsWritableFiles() const;

  private:
    QString folder_;
};

// Where the window keeps its files: beside the program when it can write there or finds its own
// writable files there (a copy in a folder an administrator locked against new files), else in
// the user's data folder, created here. A program in a system folder (/usr, /opt and the like:
// the installed program) always uses the user's data folder, whoever runs it.
struct StoredFilesPlace {
    QString folder;
    // The user's data folder when it was needed but could not be created; empty otherwise.
    QString uncreatable;
};

StoredFilesPlace ChooseStoredFilesFolder(const QString& programDir, const QString& userDataDir);

// The folder the same rule chooses, without creating anything: for a program that only reads the
// window's files (tn26ctl, installed beside the window, finds its "ports.txt" so).
QString StoredFilesFolder(const QString& programDir, const QString& userDataDir);

// The window's per-user data folder (~/.local/share/tn26-config), the same whichever program asks.
QString WindowUserDataFolder();

}  // namespace storage
