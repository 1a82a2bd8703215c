#pragma once

#include <QApplication>
#include <QString>
#include <functional>

class QWidget;

namespace app {

// The window program in a made application: the language, the fonts, the stored files' folder
// for a program in `programDir`, the window loaded and shown when a port was found; returns when
// the application ends. `shown`, when given, is told the window right after it is shown (the
// start-up benchmark measures by it).
int RunWindowProgram(QApplication& application, const QString& programDir,
                     const std::function<void(QWidget&)>& shown = {});

}  // namespace app
