#pragma once

#include <QList>
#include <QString>

#include "ui/window_context.h"

namespace ui {

inline const QString kNoPortText = QStringLiteral(QT_TRANSLATE_NOOP("Message", "无串口"));
inline const QString kNoPortMessage = QStringLiteral(
    QT_TRANSLATE_NOOP("Message", "在你的电脑找不到串口，先安装USB转串口后重新打开程序"));
inline const QString kStoredPortMissingText = QStringLiteral(
    QT_TRANSLATE_NOOP("Message", "找不到串口，如果之前使用USB转串口设备，请插入后重新运行程序"));

// The port number of a name such as "COM12": the digits from its fourth character on; 0 when there
// are none.
int PortNumberOfName(const QString& name);

// Probes the ports 1 to 20 and lists those that opened in Combo1, nothing selected.
QList<int> ScanPorts(ui::WindowContext& ctx);

// Combo1's selection handler: the chosen port is used from the next exchange on and, once
// start-up is over, remembered in "Com.TXT".
void PortChosen(ui::WindowContext& ctx, bool startupDone);

// Combo22's selection handler: remembers the baud index in "btl.dat" and sets the port's speed.
void BaudChosen(ui::WindowContext& ctx);

// Start-up: the baud rate stored in "btl.dat" (9600 when there is none or it is unusable).
void RestoreBaudRate(ui::WindowContext& ctx);

// Start-up: probes the ports and takes the one stored in "Com.TXT". False, after telling the
// user, when the computer has no port at all.
bool RestorePortChoice(ui::WindowContext& ctx);

}  // namespace ui
