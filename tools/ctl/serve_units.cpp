#include "serve_units.h"

#include <cstdio>

#include "command_table.h"
#include "failure_words.h"
#include "open_files.h"
#include "storage/shown_text.h"
#include "unit_run.h"

namespace ctl {

namespace {

QString DeliveredName(device::Delivered delivered) {
    switch (delivered) {
        case device::Delivered::Nothing:
            return QStringLiteral("nothing");
        case device::Delivered::TextOnly:
            return QStringLiteral("text");
        case device::Delivered::Everything:
            return QStringLiteral("everything");
    }
    return {};
}

}  // namespace

std::optional<std::vector<Target>> TargetsOrSay(const Invocation& invocation,
                                                QString* tableSource) {
    const TableLoad table = LoadPortTable(invocation.portsFile, invocation.ports);
    if (!table.error.isEmpty()) {
        std::fprintf(stderr, "tn26ctl: %s\n", qPrintable(storage::ShownText(table.error)));
        return std::nullopt;
    }
    TargetsLoad load = ResolveTargets(invocation.ports, table.table);
    if (!load.error.isEmpty()) {
        std::fprintf(stderr, "tn26ctl: %s\n", qPrintable(storage::ShownText(load.error)));
        return std::nullopt;
    }
    if (load.targets.empty()) {
        std::fprintf(stderr, "tn26ctl: no port given; name the units with -p PORT\n");
        return std::nullopt;
    }
    if (const QString tooMany = OpenFilesRefusal(load.targets.size()); !tooMany.isEmpty()) {
        std::fprintf(stderr, "tn26ctl: %s\n", qPrintable(storage::ShownText(tooMany)));
        return std::nullopt;
    }
    if (tableSource != nullptr) {
        *tableSource = table.source;
    }
    return std::move(load.targets);
}

int ServeUnits(const Invocation& invocation, const UnitJob& job) {
    QString tableSource;
    const std::optional<std::vector<Target>> targets = TargetsOrSay(invocation, &tableSource);
    if (!targets) {
        return kBadUsage;
    }
    if (!job.severalUnits.isEmpty() && targets->size() > 1 && !invocation.json) {
        std::fprintf(stderr, "tn26ctl: %s of %zu units: %s\n", qPrintable(invocation.command),
                     targets->size(), qPrintable(job.severalUnits));
        return kBadUsage;
    }
    SayWhereBaudDoesNotApply(invocation.baudGiven, *targets);
    const RunOptions options{invocation.baud, invocation.quiet, job.doing, job.done};
    const RunResult run = RunOnAll(*targets, options, job.start);

    std::vector<UnitReport> reports;
    for (std::size_t i = 0; i < targets->size(); ++i) {
        const device::Outcome& outcome = run.outcomes[i];
        UnitReport report;
        report.port = (*targets)[i].port;
        report.device = (*targets)[i].device;
        report.ok = outcome.ok();
        if (report.ok) {
            job.describe(outcome, report);
        } else {
            DescribeFailure((*targets)[i], outcome, tableSource, report);
        }
        if (run.signalNumber != 0) {
            report.fields.insert(QStringLiteral("delivered"), DeliveredName(outcome.delivered));
        }
        reports.push_back(std::move(report));
    }
    PrintReports(reports, invocation.json ? OutputForm::Json : job.humanForm);
    return run.signalNumber != 0 ? 128 + run.signalNumber : ExitStatus(reports);
}

}  // namespace ctl
