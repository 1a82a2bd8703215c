#pragma once

#include <QSettings>
#include <QString>
#include <QTemporaryDir>
#include <QVariant>
#include <memory>

namespace ui {

// The window's choices beyond the stored files (the overlay area shown or not, the profiles'
// folder), in one INI file kept under the stored files' rules: read only when it is a regular
// file within a size limit (anything else is left alone, the defaults serve and one line on
// standard error says why), replaced atomically on every change, never written through a link,
// and a failure to store it said once on standard error. Qt reads and writes the INI text on a
// private copy; only the storage layer touches the user's file.
class PreferencesFile {
  public:
    // By default the user's own file: tn26-config/tn26-config.conf in the configuration folder.
    explicit PreferencesFile(const QString& path = QString());

    bool contains(const QString& key) const { return settings_->contains(key); }
    QVariant value(const QString& key, const QVariant& fallback = QVariant()) const;
    void setValue(const QString& key, const QVariant& value);

    QString path() const { return path_; }

  private:
    QString path_;
    QTemporaryDir copyFolder_;
    std::unique_ptr<QSettings> settings_;
    bool storing_ = true;  // false once the file could not be read or stored
};

// More than the two choices could ever take: a larger file is not this program's.
constexpr qint64 kPreferencesSizeLimit = 64 * 1024;

}  // namespace ui
