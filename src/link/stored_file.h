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

// Replaces the file atomically (temporary file + rename); false when it cannot be written, in
// which case the previous content stays whole.
bool ReplaceStoredFile(const QString& path, const QByteArray& content);

// One-line stored choice: double quote, value, double quote, CR LF.
QByteArray QuotedLine(const QString& value);
// The first field of the first line: the text between its quotes, or up to the first comma.
QString FirstField(const QByteArray& content);

}  // namespace seriallink
