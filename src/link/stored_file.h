#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace seriallink {

// The file "name" in the program's directory. Name look-up ignores case, so "cs.TXT" finds
// "cs.txt" as it did on the old file system.
QString StoredFilePath(const QString& programDir, const QString& name);

bool PathExists(const QString& path);

// Whole content; nullopt when there is no such file or it cannot be read.
std::optional<QByteArray> ReadStoredFile(const QString& path);

// What became of a store: true when the content is in the file; otherwise `failure` says so in
// the user's words, naming the file and the reason.
struct StoreResult {
    QString failure;
    explicit operator bool() const { return failure.isEmpty(); }
};

// Replaces the file's content. Where the folder allows it, atomically through a temporary file
// and a rename, so that a failure leaves the previous content whole. In a folder that allows no
// new file, an existing writable file is written in place. A read-only file is never replaced.
StoreResult ReplaceStoredFile(const QString& path, const QByteArray& content);

// One-line stored choice: double quote, value, double quote, CR LF.
QByteArray QuotedLine(const QString& value);
// The first field of the first line: the text between its quotes, or up to the first comma.
QString FirstField(const QByteArray& content);

}  // namespace seriallink
