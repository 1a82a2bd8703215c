/*
 * Brings the stored text and settings back into the window. Both functions load a file, decode its
 * bytes and fill the controls, and leave the window as it is when the load gives no content.
 */
#include "stored_state.h"

#include <string_view>

#include "control_table.h"
#include "protocol/stored_text.h"
#include "stored_file_messages.h"
#include "ui/editor_text.h"
#include "ui_Form1.h"

namespace ui {

namespace {

// The view does not copy, so the byte array has to outlive it.
std::string_view View(const QByteArray& bytes) {
    return std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

}  // namespace

void LoadStoredText(ui::WindowContext& ctx) {
    const storage::ReadResult stored = LoadStoredFile(ctx, storage::StoredFile::Text);
    if (!stored.content) {
        return;
    }
    ui::SetEditorText(ctx.ui,
                      QString::fromStdU16String(protocol::DecodeStoredText(View(*stored.content))));
}

void RestoreSettings(ui::WindowContext& ctx) {
    const storage::ReadResult stored = LoadStoredFile(ctx, storage::StoredFile::Settings);
    if (!stored.content || stored.content->isEmpty()) {
        return;
    }
    const protocol::StoredSettingsDecode decoded =
        protocol::DecodeStoredSettings(View(*stored.content));
    // The unit gets the decoded bytes even when they yield no usable values and the window stays
    // unchanged.
    ctx.unit.setReplyBuffer(decoded.bytes);
    if (!decoded.values) {
        return;
    }
    PutStoredSettings(ctx.ui, *decoded.values);
}

}  // namespace ui
