#include "stored_state.h"

#include <string_view>

#include "control_table.h"
#include "link/stored_file.h"
#include "protocol/stored_text.h"
#include "ui/editor_text.h"
#include "ui_Form1.h"

namespace ui {

namespace {

std::string_view View(const QByteArray& bytes) {
    return std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

}  // namespace

void LoadStoredText(ui::WindowContext& ctx) {
    const QString path = seriallink::StoredFilePath(ctx.programDir, QStringLiteral("end.txt"));
    if (!seriallink::PathExists(path)) {
        return;
    }
    const auto content = seriallink::ReadStoredFile(path);
    if (!content) {
        return;
    }
    ui::SetEditorText(ctx.ui,
                      QString::fromStdU16String(protocol::DecodeStoredText(View(*content))));
}

void RestoreSettings(ui::WindowContext& ctx) {
    const auto content = seriallink::ReadStoredFile(
        seriallink::StoredFilePath(ctx.programDir, QStringLiteral("cs.TXT")));
    if (!content || content->isEmpty()) {
        return;
    }
    const protocol::StoredSettingsDecode decoded = protocol::DecodeStoredSettings(View(*content));
    ctx.unit.setReplyBuffer(decoded.bytes);
    if (!decoded.values) {
        return;
    }
    PutStoredSettings(ctx.ui, *decoded.values);
}

}  // namespace ui
