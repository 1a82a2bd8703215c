#pragma once

#include <QString>
#include <functional>
#include <vector>

#include "device/outcome.h"
#include "device/unit.h"
#include "targets.h"

namespace ctl {

struct RunOptions {
    int baud = 9600;
    bool quiet = false;  // no progress on standard error
    QString doing;       // "writing", for the progress line
    QString done;        // "written"
};

// A whole reply wait lasts at most this many times its time-out (plus the reply's time on the
// line).
constexpr int kReplyOverallFactor = 4;

struct RunResult {
    std::vector<device::Outcome> outcomes;  // in the order of the targets
    int signalNumber = 0;                   // the signal that stopped the run; 0: none
};

// Starts the exchange on every target at once, each on its own unit, and waits until all have
// ended; SIGINT, SIGTERM and SIGHUP stop them at their next step.
RunResult RunOnAll(const std::vector<Target>& targets, const RunOptions& options,
                   const std::function<bool(device::Unit&)>& start);

}  // namespace ctl
