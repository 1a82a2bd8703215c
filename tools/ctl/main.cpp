// tn26ctl: the command line that writes, reads and checks the settings of many units at once,
// on the same engine as the window.
#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>

#include "argument_bytes.h"
#include "arguments.h"
#include "command_table.h"
#include "console.h"
#include "open_files.h"
#include "preview_command.h"
#include "report.h"
#include "verbose_trace.h"

int main(int argc, char** argv) {
    ctl::StartTraceClock();
    if (const QString refusal = ctl::NotUtf8Refusal(argc, argv); !refusal.isEmpty()) {
        std::fprintf(stderr, "tn26ctl: %s\n", qPrintable(refusal));
        return ctl::kBadUsage;
    }
    ctl::PrepareOutput();
    // Qt's platform start looks for files in the session's runtime folder and warns on standard
    // error where there is none (cron, a shell without a login session); a picture keeps nothing
    // there, so a private folder for this run serves.
    std::optional<QTemporaryDir> runtimeFolder;
    // Only a picture needs fonts; it never needs a display.
    std::unique_ptr<QCoreApplication> app;
    if (ctl::AsksForPicture(argc, argv)) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
            qputenv("QT_QPA_PLATFORM", "offscreen");
        }
        if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
            runtimeFolder.emplace();
            if (runtimeFolder->isValid()) {
                qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtimeFolder->path()));
            }
        }
        app = std::make_unique<QGuiApplication>(argc, argv);
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    QCoreApplication::setApplicationName(QStringLiteral("tn26ctl"));
    ctl::RaiseOpenFileLimit();
    const ctl::ParsedArguments parsed = ctl::ParseArguments(QCoreApplication::arguments());
    int status = parsed.status;
    if (!parsed.invocation) {
        std::fputs(qPrintable(parsed.message + QChar(u'\n')), parsed.status == 0 ? stdout : stderr);
    } else {
        status = ctl::FindCommand(parsed.invocation->command)->run(*parsed.invocation);
    }
    // A report that did not reach its file (a full disk) is a failure, not an empty success. The
    // reason is that of the first write that failed.
    if (!ctl::FlushOutput()) {
        std::fprintf(stderr, "tn26ctl: the output could not be written: %s\n",
                     std::strerror(ctl::OutputError()));
        return parsed.invocation ? std::max(status, ctl::kSomeUnitFailed) : ctl::kBadUsage;
    }
    return status;
}
