/*
 * Turns the window's values into bytes on disk and back, one file for each value under the
 * directory given at construction. Reads and writes build the full name through path() and leave
 * the file access to the seriallink helpers, so the code here decides only the form: a quoted line
 * for port and baud index, the stored-text encoding for the text, raw bytes when the settings are
 * read back. Nothing is cached, so a read asks the disk each time.
 */
#include "window_files.h"

#include <string_view>

#include "protocol/stored_text.h"

namespace ui {

namespace {

const QString kPortFile = QStringLiteral("Com.TXT");
const QString kBaudFile = QStringLiteral("btl.dat");
const QString kTextFile = QStringLiteral("end.txt");
// Written as "cs.txt" and read as "cs.TXT": the look-up ignores case.
const QString kSettingsFile = QStringLiteral("cs.txt");
const QString kSettingsFileRead = QStringLiteral("cs.TXT");

// Borrows the array's memory, so the array must outlive the view. The length is passed along, so a
// zero byte in the content does not end it early.
std::string_view View(const QByteArray& bytes) {
    return std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

}  // namespace

WindowFiles::WindowFiles(QString dir) : dir_(std::move(dir)) {}

QString WindowFiles::path(const QString& name) const {
    return seriallink::StoredFilePath(dir_, name);
}

std::optional<QString> WindowFiles::portName() const {
    const QString file = path(kPortFile);
    if (!seriallink::PathExists(file)) {
        return std::nullopt;
    }
    // Once the file exists, a failed read counts as empty content, so the result is then a string
    // and not none.
    return seriallink::FirstField(seriallink::ReadStoredFile(file).value_or(QByteArray()));
}

seriallink::StoreResult WindowFiles::storePortName(const QString& name) const {
    return seriallink::ReplaceStoredFile(path(kPortFile), seriallink::QuotedLine(name));
}

bool WindowFiles::hasBaudIndex() const {
    return seriallink::PathExists(path(kBaudFile));
}

std::optional<int> WindowFiles::baudIndex() const {
    bool isNumber = false;
    const int index =
        seriallink::FirstField(seriallink::ReadStoredFile(path(kBaudFile)).value_or(QByteArray()))
            .trimmed()
            .toInt(&isNumber);
    return isNumber ? std::optional<int>(index) : std::nullopt;
}

seriallink::StoreResult WindowFiles::storeBaudIndex(int index) const {
    return seriallink::ReplaceStoredFile(path(kBaudFile),
                                         seriallink::QuotedLine(QString::number(index)));
}

std::optional<QString> WindowFiles::text() const {
    const QString file = path(kTextFile);
    if (!seriallink::PathExists(file)) {
        return std::nullopt;
    }
    const auto content = seriallink::ReadStoredFile(file);
    // An existing file that cannot be read gives none here, unlike in portName(), which goes on
    // with empty content.
    if (!content) {
        return std::nullopt;
    }
    return QString::fromStdU16String(protocol::DecodeStoredText(View(*content)));
}

seriallink::StoreResult WindowFiles::storeText(const QString& crlfText) const {
    return seriallink::ReplaceStoredFile(
        path(kTextFile),
        QByteArray::fromStdString(protocol::EncodeStoredText(crlfText.toStdU16String())));
}

std::optional<QByteArray> WindowFiles::settings() const {
    return seriallink::ReadStoredFile(path(kSettingsFileRead));
}

seriallink::StoreResult WindowFiles::storeSettings(const protocol::SettingsValues& values) const {
    return seriallink::ReplaceStoredFile(
        path(kSettingsFile), QByteArray::fromStdString(protocol::StoredSettings(values)));
}

}  // namespace ui
