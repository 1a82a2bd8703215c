#pragma once

#include "device/outcome.h"
#include "window_context.h"

namespace ui {

// The window's actions: each checks its fields and starts its exchange on the unit; the outcome
// comes back later through ShowOutcome.
void WriteAllSettings(WindowContext& ctx);      // Command10 "保存设置"
void ReadSettingsBack(WindowContext& ctx);      // Command5 "读取当前连接设备设置"
void PresetCount(WindowContext& ctx);           // Command2 "<< 预置测试"
void ClearCount(WindowContext& ctx);            // Command3 "清零"
void ReadCount(WindowContext& ctx);             // Command4 "获得计数脉冲"
void SetAlarm(WindowContext& ctx);              // Command6 "↓设置", also Esc
void TimeRowPreview(WindowContext& ctx);        // a new selection in Combo2
void DiagnosticQuery(WindowContext& ctx);       // Command7 (hidden)
void DiagnosticDump(WindowContext& ctx);        // Command1 (off-screen)
void ShowCircumferenceHex(WindowContext& ctx);  // Label21 (hidden)

// What the window shows when an exchange has ended: its message, the filled controls, the
// remembered settings.
void ShowOutcome(WindowContext& ctx, const device::Outcome& outcome);

}  // namespace ui
