#include "detect_command.h"

#include <QEventLoop>
#include <cstdio>
#include <memory>
#include <optional>
#include <vector>

#include "command_table.h"
#include "device/unit.h"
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

// 9600 first, as most units are left there; then the others, fastest first.
QList<int> RatesToTry() {
    QList<int> rates{9600};
    for (auto rate = BaudRates().rbegin(); rate != BaudRates().rend(); ++rate) {
        if (*rate != 9600) {
            rates << *rate;
        }
    }
    return rates;
}

// One port's search: the rate being tried, and how it ended.
struct Search {
    std::unique_ptr<device::Unit> unit;
    qsizetype rateIndex = 0;
    std::optional<int> baud;  // the rate a unit answered at
    bool found = false;
    std::optional<device::Outcome> portFailure;  // the port could not be used at all
};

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
    const QList<int> rates = RatesToTry();
    std::vector<Search> searches(targets.size());
    device::UnitOptions unitOptions;
    unitOptions.replyOverallFactor = kReplyOverallFactor;
    unitOptions.discardOnOpen = true;
    // Every unit's thread is started before any is asked for its port, so that they come up
    // together. Each unit has a table of its own with its target in it.
    for (std::size_t i = 0; i < searches.size(); ++i) {
        if (invocation.verbose) {
            // The rate tried is part of what the trace must show.
            unitOptions.trace = VerboseTrace([&searches, &rates, &targets, i] {
                return QStringLiteral("%1 %2 baud")
                    .arg(targets[i].port)
                    .arg(rates[searches[i].rateIndex]);
            });
        }
        searches[i].unit = std::make_unique<device::Unit>(targets[i].table, unitOptions);
    }

    QEventLoop loop;
    std::size_t running = 0;
    // Starts the read-back at the search's current rate; false when it could not start.
    auto tryRate = [&](std::size_t i) {
        Search& search = searches[i];
        search.unit->setLine(
            seriallink::LineOf(targets[i].table, targets[i].number, rates[search.rateIndex]));
        return search.unit->ReadBack();
    };
    auto finish = [&] {
        if (--running == 0) {
            loop.quit();
        }
    };
    for (std::size_t i = 0; i < searches.size(); ++i) {
        Search& search = searches[i];
        QObject::connect(search.unit.get(), &device::Unit::finished, &loop,
                         [&, i](const device::Outcome& outcome) {
                             Search& s = searches[i];
                             if (outcome.ok()) {
                                 s.found = true;
                                 if (!RateIsTheServers(targets[i])) {
                                     s.baud = rates[s.rateIndex];
                                 }
                                 finish();
                                 return;
                             }
                             // A port that cannot be opened has no rate to try; a raw tcp:// port
                             // has only the server's.
                             const bool portFailed =
                                 outcome.failure == device::Failure::PortNotOpened ||
                                 outcome.failure == device::Failure::Stopped ||
                                 outcome.failure == device::Failure::ConnectionClosed;
                             if (portFailed) {
                                 s.portFailure = outcome;
                             }
                             if (portFailed || RateIsTheServers(targets[i]) ||
                                 ++s.rateIndex >= rates.size() || !tryRate(i)) {
                                 finish();
                             }
                         });
    }
    InterruptWatch interrupt;
    QObject::connect(&interrupt, &InterruptWatch::interrupted, &loop, [&] {
        std::fprintf(stderr, "\ntn26ctl: interrupted: stopping and closing every port\n");
        for (Search& search : searches) {
            search.unit->stop();
        }
    });
    for (std::size_t i = 0; i < searches.size(); ++i) {
        running += 1;
        if (!tryRate(i)) {
            finish();
        }
    }
    if (running > 0) {
        loop.exec();
    }
    for (Search& search : searches) {
        search.unit->retire();
    }

    std::vector<UnitReport> reports;
    bool anyFound = false;
    for (std::size_t i = 0; i < targets.size(); ++i) {
        const Search& search = searches[i];
        UnitReport report;
        report.port = targets[i].port;
        report.names = targets[i].names;
        report.device = targets[i].device;
        report.ok = search.found;
        anyFound = anyFound || search.found;
        if (search.found && search.baud) {
            report.words = QStringLiteral("unit at %1 baud").arg(*search.baud);
            report.fields.insert(QStringLiteral("baud"), *search.baud);
        } else if (search.found) {
            report.words = QStringLiteral("unit at the server's rate");
        } else if (!search.portFailure) {
            report.words = QStringLiteral("no unit");
            report.error = QStringLiteral("no_unit");
            report.message = QStringLiteral("no unit");
        } else {
            DescribeFailure(targets[i], *search.portFailure, load.source, report);
        }
        reports.push_back(std::move(report));
    }
    PrintReports(reports, invocation.json ? OutputForm::Json : OutputForm::Lines);
    if (invocation.ports.isEmpty()) {
        return anyFound ? kAllSucceeded : kSomeUnitFailed;
    }
    return ExitStatus(reports);
}

}  // namespace ctl
