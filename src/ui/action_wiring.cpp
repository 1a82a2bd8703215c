#include "action_wiring.h"

#include <QComboBox>
#include <QPushButton>

#include "click_filter.h"
#include "operations/actions.h"
#include "ui_Form1.h"

namespace ui {

namespace {

void OnPress(QPushButton* button, operations::WindowContext& ctx,
             void (*action)(operations::WindowContext&)) {
    QObject::connect(button, &QPushButton::clicked, button, [&ctx, action] { action(ctx); });
}

}  // namespace

void WireActions(operations::WindowContext& ctx) {
    Ui::Form1& ui = ctx.ui;
    OnPress(ui.Command10, ctx, operations::WriteAllSettings);
    OnPress(ui.Command5, ctx, operations::ReadSettingsBack);
    OnPress(ui.Command2, ctx, operations::PresetCount);
    OnPress(ui.Command3, ctx, operations::ClearCount);
    OnPress(ui.Command4, ctx, operations::ReadCount);
    OnPress(ui.Command6, ctx, operations::SetAlarm);
    OnPress(ui.Command7, ctx, operations::DiagnosticQuery);
    OnPress(ui.Command1, ctx, operations::DiagnosticDump);
    OnClick(ui.Label21, [&ctx] { operations::ShowCircumferenceHex(ctx); });
    QObject::connect(ui.Combo2, &QComboBox::currentIndexChanged, ui.Combo2,
                     [&ctx] { operations::TimeRowPreview(ctx); });
}

}  // namespace ui
