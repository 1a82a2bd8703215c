#pragma once

#include "link/stored_file.h"
#include "window_context.h"

namespace ui {

// Tells the user about a failed port or file operation in words; 0 means no failure and shows
// nothing. "No such port" first falls back to the first port in the list.
void ShowCommError(WindowContext& ctx, int errorNumber);

// Tells the user that a stored file could not be written, in the words of the store; a successful
// store shows nothing.
void ShowStoreFailure(WindowContext& ctx, const seriallink::StoreResult& store);

}  // namespace ui
