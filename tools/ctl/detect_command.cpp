/*
 * Picks the ports to probe, hands them all to one device::RateSearch, waits in a local event loop
 * until the search reports its end, and turns each result into a UnitReport. Targets, search
 * ports, results and reports keep one order, so index i means the same port in each of them.
 * Errors met before the search go to standard error and end the command at once; after it has
 * started, what a port came to is told in that port's report.
 */
#include "detect_command.h"

#include <QEventLoop>
#include <cstdio>
#include <memory>
#include <optional>
#include <vector>

#include "command_table.h"
#include "device/rate_search.h"
#include "failure_words.h"
#include "interrupt_watch.h"
#include "link/port_scan.h"
#include "report.h"
#include "storage/shown_text.h"
#include "targets.h"
#include "unit_run.h"
#include "verbose_trace.h"

namespace ctl {

namespace {

// Without -p the table's own numbers are turned into names, so devices 3 and 7 become "COM3" and
// "COM7", and go through the same ResolveTargets as names the user typed. The code after it needs
// no second path.
TargetsLoad DetectTargets(const Invocation& invocation, const seriallink::PortTable& table) {
    if (!invocation.ports.isEmpty()) {
        return ResolveTargets(invocation.ports, table);
    }
    QStringList every;
    for (const seriallink::PortDevice& device : table.devices()) {
        every << QStringLiteral("COM%1").arg(device.number);
    }
    return ResolveTargets(every, table);
}

}  // namespace

int DetectCommand(const Invocation& invocation) {
    const TableLoad load = LoadPortTable(invocation.portsFile, invocation.ports);
    if (!load.error.isEmpty()) {
        std::fprintf(stderr, "tn26ctl: %s\n", qPrintable(storage::ShownText(load.error)));
        return kBadUsage;
    }
    const TargetsLoad found = DetectTargets(invocation, load.table);
    if (!found.error.isEmpty()) {
        std::fprintf(stderr, "tn26ctl: %s\n", qPrintable(storage::ShownText(found.error)));
        return kBadUsage;
    }
    const std::vector<Target>& targets = found.targets;
    if (targets.empty()) {
        std::fprintf(stderr, "tn26ctl: no serial ports found; name them with -p PORT\n");
        return kSomeUnitFailed;
    }
    std::vector<device::SearchPort> ports;
    for (const Target& target : targets) {
        ports.push_back({target.table, target.number, RateIsTheServers(target)});
    }
    device::UnitOptions unitOptions;
    unitOptions.replyOverallFactor = kReplyOverallFactor;
    unitOptions.discardOnOpen = true;
    device::RateSearch::TraceOf trace;
    // Without --verbose `trace` stays an empty function. The lambda holds `targets` by reference,
    // which outlives the search, and passes the rate on as a function, so that a label can carry
    // the rate of the moment it is made.
    if (invocation.verbose) {
        // The rate tried is part of what the trace must show.
        trace = [&targets](std::size_t i, std::function<int()> rate) {
            return VerboseTrace([port = targets[i].port, rate] {
                return QStringLiteral("%1 %2 baud").arg(port).arg(rate());
            });
        };
    }
    // `ports` is moved from here on; the report loop below goes by `targets`.
    device::RateSearch search(std::move(ports), unitOptions, trace);
    QEventLoop loop;
    QObject::connect(&search, &device::RateSearch::finished, &loop, &QEventLoop::quit);
    InterruptWatch interrupt;
    // Stopping does not quit the loop: only the search's finished signal does, so the results are
    // not read while the search is still winding up.
    QObject::connect(&interrupt, &InterruptWatch::interrupted, &loop, [&] {
        std::fprintf(stderr, "\ntn26ctl: interrupted: stopping and closing every port\n");
        search.stop();
    });
    search.start();
    // A search that is over by the time start() returns has already sent its finished signal, and
    // a quit sent before exec() is lost: the loop would then wait for ever.
    if (search.running()) {
        loop.exec();
    }

    std::vector<UnitReport> reports;
    bool anyFound = false;
    for (std::size_t i = 0; i < targets.size(); ++i) {
        // Within this loop `found` is the port's search result and hides the resolved targets of
        // the same name.
        const device::SearchResult& found = search.results()[i];
        UnitReport report;
        report.port = targets[i].port;
        report.names = targets[i].names;
        report.device = targets[i].device;
        report.ok = found.found;
        anyFound = anyFound || found.found;
        // The order of the cases matters: a unit with a known rate, a unit without one, a port
        // that worked but had no unit, and last a port that failed, the one case where portFailure
        // may be dereferenced.
        if (found.found && found.baud) {
            report.words = QStringLiteral("unit at %1 baud").arg(*found.baud);
            report.fields.insert(QStringLiteral("baud"), *found.baud);
        } else if (found.found) {
            report.words = QStringLiteral("unit at the server's rate");
        } else if (!found.portFailure) {
            report.words = QStringLiteral("no unit");
            report.error = QStringLiteral("no_unit");
            report.message = QStringLiteral("no unit");
        } else {
            DescribeFailure(targets[i], *found.portFailure, load.source, report);
        }
        reports.push_back(std::move(report));
    }
    PrintReports(reports, invocation.json ? OutputForm::Json : OutputForm::Lines);
    // With COM1, COM2 and COM3 in the table and a unit on COM2 alone, a plain detect returns 0,
    // while naming all three with -p returns 1.
    if (invocation.ports.isEmpty()) {
        return anyFound ? kAllSucceeded : kSomeUnitFailed;
    }
    return ExitStatus(reports);
}

}  // namespace ctl
