/*
 * Chooses the folder for the stored files and words the message for a user folder that cannot be
 * created.
 */
#include "stored_files_dir.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace ui {

StoredFilesDir ChooseStoredFilesDir(const QString& programDir, const QString& userDataDir) {
    if (QFileInfo(programDir).isWritable()) {
        return {programDir, {}};
    }
    // mkpath also succeeds when the folder already exists, so later starts take this branch too.
    if (QDir().mkpath(userDataDir)) {
        return {userDataDir, {}};
    }
    return {userDataDir, userDataDir};
}

QString UncreatableDirMessage(const QString& path) {
    return QCoreApplication::translate(
               "Message", "无法创建保存设置的文件夹 %1，本次使用默认设置，所作的选择不会被保存。")
        .arg(QDir::toNativeSeparators(path));
}

}  // namespace ui
