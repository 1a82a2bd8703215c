#include "window_figures.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QWindow>
#include <chrono>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "figures.h"
#include "link/port_table.h"
#include "sim/virtual_unit.h"
#include "ui/form1.h"
#include "ui/message_box_sink.h"
#include "ui/overlay_panel.h"
#include "ui/system_clock.h"
#include "ui_Form1.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kListChanges = 200;
constexpr double kFollowTargetMs = 16;
constexpr int kStarts = 15;  // of each program
constexpr double kStartRatioTarget = 1.3;
constexpr double kExtraMemoryTargetMb = 6;

void PrintFollowTime() {
    QTemporaryDir folder;
    ui::MessageBoxSink messages;
    ui::SystemClock clock;
    ui::Form1Options options;
    options.portTable = seriallink::PortTable(QList<seriallink::PortDevice>{});
    options.preferencesFile = folder.filePath(QStringLiteral("preferences.ini"));
    ui::Form1 window(folder.path(), messages, clock, options);
    window.show();
    const Clock::time_point shown = Clock::now();
    while (!window.windowHandle()->isExposed() && Clock::now() - shown < std::chrono::seconds(5)) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    QComboBox& valueRow = *window.ui().Combo12;
    ui::OverlayPanel& area = window.overlayPanel();
    area.repaint();
    std::vector<double> times;
    for (int i = 0; i < kListChanges; ++i) {
        const Clock::time_point start = Clock::now();
        valueRow.setCurrentIndex(i % valueRow.count());
        area.repaint();
        // Already drawn by the repaint when the window is exposed; drawn here if it was not.
        area.picture();
        times.push_back(figures::Milliseconds(Clock::now() - start));
    }
    const double median = figures::Median(times);
    std::printf("Overlay area following a list, %d changes of the value's row\n", kListChanges);
    std::printf("  list set and area repainted: median %.2f ms (target < %.0f ms): %s\n", median,
                kFollowTargetMs, figures::Verdict(median < kFollowTargetMs));
}

struct Start {
    double milliseconds = 0;
    double peakMegabytes = 0;
};

// Starts the program and waits for its "frame" line, which gives its peak memory until then.
std::optional<Start> TimeStart(const std::string& program, const std::vector<std::string>& args) {
    int out[2];
    if (::pipe(out) != 0) {
        return std::nullopt;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& arg : args) {
        argv.push_back(const_cast<char*>(arg.c_str()));
    }
    argv.push_back(nullptr);
    pid_t pid = 0;
    const Clock::time_point begin = Clock::now();
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    if (spawned != 0) {
        ::close(out[0]);
        return std::nullopt;
    }
    std::string said;
    char buffer[64];
    ssize_t got = 0;
    while (said.find('\n') == std::string::npos &&
           (got = ::read(out[0], buffer, sizeof buffer)) > 0) {
        said.append(buffer, static_cast<std::size_t>(got));
    }
    const double milliseconds = figures::Milliseconds(Clock::now() - begin);
    ::close(out[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    long peakKilobytes = 0;
    if (std::sscanf(said.c_str(), "frame %ld", &peakKilobytes) != 1) {
        return std::nullopt;
    }
    return Start{milliseconds, static_cast<double>(peakKilobytes) / 1024};
}

bool PrintStartUp(const QString& programDir) {
    QTemporaryDir folder;
    sim::VirtualUnit::Options unitOptions;
    unitOptions.linkPath = folder.filePath(QStringLiteral("unit")).toStdString();
    sim::VirtualUnit unit(unitOptions);
    std::string error;
    if (!folder.isValid() || !unit.start(&error)) {
        std::fprintf(stderr, "virtual unit: %s\n", error.c_str());
        return false;
    }
    QFile ports(folder.filePath(QStringLiteral("ports.txt")));
    if (!ports.open(QIODevice::WriteOnly) ||
        ports.write("COM1=" + QByteArray::fromStdString(unitOptions.linkPath) + "\n") < 0) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(ports.fileName()));
        return false;
    }
    ports.close();
    const std::string window = (programDir + QStringLiteral("/tn26-startup-window")).toStdString();
    const std::string minimal =
        (programDir + QStringLiteral("/tn26-startup-minimal")).toStdString();
    std::vector<double> windowTimes, minimalTimes, windowMemory, minimalMemory;
    // In turn, so that drift in the machine's load hits both alike.
    for (int i = 0; i < kStarts; ++i) {
        const auto own = TimeStart(window, {folder.path().toStdString()});
        const auto plain = TimeStart(minimal, {});
        if (!own || !plain) {
            std::fprintf(stderr, "%s did not show its first frame\n",
                         own ? minimal.c_str() : window.c_str());
            return false;
        }
        windowTimes.push_back(own->milliseconds);
        windowMemory.push_back(own->peakMegabytes);
        minimalTimes.push_back(plain->milliseconds);
        minimalMemory.push_back(plain->peakMegabytes);
    }
    const double windowMs = figures::Median(windowTimes);
    const double minimalMs = figures::Median(minimalTimes);
    const double ratio = windowMs / minimalMs;
    const double extraMb = figures::Median(windowMemory) - figures::Median(minimalMemory);
    std::printf("Start-up to the first frame, %d starts each in turn (%s)\n", kStarts,
                qEnvironmentVariableIsEmpty("DISPLAY") ? "offscreen platform" : "on the display");
    std::printf("  the tool's window, overlay area shown  median %6.1f ms, peak memory %5.1f MB\n",
                windowMs, figures::Median(windowMemory));
    std::printf("  a Qt window with one Chinese label      median %6.1f ms, peak memory %5.1f MB\n",
                minimalMs, figures::Median(minimalMemory));
    std::printf("  ratio %.2f (target <= %.1f): %s\n", ratio, kStartRatioTarget,
                figures::Verdict(ratio <= kStartRatioTarget));
    std::printf("  %.1f MB more (target <= %.0f MB): %s\n", extraMb, kExtraMemoryTargetMb,
                figures::Verdict(extraMb <= kExtraMemoryTargetMb));
    return true;
}

}  // namespace

bool PrintWindowFigures(const QString& programDir) {
    PrintFollowTime();
    return PrintStartUp(programDir);
}
