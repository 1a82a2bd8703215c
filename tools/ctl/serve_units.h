#pragma once

#include <QString>
#include <chrono>
#include <functional>
#include <optional>
#include <vector>

#include "arguments.h"
#include "device/outcome.h"
#include "device/unit.h"
#include "report.h"
#include "targets.h"
#include "unit_run.h"

namespace ctl {

// What a command does to each unit and how a successful outcome reads.
struct UnitJob {
    QString doing;  // for the progress line: "writing"
    QString done;   // "written"
    std::function<bool(device::Unit&)> start;
    // Fills in a report from a successful outcome; may still find it failed (verify).
    std::function<void(const device::Outcome&, UnitReport&)> describe;
    OutputForm humanForm = OutputForm::Lines;
    // Why the human form cannot hold several units, when it cannot; they are then refused.
    QString severalUnits{};
    // The exchange after one that ended well, for a job of several (count: the settings, then
    // the count).
    NextExchange next{};
    // A failed outcome that still brought enough to describe (count: the count came, the settings
    // did not); `describe` then gets it too.
    std::function<bool(const device::Outcome&)> enough{};
    // Runs the job again this long after each run ended, until a signal; each report then
    // carries its time.
    std::optional<std::chrono::milliseconds> repeatEvery{};
};

// Finds the units the -p options name, runs the job on all of them at once and prints a report
// per unit (each run, for a job that repeats); the exit status. A bad table file, a bad port name,
// no port at all or more units than the open-file limit allows is bad usage: nothing is sent. A run
// stopped by a signal ends with 128 + its number, each unit reporting what reached it.
int ServeUnits(const Invocation& invocation, const UnitJob& job);

// The units the -p options name, or nothing after saying on standard error why not.
// `tableSource` receives where the COM numbers came from, in words.
std::optional<std::vector<Target>> TargetsOrSay(const Invocation& invocation,
                                                QString* tableSource = nullptr);

}  // namespace ctl
