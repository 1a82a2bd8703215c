// Figures for the serial link against the in-process virtual unit over a pseudo-terminal:
//  1. the median ReadCount exchange through SerialLink + ReceiveReply against a raw termios
//     exchange on the same line, and their ratio (target: at most 1.5);
//  2. the CPU time of a silent 1000 ms ReceiveReply as a share of its wall time (target: at
//     most 2 %);
//  3. the engine's figures (engine_figures.h);
//  4. the overlay picture: one render (target: under 20 ms) and the virtual unit's screen
//     following a count at 1000 pulses a second (target: at most 5 % of a core);
//  5. the command line's figures (ctl_figures.h);
//  6. the window's figures: the overlay area following a list, start-up (window_figures.h).
#include <stdlib.h>
#include <sys/resource.h>

#include <QApplication>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "ctl_figures.h"
#include "engine_figures.h"
#include "figures.h"
#include "link/receive_reply.h"
#include "link/serial_link.h"
#include "overlay_figures.h"
#include "protocol/command.h"
#include "protocol/numbers.h"
#include "raw_exchange.h"
#include "sim/virtual_unit.h"
#include "window_figures.h"

namespace {

using figures::Median;
using figures::Microseconds;
using figures::Verdict;

using Clock = std::chrono::steady_clock;

constexpr int kRounds = 10;
constexpr int kExchangesPerRound = 30;
constexpr int kReplyTimeoutMs = 1000;
constexpr int kSilentWaitMs = 1000;
constexpr int kSilentWaits = 3;
constexpr double kRatioTarget = 1.5;
constexpr double kCpuShareTarget = 0.02;

double CpuSeconds(int who) {
    rusage usage{};
    ::getrusage(who, &usage);
    auto seconds = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
    };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

}  // namespace

int main(int argc, char** argv) {
    // Started by hand without a display (make bench gives it a virtual one), the window's
    // figures are taken on the offscreen platform.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);

    char dirTemplate[] = "/tmp/tn26-bench-XXXXXX";
    if (::mkdtemp(dirTemplate) == nullptr) {
        std::perror("mkdtemp");
        return 1;
    }
    const std::string linkPath = std::string(dirTemplate) + "/unit";
    sim::VirtualUnit::Options options;
    options.linkPath = linkPath;
    sim::VirtualUnit unit(options);
    std::string error;
    if (!unit.start(&error)) {
        std::fprintf(stderr, "virtual unit: %s\n", error.c_str());
        return 1;
    }

    seriallink::SerialLink port;
    const seriallink::LineSettings line{QString::fromStdString(linkPath), 9600};

    const protocol::Frame frame = protocol::FixedFrame(protocol::Command::ReadCount);
    std::vector<double> linkTimes;
    std::vector<double> rawTimes;
    int failures = 0;
    // Rounds alternate between the two ways so that drift in the machine's load hits both alike.
    for (int round = 0; round < kRounds; ++round) {
        if (port.OpenPort(line) != 0) {
            std::fprintf(stderr, "cannot open %s\n", linkPath.c_str());
            return 1;
        }
        for (int i = 0; i < kExchangesPerRound; ++i) {
            const Clock::time_point start = Clock::now();
            port.write(frame);
            const bool ok =
                seriallink::ReceiveReply(port, protocol::kCountReplyBytes, kReplyTimeoutMs)
                    .has_value();
            linkTimes.push_back(Microseconds(Clock::now() - start));
            failures += ok ? 0 : 1;
        }
        port.ClosePort();

        RawExchange raw(linkPath);
        if (!raw.isOpen()) {
            std::fprintf(stderr, "cannot open %s raw\n", linkPath.c_str());
            return 1;
        }
        for (int i = 0; i < kExchangesPerRound; ++i) {
            const Clock::time_point start = Clock::now();
            const bool ok = raw.exchange(frame, protocol::kCountReplyBytes, kReplyTimeoutMs);
            rawTimes.push_back(Microseconds(Clock::now() - start));
            failures += ok ? 0 : 1;
        }
    }

    const double linkMedian = Median(linkTimes);
    const double rawMedian = Median(rawTimes);
    const double ratio = linkMedian / rawMedian;
    std::printf("ReadCount exchange, %zu each, virtual unit over a pty\n", linkTimes.size());
    std::printf("  SerialLink + ReceiveReply  median %8.1f us\n", linkMedian);
    std::printf("  raw termios + poll         median %8.1f us\n", rawMedian);
    std::printf("  ratio %.2f (target <= %.1f): %s\n", ratio, kRatioTarget,
                Verdict(ratio <= kRatioTarget));
    if (failures > 0) {
        std::printf("  %d exchanges got no whole reply\n", failures);
    }

    if (port.OpenPort(line) != 0) {
        std::fprintf(stderr, "cannot open %s\n", linkPath.c_str());
        return 1;
    }
    double worstThreadShare = 0;
    double worstProcessShare = 0;
    for (int i = 0; i < kSilentWaits; ++i) {
        const double threadBefore = CpuSeconds(RUSAGE_THREAD);
        const double processBefore = CpuSeconds(RUSAGE_SELF);
        const Clock::time_point start = Clock::now();
        seriallink::ReceiveReply(port, protocol::kCountReplyBytes, kSilentWaitMs);
        const double wall = std::chrono::duration<double>(Clock::now() - start).count();
        worstThreadShare =
            std::max(worstThreadShare, (CpuSeconds(RUSAGE_THREAD) - threadBefore) / wall);
        worstProcessShare =
            std::max(worstProcessShare, (CpuSeconds(RUSAGE_SELF) - processBefore) / wall);
    }
    port.ClosePort();
    std::printf("Silent %d ms ReceiveReply, worst of %d\n", kSilentWaitMs, kSilentWaits);
    std::printf("  CPU/wall of the waiting thread  %.3f %% (target <= %.0f %%): %s\n",
                worstThreadShare * 100, kCpuShareTarget * 100,
                Verdict(worstThreadShare <= kCpuShareTarget));
    std::printf("  CPU/wall of the whole process   %.3f %% (the virtual unit's thread included)\n",
                worstProcessShare * 100);

    unit.stop();
    const bool measured = PrintEngineFigures(dirTemplate) && PrintCtlFigures(dirTemplate);
    std::filesystem::remove_all(dirTemplate);
    const QString programDir = QCoreApplication::applicationDirPath();
    const bool overlayMeasured = PrintOverlayFigures(programDir);
    const bool windowMeasured = PrintWindowFigures(programDir);
    return measured && overlayMeasured && windowMeasured ? 0 : 1;
}
