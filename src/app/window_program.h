#pragma once

#include <QApplication>
#include <QString>
#include <functional>
#include <thread>
#include <vector>

class QWidget;

namespace app {

// Readies the process, first thing in main(): Qt's regular expressions run without their JIT.
// MinGW's runtime frees a thread's JIT stack after that thread's storage is gone, so on Windows
// the end of any thread that had matched an expression crashed the program; its expressions are
// a few short patterns, which the interpreter matches as fast.
void PrepareProcess();

// Reads the system's font configuration and font cache, and finds the bitmap sizes of the
// program's face, on a thread of its own made before the application, so that the work runs while
// the application connects to the display; the window's first text finds it done.
class EarlyFontConfiguration {
  public:
    EarlyFontConfiguration();
    ~EarlyFontConfiguration();
    EarlyFontConfiguration(const EarlyFontConfiguration&) = delete;
    EarlyFontConfiguration& operator=(const EarlyFontConfiguration&) = delete;

    // Waits for the thread, the first time.
    const std::vector<int>& songTiBitmapSizes();

  private:
    std::vector<int> songTiBitmapSizes_;
    std::thread reading_;
};

// The window program in a made application: the language, the fonts, the stored files' folder
// for a program in `programDir`, the window loaded and shown when a port was found; returns when
// the application ends. `shown`, when given, is told the window right after it is shown (the
// start-up benchmark measures by it). A `profile` is opened after start-up.
int RunWindowProgram(QApplication& application, EarlyFontConfiguration& fonts,
                     const QString& programDir, const std::function<void(QWidget&)>& shown = {},
                     const QString& profile = {});

}  // namespace app
