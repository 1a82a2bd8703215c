/*
 * Prints two measurements to standard output: how long one overlay picture takes to render in this
 * process, and how much CPU a child simulator uses over a stretch of wall time. The render part
 * returns no result, so the child's part alone decides between true and false. A missed target is
 * only printed as part of the figure and does not make the result false. The CPU share is the
 * difference of two readings from /proc, taken after a warm-up.
 */
#include "overlay_figures.h"

#include <signal.h>
#include <unistd.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "figures.h"
#include "preview/overlay_renderer.h"
#include "protocol/settings_model.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kPictures = 200;
constexpr double kPictureTargetMs = 20;
constexpr int kCountRate = 1000;
constexpr int kWarmUpMs = 1500;
constexpr int kMeasureMs = 5000;
constexpr double kScreenShareTarget = 0.05;

// User and system CPU seconds of a process so far, from /proc.
double ProcessCpuSeconds(qint64 pid) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly)) {
        // No real CPU time is negative, so the caller tests for a value below 0 to see that a
        // reading failed.
        return -1;
    }
    // The last closing parenthesis ends the name even when the name holds one itself; the + 2
    // below also skips the space behind it.
    const QByteArray line = stat.readAll();
    // Fields after the command name, which is in parentheses and may hold spaces.
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    // Counted from the state field as 0, entries 11 and 12 are the user and system time in clock
    // ticks. At 100 ticks a second, 30 + 20 ticks give 0.5 s.
    const double ticks = fields.value(11).toDouble() + fields.value(12).toDouble();
    return ticks / static_cast<double>(sysconf(_SC_CLK_TCK));
}

void PrintRenderTime() {
    protocol::SettingsModel model = protocol::DefaultSettingsModel();
    model.text = u"管道检测\r\n第二行 Line 2";
    model.textRow = 2;
    model.textColumn = 2;
    const protocol::ClockReading clock{2026, 12, 16, 9, 5, 7, 3};
    const preview::OverlayRenderer renderer;
    std::vector<double> times;
    for (int i = 0; i < kPictures; ++i) {
        const Clock::time_point start = Clock::now();
        // The factor gives each render another value (0, 37, 74 and so on), so no two pictures of
        // the run show the same one.
        const QImage picture = renderer.render(model, i * 37, clock);
        // The clock is read before the vector grows, so a reallocation is not counted.
        times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    const double median = figures::Median(times);
    std::printf("Overlay picture, %d renders of 720 x 576 with text, date and value\n", kPictures);
    std::printf("  first %.2f ms (glyphs not yet cached), median %.2f ms (target < %.0f ms): %s\n",
                times.front(), median, kPictureTargetMs,
                median < kPictureTargetMs ? "within target" : "OVER TARGET");
}

bool PrintScreenShare(const QString& programDir) {
    // Declared before the process and so destroyed after it, as the simulator's link lies in this
    // folder.
    QTemporaryDir folder;
    QProcess sim;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    const bool display = environment.contains(QStringLiteral("DISPLAY"));
    if (!display) {
        // Changes only the child's copy of the environment, so that it can start without a
        // display.
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    }
    sim.setProcessEnvironment(environment);
    sim.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    sim.start(
        programDir + QStringLiteral("/tn26-sim"),
        {QStringLiteral("--link"), folder.filePath(QStringLiteral("unit")),
         QStringLiteral("--count-rate"), QString::number(kCountRate), QStringLiteral("--screen")});
    if (!folder.isValid() || !sim.waitForStarted()) {
        std::fprintf(stderr, "cannot start %s/tn26-sim: %s\n", qPrintable(programDir),
                     qPrintable(sim.errorString()));
        return false;
    }
    // Keeps the simulator's start-up work out of the first reading.
    QThread::msleep(kWarmUpMs);
    const double before = ProcessCpuSeconds(sim.processId());
    const Clock::time_point start = Clock::now();
    QThread::msleep(kMeasureMs);
    const double after = ProcessCpuSeconds(sim.processId());
    // The wall time is measured, as a sleep may last longer than asked.
    const double wall = std::chrono::duration<double>(Clock::now() - start).count();
    ::kill(static_cast<pid_t>(sim.processId()), SIGTERM);
    sim.waitForFinished();
    if (before < 0 || after < 0) {
        std::fprintf(stderr, "tn26-sim ended before its CPU time could be read\n");
        return false;
    }
    // CPU time of all threads counts: 0.2 s used in 5 s of wall time is a share of 0.04, printed
    // as 4.00 %.
    const double share = (after - before) / wall;
    std::printf("tn26-sim --screen, count moving at %d pulses/s, %.0f s (%s)\n", kCountRate, wall,
                display ? "on the display" : "offscreen platform: no display");
    std::printf("  CPU/wall of the whole process %.2f %% (target <= %.0f %%): %s\n", share * 100,
                kScreenShareTarget * 100,
                share <= kScreenShareTarget ? "within target" : "OVER TARGET");
    return true;
}

}  // namespace

bool PrintOverlayFigures(const QString& programDir) {
    PrintRenderTime();
    return PrintScreenShare(programDir);
}
