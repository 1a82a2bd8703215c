/*
 * Turns presses on the form and selections in Combo2 into calls of the window's actions. The
 * buttons share one helper because their actions have the same signature; the label has no click
 * signal and goes through OnClick.
 */
#include "action_wiring.h"

#include <QComboBox>
#include <QPushButton>

#include "click_filter.h"
#include "ui/actions.h"
#include "ui_Form1.h"

namespace ui {

namespace {

void OnPress(QPushButton* button, QObject* scope, ui::WindowContext& ctx,
             void (*action)(ui::WindowContext&)) {
    // The lambda keeps a reference to ctx; with scope as the receiver, Qt drops the connection
    // when scope is destroyed.
    QObject::connect(button, &QPushButton::clicked, scope, [&ctx, action] { action(ctx); });
}

}  // namespace

void WireActions(ui::WindowContext& ctx, QObject* scope) {
    Ui::Form1& ui = ctx.ui;
    OnPress(ui.Command10, scope, ctx, ui::WriteAllSettings);
    OnPress(ui.Command5, scope, ctx, ui::ReadSettingsBack);
    OnPress(ui.Command2, scope, ctx, ui::PresetCount);
    OnPress(ui.Command3, scope, ctx, ui::ClearCount);
    OnPress(ui.Command4, scope, ctx, ui::ReadCount);
    OnPress(ui.Command6, scope, ctx, ui::SetAlarm);
    OnPress(ui.Command7, scope, ctx, ui::DiagnosticQuery);
    OnPress(ui.Command1, scope, ctx, ui::DiagnosticDump);
    OnClick(ui.Label21, scope, [&ctx] { ui::ShowCircumferenceHex(ctx); });
    // Selections made by code arrive here too, not just the user's, unless Combo2's signals are
    // blocked.
    QObject::connect(ui.Combo2, &QComboBox::currentIndexChanged, scope,
                     [&ctx] { ui::TimeRowPreview(ctx); });
}

}  // namespace ui
