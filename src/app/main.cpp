#include <QApplication>
#include <cstdio>
#include <cstring>

#include "window_program.h"

int main(int argc, char* argv[]) {
    // Answered before the application exists, so that it needs no display.
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::puts("tn26-config " TN26_VERSION);
        return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
    }
    app::EarlyFontConfiguration fonts;
    QApplication application(argc, argv);
    return app::RunWindowProgram(application, fonts, QCoreApplication::applicationDirPath());
}
