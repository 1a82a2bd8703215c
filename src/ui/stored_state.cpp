#include "stored_state.h"

#include <QComboBox>
#include <string_view>

#include "link/stored_file.h"
#include "operations/editor_text.h"
#include "operations/list_selection.h"
#include "protocol/stored_text.h"
#include "ui_Form1.h"

namespace ui {

namespace {

std::string_view View(const QByteArray& bytes) {
    return std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

}  // namespace

void LoadStoredText(operations::WindowContext& ctx) {
    const QString path = seriallink::StoredFilePath(ctx.programDir, QStringLiteral("end.txt"));
    if (!seriallink::PathExists(path)) {
        return;
    }
    const auto content = seriallink::ReadStoredFile(path);
    if (!content) {
        return;
    }
    operations::SetEditorText(
        ctx.ui, QString::fromStdU16String(protocol::DecodeStoredText(View(*content))));
}

void RestoreSettings(operations::WindowContext& ctx) {
    const auto content = seriallink::ReadStoredFile(
        seriallink::StoredFilePath(ctx.programDir, QStringLiteral("cs.TXT")));
    if (!content || content->isEmpty()) {
        return;
    }
    const protocol::StoredSettingsDecode decoded = protocol::DecodeStoredSettings(View(*content));
    ctx.port.ReplyBuffer() = decoded.bytes;
    if (!decoded.values) {
        return;
    }
    const protocol::SettingsValues& v = *decoded.values;
    Ui::Form1& ui = ctx.ui;
    operations::SelectListEntry(*ui.Combo16, v.range);
    operations::SelectListEntry(*ui.Combo2, v.timeRow - 1);
    operations::SelectListEntry(*ui.Combo4, v.timeColumn - 1);
    operations::SelectListEntry(*ui.Combo5, v.horizontalShift);
    operations::SelectListEntry(*ui.Combo6, v.verticalShift);
    operations::SelectListEntry(*ui.Combo7, v.lineSpacing);
    operations::SelectListEntry(*ui.Combo11, v.timeMode);
    operations::SelectListEntry(*ui.Combo10, v.timeDisplay);
    operations::SelectListEntry(*ui.Combo8, v.textDisplay);
    operations::SelectListEntry(*ui.Combo12, v.valueRow - 1);
    operations::SelectListEntry(*ui.Combo13, v.valueColumn - 1);
    operations::SelectListEntry(*ui.Combo14, v.charWidth);
    operations::SelectListEntry(*ui.Combo15, v.direction);
    ui.Text4->setText(QString::number(v.pulses));
    ui.Text2->setText(QString::number(v.circumference));
    ui.Text3->setText(QString::number(v.alarm));
}

}  // namespace ui
