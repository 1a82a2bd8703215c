#pragma once

#include <QString>
#include <functional>

#include "arguments.h"
#include "device/outcome.h"
#include "device/unit.h"
#include "report.h"

namespace ctl {

// What a command does to each unit and how a successful outcome reads.
struct UnitJob {
    QString doing;  // for the progress line: "writing"
    std::function<bool(device::Unit&)> start;
    // Fills in a report from a successful outcome; may still find it failed (verify).
    std::function<void(const device::Outcome&, UnitReport&)> describe;
    OutputForm humanForm = OutputForm::Lines;
    // How a unit stopped by Ctrl-C is reported; empty: the engine's words.
    QString stopped{};
};

// Finds the units the -p options name, runs the job on all of them at once and prints a report
// per unit; the exit status. A bad table file or no port at all is bad usage: nothing is sent.
int ServeUnits(const Invocation& invocation, const UnitJob& job);

}  // namespace ctl
