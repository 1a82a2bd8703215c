#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

#include "protocol/settings.h"
#include "storage/stored_files.h"

namespace ui {

class OutcomeMessages;

// The window's stored files, every read and write of them in one place: the chosen port
// ("Com.TXT"), the baud index ("btl.dat"), the explanatory text ("end.txt") and the last settings
// written ("cs.txt"). A missing file reads as none; a refused one is shown, then reads as none. A
// store returns its failure for the caller to show when it fits.
class WindowFiles {
  public:
    WindowFiles(QString dir, OutcomeMessages& messages);

    const QString& dir() const { return files_.folder(); }

    std::optional<QString> portName() const;
    std::optional<storage::FileFailure> storePortName(const QString& name) const;

    // The stored text of "btl.dat" read as a number: `missing` without the file, an index that is
    // no number when it holds none (or was refused).
    struct BaudIndex {
        bool missing = false;
        std::optional<int> index;
    };
    BaudIndex baudIndex() const;
    std::optional<storage::FileFailure> storeBaudIndex(int index) const;

    // The explanatory text with CR LF between its lines.
    std::optional<QString> text() const;
    std::optional<storage::FileFailure> storeText(const QString& crlfText) const;

    // The content of "cs.txt" as it is, for the restore to decode.
    std::optional<QByteArray> settings() const;
    std::optional<storage::FileFailure> storeSettings(const protocol::SettingsValues& values) const;

  private:
    storage::ReadResult load(storage::StoredFile file) const;

    storage::StoredFiles files_;
    OutcomeMessages& messages_;
};

}  // namespace ui
