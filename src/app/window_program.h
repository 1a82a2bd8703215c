#pragma once

#include <QApplication>
#include <QString>
#include <functional>
#include <thread>

class QWidget;

namespace app {

// Reads the system's font configuration and font cache on a thread of its own, made before the
// application so that the work runs while the application connects to the display; the window's
// first text finds it done. Waits for that thread when it goes.
class EarlyFontConfiguration {
  public:
    EarlyFontConfiguration();
    ~EarlyFontConfiguration();
    EarlyFontConfiguration(const EarlyFontConfiguration&) = delete;
    EarlyFontConfiguration& operator=(const EarlyFontConfiguration&) = delete;

  private:
    std::thread reading_;
};

// The window program in a made application: the language, the fonts, the stored files' folder
// for a program in `programDir`, the window loaded and shown when a port was found; returns when
// the application ends. `shown`, when given, is told the window right after it is shown (the
// start-up benchmark measures by it).
int RunWindowProgram(QApplication& application, const QString& programDir,
                     const std::function<void(QWidget&)>& shown = {});

}  // namespace app
