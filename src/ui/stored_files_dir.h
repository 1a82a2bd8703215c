#pragma once

#include <QString>

namespace ui {

// Where the stored files live: beside the program when its directory can be written (a copy in
// the build folder or on a USB stick), else in the user's data directory, created here.
struct StoredFilesDir {
    QString path;
    // The user's data directory when it was needed but could not be created; empty otherwise.
    QString uncreatable;
};

StoredFilesDir ChooseStoredFilesDir(const QString& programDir, const QString& userDataDir);

// The message, in the window's language, for a data directory that cannot be created.
QString UncreatableDirMessage(const QString& path);

}  // namespace ui
