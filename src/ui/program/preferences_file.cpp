#include "preferences_file.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include "storage/regular_file.h"
#include "storage/shown_text.h"

namespace ui {

namespace {

QString UsersFile() {
    const QString name = QCoreApplication::applicationName();
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/%1/%1.conf").arg(name);
}

void Say(const QString& words) {
    qWarning("%s: %s", qPrintable(QCoreApplication::applicationName()),
             qPrintable(storage::ShownText(words)));
}

}  // namespace

PreferencesFile::PreferencesFile(const QString& path) : path_(path.isEmpty() ? UsersFile() : path) {
    const QString copy = copyFolder_.filePath(QStringLiteral("preferences.ini"));
    const storage::ReadResult read =
        storage::ReadRegularFile(path_, kPreferencesSizeLimit, storage::Links::Follow);
    if (read.failure) {
        Say(QStringLiteral("the preferences %1 are not used, nor replaced: %2; the defaults serve")
                .arg(path_, storage::EnglishReason(*read.failure)));
        storing_ = false;
    } else if (read.content) {
        QFile file(copy);
        if (!file.open(QIODevice::WriteOnly) || file.write(*read.content) != read.content->size()) {
            Say(QStringLiteral("the preferences %1 cannot be copied for reading (%2); the "
                               "defaults serve")
                    .arg(path_, file.errorString()));
        }
    }
    // Without a private folder the choices still hold for this session.
    settings_ =
        std::make_unique<QSettings>(copyFolder_.isValid() ? copy : QString(), QSettings::IniFormat);
}

QVariant PreferencesFile::value(const QString& key, const QVariant& fallback) const {
    return settings_->value(key, fallback);
}

void PreferencesFile::setValue(const QString& key, const QVariant& value) {
    settings_->setValue(key, value);
    if (!storing_) {
        return;
    }
    settings_->sync();
    QFile copy(settings_->fileName());
    QString failure;
    if (settings_->status() != QSettings::NoError || !copy.open(QIODevice::ReadOnly)) {
        failure = QStringLiteral("its private copy cannot be written");
    } else if (!QDir().mkpath(QFileInfo(path_).absolutePath())) {
        failure = QStringLiteral("its folder cannot be created");
    } else if (const std::optional<storage::FileFailure> stored =
                   storage::ReplaceRegularFile(path_, copy.readAll())) {
        failure = storage::EnglishReason(*stored);
    }
    if (!failure.isEmpty()) {
        // Said once: every later choice would fail the same way.
        Say(QStringLiteral("the preferences cannot be stored in %1: %2").arg(path_, failure));
        storing_ = false;
    }
}

}  // namespace ui
