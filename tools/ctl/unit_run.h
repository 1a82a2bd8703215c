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
};

// Starts the exchange on every target at once, each on its own unit, and waits until all have
// ended; Ctrl-C stops them at their next step. The outcomes come in the order of the targets.
std::vector<device::Outcome> RunOnAll(const std::vector<Target>& targets, const RunOptions& options,
                                      const std::function<bool(device::Unit&)>& start);

}  // namespace ctl
