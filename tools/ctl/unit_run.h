#pragma once

#include <QString>
#include <functional>
#include <vector>

#include "device/outcome.h"
#include "device/unit.h"
#include "interrupt_watch.h"
#include "targets.h"

namespace ctl {

struct RunOptions {
    int baud = 9600;
    bool quiet = false;     // no progress on standard error
    bool verbose = false;   // the line's trace on standard error
    QString doing;          // "writing", for the progress line
    QString done;           // "written"
    bool progress = false;  // progress lines even when standard error is no terminal
};

// A whole reply wait lasts at most this many times its time-out (plus the reply's time on the
// line).
constexpr int kReplyOverallFactor = 4;

struct RunResult {
    std::vector<device::Outcome> outcomes;  // in the order of the targets
    int signalNumber = 0;                   // the signal that stopped the run; 0: none
};

// After an exchange of a unit has ended: starts the unit's next one and says true, or says false
// when the unit is done.
using NextExchange = std::function<bool(device::Unit&, const device::Outcome&)>;

// Starts the exchange on every target at once, each on its own unit, and waits until all have
// ended, each with its last outcome; SIGINT, SIGTERM and SIGHUP (seen by the caller's `watch`,
// which may outlive several runs) stop them at their next step. With `next`, a unit runs
// exchanges one after another, and its outcome keeps the settings and count that earlier ones
// brought back.
RunResult RunOnAll(const std::vector<Target>& targets, const RunOptions& options,
                   const std::function<bool(device::Unit&)>& start, const NextExchange& next,
                   InterruptWatch& watch);

}  // namespace ctl
