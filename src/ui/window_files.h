#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

#include "link/stored_file.h"
#include "protocol/settings.h"

namespace ui {

// The window's stored files, every read and write of them in one place: the chosen port
// ("Com.TXT"), the baud index ("btl.dat"), the explanatory text ("end.txt") and the last settings
// written ("cs.txt"). A missing or unreadable file reads as none; a store tells how it went.
class WindowFiles {
  public:
    explicit WindowFiles(QString dir);

    const QString& dir() const { return dir_; }

    std::optional<QString> portName() const;
    seriallink::StoreResult storePortName(const QString& name) const;

    // The stored text of "btl.dat" read as a number; none when the file is missing, an index
    // that is no number when it holds none.
    bool hasBaudIndex() const;
    std::optional<int> baudIndex() const;
    seriallink::StoreResult storeBaudIndex(int index) const;

    // The explanatory text with CR LF between its lines.
    std::optional<QString> text() const;
    seriallink::StoreResult storeText(const QString& crlfText) const;

    // The content of "cs.txt" as it is, for the restore to decode.
    std::optional<QByteArray> settings() const;
    seriallink::StoreResult storeSettings(const protocol::SettingsValues& values) const;

  private:
    QString path(const QString& name) const;
    QString dir_;
};

}  // namespace ui
