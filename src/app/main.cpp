#include <QApplication>

#include "command_line.h"
#include "window_program.h"

int main(int argc, char* argv[]) {
    app::PrepareProcess();
    // Answered before the application exists, so that it needs no display.
    if (const auto exitCode = app::AnswerCommandLine(argc, argv)) {
        return *exitCode;
    }
    app::EarlyFontConfiguration fonts;
    const auto application = app::MakeApplication(argc, argv);
    return app::RunWindowProgram(*application, fonts, QCoreApplication::applicationDirPath(), {},
                                 app::ProfileArgument(QCoreApplication::arguments()));
}
