#include "unit_run.h"

#include <unistd.h>

#include <QEventLoop>
#include <cstdio>
#include <cstring>
#include <memory>

#include "interrupt_watch.h"
#include "link/port_scan.h"
#include "verbose_trace.h"

namespace ctl {

namespace {

// One line on standard error that follows the run; rewritten in place on a terminal.
class Progress {
  public:
    Progress(const RunOptions& options, std::size_t total)
        : options_(options), total_(total), terminal_(::isatty(STDERR_FILENO) == 1) {}

    void show(std::size_t done, std::size_t failed) {
        // Lines meant to be rewritten in place are noise in a log or a pipe.
        if (options_.quiet || (!terminal_ && !options_.progress)) {
            return;
        }
        std::fprintf(stderr, "%stn26ctl: %s %zu unit%s: %zu %s, %zu failed%s",
                     terminal_ ? "\r\033[K" : "", qPrintable(options_.doing), total_,
                     total_ == 1 ? "" : "s", done - failed, qPrintable(options_.done), failed,
                     terminal_ && done < total_ ? "" : "\n");
        std::fflush(stderr);
    }

  private:
    const RunOptions& options_;
    std::size_t total_;
    bool terminal_;
};

}  // namespace

RunResult RunOnAll(const std::vector<Target>& targets, const RunOptions& options,
                   const std::function<bool(device::Unit&)>& start, const NextExchange& next,
                   InterruptWatch& interrupt) {
    // A unit whose exchange never ran counts as stopped, never as a success.
    device::Outcome notRun;
    notRun.failure = device::Failure::Stopped;
    std::vector<device::Outcome> outcomes(targets.size(), notRun);
    std::vector<std::unique_ptr<device::Unit>> units;
    // Every unit's thread is started before any is asked for its port, so that the threads come
    // up together rather than one after another.
    device::UnitOptions unitOptions;
    unitOptions.replyOverallFactor = kReplyOverallFactor;
    unitOptions.discardOnOpen = true;
    for (const Target& target : targets) {
        if (options.verbose) {
            unitOptions.trace = VerboseTrace([port = target.port] { return port; });
        }
        units.push_back(std::make_unique<device::Unit>(target.table, unitOptions));
    }
    for (std::size_t i = 0; i < units.size(); ++i) {
        units[i]->setLine(seriallink::LineOf(targets[i].table, targets[i].number,
                                             targets[i].baud.value_or(options.baud)));
    }

    QEventLoop loop;
    QObject::connect(&interrupt, &InterruptWatch::interrupted, &loop, [&] {
        std::fprintf(stderr,
                     "\ntn26ctl: interrupted by %s: stopping every unit and closing its port\n",
                     interrupt.signalName());
        for (auto& unit : units) {
            unit->stop();
        }
    });
    Progress progress(options, targets.size());
    std::size_t running = 0;
    std::size_t done = 0;
    std::size_t failed = 0;
    for (std::size_t i = 0; i < units.size(); ++i) {
        QObject::connect(units[i].get(), &device::Unit::finished, &loop,
                         [&, i](const device::Outcome& outcome) {
                             const device::Outcome earlier = outcomes[i];
                             outcomes[i] = outcome;
                             if (!outcome.settings) {
                                 outcomes[i].settings = earlier.settings;
                             }
                             if (!outcome.countText) {
                                 outcomes[i].countText = earlier.countText;
                             }
                             if (outcome.ok() && next && next(*units[i], outcome)) {
                                 return;
                             }
                             ++done;
                             failed += outcome.ok() ? 0 : 1;
                             progress.show(done, failed);
                             if (--running == 0) {
                                 loop.quit();
                             }
                         });
    }
    progress.show(0, 0);
    for (auto& unit : units) {
        running += start(*unit) ? 1 : 0;
    }
    if (running > 0) {
        loop.exec();
    }
    // All end together; each destructor then only waits for its own thread.
    for (auto& unit : units) {
        unit->retire();
    }
    return {outcomes, interrupt.signalNumber()};
}

}  // namespace ctl
