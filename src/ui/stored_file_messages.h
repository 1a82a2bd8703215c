#pragma once

#include <QString>
#include <optional>

#include "link/port_table.h"
#include "storage/stored_files.h"

namespace ui {

// The window's words for a file that was not read or not stored, in the window's language: the
// file's path and the reason.
QString StoredFileMessage(const storage::FileFailure& failure);

// The ports to offer: "ports.txt" in the folder, plus the system's. A refused file is left out and
// its failure kept for Load() to show.
seriallink::PortTable PortTableOfFolder(const QString& folder,
                                        std::optional<storage::FileFailure>& failure);

// The message for a user's data folder that cannot be created.
QString UncreatableDirMessage(const QString& path);

}  // namespace ui
