// tn26ctl: the command line that writes, reads and checks the settings of many units at once,
// on the same engine as the window.
#include <QCoreApplication>
#include <cstdio>

#include "arguments.h"
#include "command_table.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("tn26ctl"));
    const ctl::ParsedArguments parsed = ctl::ParseArguments(QCoreApplication::arguments());
    if (!parsed.invocation) {
        std::fputs(qPrintable(parsed.message + QChar(u'\n')), parsed.status == 0 ? stdout : stderr);
        return parsed.status;
    }
    return ctl::FindCommand(parsed.invocation->command)->run(*parsed.invocation);
}
