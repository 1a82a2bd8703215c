#include "actions.h"

#include "control_table.h"
#include "ui_Form1.h"

namespace ui {

// These exchanges need nothing from the window's fields.
void ReadSettingsBack(WindowContext& ctx) {
    ctx.unit.ReadBack();
}

void ClearCount(WindowContext& ctx) {
    ctx.unit.Clear();
}

void ReadCount(WindowContext& ctx) {
    ctx.unit.ReadCount();
}

void DiagnosticQuery(WindowContext& ctx) {
    ctx.unit.DiagnosticQuery();
}

void DiagnosticDump(WindowContext& ctx) {
    ctx.unit.DiagnosticDump();
}

// Reaches the unit only while some other action holds the port open; never opens it.
void TimeRowPreview(WindowContext& ctx) {
    const int row = ctx.ui.Combo2->currentIndex();
    if (row < 0) {
        return;
    }
    ctx.unit.PreviewTimeRow(static_cast<std::uint8_t>(row), DeviceAddressOf(ctx.ui));
}

}  // namespace ui
