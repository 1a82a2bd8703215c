// The tool's window as its program starts it, with its program directory given: the first
// argument.
#include <QApplication>

#include "app/window_program.h"
#include "first_frame.h"

int main(int argc, char** argv) {
    app::PrepareProcess();
    app::EarlyFontConfiguration fonts;
    QApplication application(argc, argv);
    if (argc != 2) {
        return 2;
    }
    return app::RunWindowProgram(application, fonts, QString::fromLocal8Bit(argv[1]),
                                 startup::ReportFirstFrame);
}
