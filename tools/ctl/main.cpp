// tn26ctl: the command line that writes, reads and checks the settings of many units at once,
// on the same engine as the window.
#include <QCoreApplication>
#include <QGuiApplication>
#include <cstdio>
#include <memory>

#include "arguments.h"
#include "command_table.h"
#include "preview_command.h"

int main(int argc, char** argv) {
    // Only a picture needs fonts; it never needs a display.
    std::unique_ptr<QCoreApplication> app;
    if (ctl::AsksForPicture(argc, argv)) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
            qputenv("QT_QPA_PLATFORM", "offscreen");
        }
        app = std::make_unique<QGuiApplication>(argc, argv);
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    QCoreApplication::setApplicationName(QStringLiteral("tn26ctl"));
    const ctl::ParsedArguments parsed = ctl::ParseArguments(QCoreApplication::arguments());
    if (!parsed.invocation) {
        std::fputs(qPrintable(parsed.message + QChar(u'\n')), parsed.status == 0 ? stdout : stderr);
        return parsed.status;
    }
    return ctl::FindCommand(parsed.invocation->command)->run(*parsed.invocation);
}
