#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

#include "link/port_table.h"
#include "storage/stored_files.h"
#include "window_context.h"

namespace ui {

// The window's words for a file that was not read or not stored, in the window's language: the
// file's path and the reason.
QString StoredFileMessage(const storage::FileFailure& failure);

// Shows a failure, if there is one, as an error.
void ShowFileFailure(WindowContext& ctx, const std::optional<storage::FileFailure>& failure);

// A stored file of the window's folder; a refused one is shown and then treated as missing.
storage::ReadResult LoadStoredFile(WindowContext& ctx, storage::StoredFile file);
// Stores the content, showing a failure.
void StoreFile(WindowContext& ctx, storage::StoredFile file, const QByteArray& content);

// The ports to offer: "ports.txt" in the folder, plus the system's. A refused file is left out and
// its failure kept for Load() to show.
seriallink::PortTable PortTableOfFolder(const QString& folder,
                                        std::optional<storage::FileFailure>& failure);

// The message for a user's data folder that cannot be created.
QString UncreatableDirMessage(const QString& path);

}  // namespace ui
