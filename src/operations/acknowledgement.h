#pragma once

#include <QString>

#include "window_context.h"

namespace operations {

// Waits for the unit's acknowledgement: 2 bytes within 550 ms.
bool Acknowledged(seriallink::SerialLink& port);

// Acknowledged, with the outcome shown: the success text without an icon, the failure text with
// the critical icon, both without a title.
bool AwaitAcknowledgement(WindowContext& ctx, const QString& success, const QString& failure);

}  // namespace operations
