#include "window_program.h"

#include <QFontMetrics>
#include <QTemporaryDir>
#include <future>
#include <optional>

#include "link/port_monitor.h"
#include "storage/stored_files.h"
#include "ui/messages/message_box_sink.h"
#include "ui/messages/message_sink.h"
#include "ui/messages/stored_file_messages.h"
#include "ui/program/fonts.h"
#include "ui/program/language.h"
#include "ui/window/form1.h"

namespace app {

void PrepareProcess() {
    qputenv("QT_ENABLE_REGEXP_JIT", "0");
}

EarlyFontConfiguration::EarlyFontConfiguration()
    : reading_([this] { songTiBitmapSizes_ = ui::SongTiBitmapSizes(); }) {}

EarlyFontConfiguration::~EarlyFontConfiguration() {
    if (reading_.joinable()) {
        reading_.join();
    }
}

const std::vector<int>& EarlyFontConfiguration::songTiBitmapSizes() {
    if (reading_.joinable()) {
        reading_.join();
    }
    return songTiBitmapSizes_;
}

int RunWindowProgram(QApplication& application, EarlyFontConfiguration& fonts,
                     const QString& programDir, const std::function<void(QWidget&)>& shown,
                     const QString& profile) {
    // The program's name for Qt; its data folder is named by storage::WindowUserDataFolder.
    QCoreApplication::setApplicationName(QStringLiteral("tn26-config"));
    // Docks group the window with its menu entry and show its icon; Wayland's app id.
    QGuiApplication::setDesktopFileName(QStringLiteral(TN26_APP_ID));
    ui::UseLanguage(QLocale::system());
    ui::UseProgramFont(fonts.songTiBitmapSizes());
    const storage::StoredFilesPlace stored =
        storage::ChooseStoredFilesFolder(programDir, storage::WindowUserDataFolder());
    // Without a place to keep them, this run's files go to a folder removed at the end, so that
    // the one message about it is all the user sees of the missing directory.
    std::optional<QTemporaryDir> thisRunOnly;
    if (!stored.uncreatable.isEmpty()) {
        thisRunOnly.emplace();
    }
    // Qt's list of the system's fonts and the form's font are set up beside the reading of the
    // stored files and ports that making the window begins with.
    std::future<void> fontList =
        std::async(std::launch::async, [] { QFontMetrics(QApplication::font()).height(); });
    ui::MessageBoxSink messages;
    QString monitorFailure;
    const std::unique_ptr<seriallink::PortMonitor> adapters =
        seriallink::CreateSystemPortMonitor(monitorFailure);
    if (!adapters) {
        // The list is then filled once, at start-up.
        qWarning("tn26-config: adapters plugged in later are not listed: %s",
                 qPrintable(monitorFailure));
    }
    // Should even the temporary folder fail, the files' own write errors tell the user.
    const bool useThisRunOnly = thisRunOnly && thisRunOnly->isValid();
    ui::Form1 window(useThisRunOnly ? thisRunOnly->path() : stored.folder, messages,
                     device::ComputerClock, {.portMonitor = adapters.get()});
    messages.setParentWindow(&window);
    if (thisRunOnly) {
        messages.show(ui::MessageIcon::Critical, ui::MessageWords(ui::kErrorTitle),
                      ui::UncreatableDirMessage(stored.uncreatable));
    }
    QObject::connect(&window, &ui::Form1::loaded, &application, [&window, &shown](bool portFound) {
        if (!portFound) {
            QCoreApplication::quit();
            return;
        }
        window.show();
        if (shown) {
            shown(window);
        }
    });
    if (!profile.isEmpty()) {
        window.OpenProfileAfterStartup(profile);
    }
    window.Load();
    return application.exec();
}

}  // namespace app
