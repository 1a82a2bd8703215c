#include "serve_units.h"

#include <cstdio>

#include "command_table.h"
#include "targets.h"
#include "unit_run.h"

namespace ctl {

int ServeUnits(const Invocation& invocation, const UnitJob& job) {
    const TableLoad load = LoadPortTable(invocation.portsFile, invocation.ports);
    if (!load.error.isEmpty()) {
        std::fprintf(stderr, "tn26ctl: %s\n", qPrintable(load.error));
        return kBadUsage;
    }
    const std::vector<Target> targets = ResolveTargets(invocation.ports, load.table);
    if (targets.empty()) {
        std::fprintf(stderr, "tn26ctl: no port given; name the units with -p PORT\n");
        return kBadUsage;
    }
    SayWhereBaudDoesNotApply(invocation.baudGiven, targets);
    const RunOptions options{invocation.baud, invocation.quiet, job.doing};
    const std::vector<device::Outcome> outcomes = RunOnAll(targets, options, job.start);

    std::vector<UnitReport> reports;
    for (std::size_t i = 0; i < targets.size(); ++i) {
        UnitReport report;
        report.port = targets[i].port;
        report.device = targets[i].device;
        report.ok = outcomes[i].ok();
        if (report.ok) {
            job.describe(outcomes[i], report);
        } else if (outcomes[i].failure == device::Failure::Stopped && !job.stopped.isEmpty()) {
            report.error = job.stopped;
        } else {
            report.error = QString::fromStdString(device::FailureText(outcomes[i]));
        }
        reports.push_back(std::move(report));
    }
    PrintReports(reports, invocation.json ? OutputForm::Json : job.humanForm);
    return ExitStatus(reports);
}

}  // namespace ctl
