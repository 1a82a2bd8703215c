/*
 * Takes the window's figures in two ways and prints them. The first builds a window in this
 * process and times a list change together with the repaint that follows it. The second starts
 * separate programs and times each from its spawn until it writes its first line into a pipe.
 * Meanwhile a virtual unit runs in this process, and the tool's window finds it through a ports
 * file in the temporary folder it is given as program directory. A missed target is only printed;
 * a false result comes from the start-up part.
 */
#include "window_figures.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QWindow>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "device/computer_clock.h"
#include "figures.h"
#include "link/port_table.h"
#include "sim/virtual_unit.h"
#include "ui/messages/message_box_sink.h"
#include "ui/panels/overlay_panel.h"
#include "ui/window/form1.h"
#include "ui_Form1.h"

// POSIX has the program declare this variable itself.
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
    ui::Form1Options options;
    // The table is empty, so no serial port takes part in the timing.
    options.portTable = seriallink::PortTable(QList<seriallink::PortDevice>{});
    options.preferencesFile = folder.filePath(QStringLiteral("preferences.ini"));
    ui::Form1 window(folder.path(), messages, device::ComputerClock, options);
    window.show();
    const Clock::time_point shown = Clock::now();
    // Exposure comes through the event loop, so events are processed here. After 5 s the
    // measurement goes ahead even if the window is still not exposed.
    while (!window.windowHandle()->isExposed() && Clock::now() - shown < std::chrono::seconds(5)) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    QComboBox& valueRow = *window.ui().Combo12;
    ui::OverlayPanel& area = window.overlayPanel();
    // One repaint ahead of the loop keeps first-time drawing work out of the samples.
    area.repaint();
    std::vector<double> times;
    for (int i = 0; i < kListChanges; ++i) {
        const Clock::time_point start = Clock::now();
        // The index wraps at the end of the list: with 8 entries, pass 9 selects entry 1. With two
        // or more entries, each pass after the first therefore makes a real change.
        valueRow.setCurrentIndex(i % valueRow.count());
        // repaint draws before it returns; update would only queue the drawing, and the time would
        // miss it.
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

// One timed start: the time from the spawn to the first line, and the peak memory which that line
// reports.
struct Start {
    double milliseconds = 0;
    double peakMegabytes = 0;
};

// Starts the program with `environment` (NAME=value) over this process's and waits for its
// "frame" line, which gives its peak memory until then.
std::optional<Start> TimeStart(const std::string& program, const std::vector<std::string>& args,
                               const std::vector<std::string>& environment) {
    // The pointers refer to the strings of `environment` and of this process, which must stay
    // unchanged until the spawn.
    std::vector<char*> envp;
    for (const std::string& entry : environment) {
        envp.push_back(const_cast<char*>(entry.c_str()));
    }
    for (char** entry = environ; *entry; ++entry) {
        const std::string_view inherited(*entry);
        const bool replaced =
            std::any_of(environment.begin(), environment.end(), [&](const std::string& own) {
                // The name keeps its "=", so that HOME= replaces HOME=/x but leaves HOMEPAGE=/y
                // alone.
                const auto name = own.substr(0, own.find('=') + 1);
                return inherited.substr(0, name.size()) == name;
            });
        if (!replaced) {
            envp.push_back(*entry);
        }
    }
    // posix_spawn finds the end of both lists by a null pointer.
    envp.push_back(nullptr);
    int out[2];
    if (::pipe(out) != 0) {
        return std::nullopt;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child's standard output becomes the write end of the pipe, which is how its line gets
    // here.
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& arg : args) {
        argv.push_back(const_cast<char*>(arg.c_str()));
    }
    argv.push_back(nullptr);
    pid_t pid = 0;
    // Taken before the spawn, so that creating the process and loading its libraries count as
    // start-up.
    const Clock::time_point begin = Clock::now();
    const int spawned =
        posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
    // The parent's write end is closed next. If it stayed open, a child that ended without writing
    // would give no end of file, and the read below would wait for ever.
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    if (spawned != 0) {
        ::close(out[0]);
        return std::nullopt;
    }
    std::string said;
    char buffer[64];
    ssize_t got = 0;
    // The line may arrive in parts, so reading goes on to the newline; end of file or an error
    // also ends the loop.
    while (said.find('\n') == std::string::npos &&
           (got = ::read(out[0], buffer, sizeof buffer)) > 0) {
        said.append(buffer, static_cast<std::size_t>(got));
    }
    // Taken before waiting for the child, so that its shutdown is not counted.
    const double milliseconds = figures::Milliseconds(Clock::now() - begin);
    ::close(out[0]);
    // Nothing here stops the child: the wait lasts until it ends by itself, which also keeps one
    // start from overlapping the next.
    int status = 0;
    ::waitpid(pid, &status, 0);
    long peakKilobytes = 0;
    // "frame 61440" gives 60 MB. Output of another form, or none, makes the start a failed one;
    // the exit status plays no part.
    if (std::sscanf(said.c_str(), "frame %ld", &peakKilobytes) != 1) {
        return std::nullopt;
    }
    return Start{milliseconds, static_cast<double>(peakKilobytes) / 1024};
}

// A program to start, with its samples; both vectors gain one entry with each successful start.
struct Starts {
    std::string program;
    std::vector<std::string> args;
    std::vector<std::string> environment;
    const char* name;
    std::vector<double> milliseconds;
    std::vector<double> peakMegabytes;
};

// Replaces what the file held. QFile creates no folders, so the caller makes them first.
bool WriteFile(const QString& path, const QByteArray& content) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) < 0) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

