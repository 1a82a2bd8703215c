#include "action_wiring.h"

#include <QComboBox>
#include <QPushButton>

#include "click_filter.h"
#include "operations/actions.h"
#include "ui_Form1.h"

namespace ui {

namespace {

void OnPress(QPushButton* button, QObject* scope, operations::WindowContext& ctx,
             void (*action)(operations::WindowContext&)) {
    QObject::connect(button, &QPushButton::clicked, scope, [&ctx, action] { action(ctx); });
}

}  // namespace

void WireActions(operations::WindowContext& ctx, QObject* scope) {
    Ui::Form1& ui = ctx.ui;
    OnPress(ui.Command10, scope, ctx, operations::WriteAllSettings);
    OnPress(ui.Command5, scope, ctx, operations::ReadSettingsBack);
    OnPress(ui.Command2, scope, ctx, operations::PresetCount);
    OnPress(ui.Command3, scope, ctx, operations::ClearCount);
    OnPress(ui.Command4, scope, ctx, operations::ReadCount);
    OnPress(ui.Command6, scope, ctx, operations::SetAlarm);
    OnPress(ui.Command7, scope, ctx, operations::DiagnosticQuery);
    OnPress(ui.Command1, scope, ctx, operations::DiagnosticDump);
    OnClick(ui.Label21, scope, [&ctx] { operations::ShowCircumferenceHex(ctx); });
    QObject::connect(ui.Combo2, &QComboBox::currentIndexChanged, scope,
                     [&ctx] { operations::TimeRowPreview(ctx); });
}

}  // namespace ui
