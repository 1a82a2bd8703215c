#include "serve_units.h"

#include <cstdio>

#include "command_table.h"
#include "link/comm_errors.h"
#include "open_files.h"
#include "storage/shown_text.h"
#include "unit_run.h"

namespace ctl {

namespace {

// What a unit stopped by a signal had received.
QString StoppedWords(const device::Outcome& outcome) {
    switch (outcome.delivered) {
        case device::Delivered::Nothing:
            return QStringLiteral("stopped: nothing reached the unit");
        case device::Delivered::TextOnly:
            return QStringLiteral("stopped: the text reached the unit, the settings did not");
        case device::Delivered::Everything:
            return QStringLiteral("stopped: everything reached the unit, unconfirmed");
    }
    return {};
}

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

QString FailureWords(const Target& target, const device::Outcome& outcome,
                     const QString& tableSource) {
    if (outcome.failure == device::Failure::Stopped) {
        return StoppedWords(outcome);
    }
    if (outcome.failure == device::Failure::PortNotOpened) {
        if (outcome.portError == seriallink::kNoSuchPort) {
            return target.device.isEmpty()
                       ? QStringLiteral(
                             "no such port: %1 is not in the COM table (from %2); "
                             "'tn26ctl ports' lists it")
                             .arg(target.port, tableSource)
                       : QStringLiteral("no such port: %1 does not exist").arg(target.device);
        }
        if (outcome.portError == seriallink::kCommStateFailed) {
            return QStringLiteral("%1 is not a serial port: it takes no line settings")
                .arg(target.device);
        }
    }
    return QString::fromStdString(device::FailureText(outcome));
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
            report.error = FailureWords((*targets)[i], outcome, tableSource);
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