bool PrintStartUp(const QString& programDir) {
    // Outlives the unit declared below, whose link lies in this folder.
    QTemporaryDir folder;
    sim::VirtualUnit::Options unitOptions;
    unitOptions.linkPath = folder.filePath(QStringLiteral("unit")).toStdString();
    sim::VirtualUnit unit(unitOptions);
    std::string error;
    if (!folder.isValid() || !unit.start(&error)) {
        std::fprintf(stderr, "virtual unit: %s\n", error.c_str());
        return false;
    }
    // The user's own choice of the overlay area stays out: each window reads the preferences of
    // a folder of its own, the area shown by default or hidden as the user can choose.
    const QString shownPreferences = folder.filePath(QStringLiteral("shown"));
    const QString hiddenPreferences = folder.filePath(QStringLiteral("hidden"));
    if (!QDir().mkpath(shownPreferences + QStringLiteral("/tn26-config")) ||
        !QDir().mkpath(hiddenPreferences + QStringLiteral("/tn26-config")) ||
        !WriteFile(folder.filePath(QStringLiteral("ports.txt")),
                   "COM1=" + QByteArray::fromStdString(unitOptions.linkPath) + "\n") ||
        !WriteFile(hiddenPreferences + QStringLiteral("/tn26-config/tn26-config.conf"),
                   "[overlay]\nshown=false\n")) {
        return false;
    }
    const std::string window = (programDir + QStringLiteral("/tn26-startup-window")).toStdString();
    const std::vector<std::string> windowArgs{folder.path().toStdString()};
    // The order matters: the comparison at the end takes entry 0 as shown, 1 as hidden and 2 as
    // the plain window.
    Starts programs[] = {
        {window,
         windowArgs,
         {"XDG_CONFIG_HOME=" + shownPreferences.toStdString()},
         "the tool's window, overlay area shown ",
         {},
         {}},
        {window,
         windowArgs,
         {"XDG_CONFIG_HOME=" + hiddenPreferences.toStdString()},
         "the tool's window, overlay area hidden",
         {},
         {}},
        {(programDir + QStringLiteral("/tn26-startup-minimal")).toStdString(),
         {},
         {},
         "a Qt window with one Chinese label    ",
         {},
         {}},
    };
    // In turn, so that drift in the machine's load hits all alike.
    for (int i = 0; i < kStarts; ++i) {
        for (Starts& starts : programs) {
            const auto start = TimeStart(starts.program, starts.args, starts.environment);
            // A single failed start gives up the whole comparison, so that medians are taken over
            // equally many samples.
            if (!start) {
                std::fprintf(stderr, "%s did not show its first frame\n", starts.program.c_str());
                return false;
            }
            starts.milliseconds.push_back(start->milliseconds);
            starts.peakMegabytes.push_back(start->peakMegabytes);
        }
    }
    std::printf("Start-up to the first frame, %d starts each in turn (%s)\n", kStarts,
                qEnvironmentVariableIsEmpty("DISPLAY") ? "offscreen platform" : "on the display");
    for (const Starts& starts : programs) {
        std::printf("  %s  median %6.1f ms, peak memory %5.1f MB\n", starts.name,
                    figures::Median(starts.milliseconds), figures::Median(starts.peakMegabytes));
    }
    const Starts& minimal = programs[2];
    for (const int shown : {1, 0}) {
        const Starts& own = programs[shown ? 0 : 1];
        // Medians of 250 ms and 200 ms give a ratio of 1.25, within the target; 66 MB against 61
        // MB is 5 MB more, also within it.
        const double ratio =
            figures::Median(own.milliseconds) / figures::Median(minimal.milliseconds);
        const double extraMb =
            figures::Median(own.peakMegabytes) - figures::Median(minimal.peakMegabytes);
        std::printf(
            "  area %s: ratio %.2f (target <= %.1f): %s; %.1f MB more (target <= %.0f MB): %s\n",
            shown ? "shown " : "hidden", ratio, kStartRatioTarget,
            figures::Verdict(ratio <= kStartRatioTarget), extraMb, kExtraMemoryTargetMb,
            figures::Verdict(extraMb <= kExtraMemoryTargetMb));
    }
    return true;
}

}  // namespace

bool PrintWindowFigures(const QString& programDir) {
    PrintFollowTime();
    return PrintStartUp(programDir);
}
