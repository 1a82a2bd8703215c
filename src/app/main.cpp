#include <QApplication>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cstdio>
#include <cstring>
#include <optional>

#include "storage/stored_files.h"
#include "ui/fonts.h"
#include "ui/form1.h"
#include "ui/language.h"
#include "ui/message_box_sink.h"
#include "ui/message_translation.h"
#include "ui/stored_file_messages.h"
#include "ui/system_clock.h"

int main(int argc, char* argv[]) {
    // Answered before the application exists, so that it needs no display.
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::puts("tn26-config " TN26_VERSION);
        return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
    }
    QApplication app(argc, argv);
    // Names the user's data directory: ~/.local/share/tn26-config/ on Linux.
    QCoreApplication::setApplicationName(QStringLiteral("tn26-config"));
    // Docks group the window with its menu entry and show its icon; Wayland's app id.
    QGuiApplication::setDesktopFileName(QStringLiteral(TN26_APP_ID));
    ui::UseLanguage(QLocale::system());
    ui::UseProgramFont();
    const storage::StoredFilesPlace stored = storage::ChooseStoredFilesFolder(
        QCoreApplication::applicationDirPath(),
        QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
    // Without a place to keep them, this run's files go to a folder removed at the end, so that
    // the one message about it is all the user sees of the missing directory.
    std::optional<QTemporaryDir> thisRunOnly;
    if (!stored.uncreatable.isEmpty()) {
        thisRunOnly.emplace();
    }
    ui::MessageBoxSink messages;
    ui::SystemClock clock;
    // Should even the temporary folder fail, the files' own write errors tell the user.
    const bool useThisRunOnly = thisRunOnly && thisRunOnly->isValid();
    ui::Form1 window(useThisRunOnly ? thisRunOnly->path() : stored.folder, messages, clock);
    messages.setParentWindow(&window);
    if (thisRunOnly) {
        messages.show(ui::MessageIcon::Critical, ui::TranslatedMessage(ui::kErrorTitle),
                      ui::UncreatableDirMessage(stored.uncreatable));
    }
    QObject::connect(&window, &ui::Form1::loaded, &app, [&window](bool portFound) {
        if (portFound) {
            window.show();
        } else {
            QCoreApplication::quit();
        }
    });
    window.Load();
    return app.exec();
}
