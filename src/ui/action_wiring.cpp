#include "action_wiring.h"

#include <QComboBox>
#include <QPushButton>

#include "click_filter.h"
#include "ui/actions.h"
#include "ui_Form1.h"

namespace ui {

namespace {

void OnPress(QObject& owner, QPushButton* button, ui::WindowContext& ctx,
             void (*action)(ui::WindowContext&)) {
    QObject::connect(button, &QPushButton::clicked, &owner, [&ctx, action] { action(ctx); });
}

}  // namespace

void WireActions(QObject& owner, ui::WindowContext& ctx) {
    Ui::Form1& ui = ctx.ui;
    OnPress(owner, ui.Command10, ctx, ui::WriteAllSettings);
    OnPress(owner, ui.Command5, ctx, ui::ReadSettingsBack);
    OnPress(owner, ui.Command2, ctx, ui::PresetCount);
    OnPress(owner, ui.Command3, ctx, ui::ClearCount);
    OnPress(owner, ui.Command4, ctx, ui::ReadCount);
    OnPress(owner, ui.Command6, ctx, ui::SetAlarm);
    OnPress(owner, ui.Command7, ctx, ui::DiagnosticQuery);
    OnPress(owner, ui.Command1, ctx, ui::DiagnosticDump);
    OnClick(ui.Label21, [&ctx] { ui::ShowCircumferenceHex(ctx); });
    QObject::connect(ui.Combo2, &QComboBox::currentIndexChanged, &owner,
                     [&ctx] { ui::TimeRowPreview(ctx); });
}

}  // namespace ui
