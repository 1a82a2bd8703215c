#pragma once

#include <QString>
#include <optional>

#include "link/port_table.h"
#include "storage/stored_files.h"

namespace ui {

// The window's words for a file that was not read or not stored, in the window's language: the
// file's path and the reason.
QString StoredFileMessage(const storage::FileFailure& failure);
// The reason alone ("它是管道"), for a message that names the file in its own words.
QString StoredFileReason(const storage::FileFailure& failure);

// What reading "ports.txt" left for the window to show: a refused file's failure, and the lines
// that were skipped because they name no port.
struct PortsFileOutcome {
    std::optional<storage::FileFailure> failure;
    QList<seriallink::PortsFileProblem> skipped;
};

// The ports to offer: "ports.txt" in the folder, plus the system's. A refused file is left out.
seriallink::PortTable PortTableOfFolder(const QString& folder, PortsFileOutcome& outcome);

// The message for a user's data folder that cannot be created.
QString UncreatableDirMessage(const QString& path);

}  // namespace ui
