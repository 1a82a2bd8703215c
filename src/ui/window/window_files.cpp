/*
 * Converts between the window's values and the bytes of its stored files. Each getter goes through
 * load, which reports a failure before the content is decoded; each store encodes its value and
 * hands a failure back unreported. No value is kept here, so every getter call loads its file
 * again.
 */
#include "window_files.h"

#include <string_view>

#include "protocol/stored_text.h"
#include "storage/quoted_line.h"
#include "ui/messages/outcome_messages.h"

namespace ui {

namespace {

using storage::FileFailure;
using storage::StoredFile;

// The view borrows the array's bytes, so the array must outlive its use.
std::string_view View(const QByteArray& bytes) {
    return std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

}  // namespace

// Only a reference to messages is kept; it must outlive this object.
WindowFiles::WindowFiles(QString dir, OutcomeMessages& messages)
    : files_(std::move(dir)), messages_(messages) {}

storage::ReadResult WindowFiles::load(StoredFile file) const {
    storage::ReadResult read = files_.load(file);
    // Passed on after every load, so the getters need not look at the failure themselves.
    messages_.ShowFileFailure(read.failure);
    return read;
}

std::optional<QString> WindowFiles::portName() const {
    const storage::ReadResult read = load(StoredFile::PortName);
    if (!read.content) {
        return std::nullopt;
    }
    return storage::FirstField(*read.content);
}

std::optional<FileFailure> WindowFiles::storePortName(const QString& name) const {
    return files_.store(StoredFile::PortName, storage::QuotedLine(name));
}

WindowFiles::BaudIndex WindowFiles::baudIndex() const {
    const storage::ReadResult read = load(StoredFile::BaudIndex);
    if (read.missing()) {
        return {.missing = true, .index = std::nullopt};
    }
    bool isNumber = false;
    // Without content, as after a refused read, an empty array stands in, and the result differs
    // from a missing file's by missing being false. A field of " 3 " gives 3, "x" no index.
    const int index =
        storage::FirstField(read.content.value_or(QByteArray())).trimmed().toInt(&isNumber);
    return {.missing = false, .index = isNumber ? std::optional<int>(index) : std::nullopt};
}

std::optional<FileFailure> WindowFiles::storeBaudIndex(int index) const {
    return files_.store(StoredFile::BaudIndex, storage::QuotedLine(QString::number(index)));
}

std::optional<QString> WindowFiles::text() const {
    const storage::ReadResult read = load(StoredFile::Text);
    if (!read.content) {
        return std::nullopt;
    }
    return QString::fromStdU16String(protocol::DecodeStoredText(View(*read.content)));
}

std::optional<FileFailure> WindowFiles::storeText(const QString& crlfText) const {
    return files_.store(
        StoredFile::Text,
        QByteArray::fromStdString(protocol::EncodeStoredText(crlfText.toStdU16String())));
}

std::optional<QByteArray> WindowFiles::settings() const {
    return load(StoredFile::Settings).content;
}

std::optional<FileFailure> WindowFiles::storeSettings(
    const protocol::SettingsValues& values) const {
    // Encoded here, though settings() returns the bytes undecoded: a caller reading them back must
    // decode them.
    return files_.store(StoredFile::Settings,
                        QByteArray::fromStdString(protocol::StoredSettings(values)));
}

}  // namespace ui
