/*
 * Runs one command's job on the units behind the -p values. TargetsOrSay turns those values into
 * targets; FindRates then searches for the baud rates still wanted, writes them into the targets
 * and makes a ready report for each target where the search failed. ServeOnce runs the job on the
 * rest, merges both sets of reports back into target order and prints them. ServeUnits calls these
 * in that order, repeats ServeOnce for a job that watches, and shares one InterruptWatch among
 * them, so that a signal reaches whichever wait is under way.
 */
#include "serve_units.h"

#include <QDateTime>
#include <QEventLoop>
#include <QTimer>
#include <cstdio>
#include <cstring>
#include <map>

#include "command_table.h"
#include "device/rate_search.h"
#include "failure_words.h"
#include "open_files.h"
#include "storage/shown_text.h"
#include "unit_run.h"
#include "verbose_trace.h"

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

// The targets whose rate is to be found get it as detect finds it, all at once; the reports of
// those where no unit answered, by their index, which the job then leaves alone.
std::map<std::size_t, UnitReport> FindRates(const Invocation& invocation,
                                            std::vector<Target>& targets,
                                            const QString& tableSource, InterruptWatch& interrupt) {
    // Search results and trace calls count positions in `ports`, not in `targets`; `wanted` leads
    // back. With three targets of which the last alone is searched, wanted is {2} and results()[0]
    // belongs to targets[2].
    std::vector<std::size_t> wanted;
    std::vector<device::SearchPort> ports;
    for (std::size_t i = 0; i < targets.size(); ++i) {
        Target& target = targets[i];
        target.findRate =
            !RateIsTheServers(target) && (target.findRate || (invocation.findRate && !target.baud));
        if (target.findRate) {
            wanted.push_back(i);
            ports.push_back({target.table, target.number, false});
        }
    }
    std::map<std::size_t, UnitReport> unfound;
    if (wanted.empty()) {
        return unfound;
    }
    device::UnitOptions unitOptions;
    unitOptions.replyOverallFactor = kReplyOverallFactor;
    unitOptions.discardOnOpen = true;
    device::RateSearch::TraceOf trace;
    if (invocation.verbose) {
        // `wanted` and `targets` are held by reference, so both must outlive `search`. The rate is
        // kept as a function, not a number, so that the label can follow the search from rate to
        // rate.
        trace = [&](std::size_t i, std::function<int()> rate) {
            return VerboseTrace([port = targets[wanted[i]].port, rate] {
                return QStringLiteral("%1 %2 baud").arg(port).arg(rate());
            });
        };
    }
    device::RateSearch search(std::move(ports), unitOptions, trace);
    QEventLoop loop;
    QObject::connect(&search, &device::RateSearch::finished, &loop, &QEventLoop::quit);
    // A signal stops the search, not the loop: the loop is left through `finished` alone.
    QObject::connect(&interrupt, &InterruptWatch::interrupted, &loop, [&] { search.stop(); });
    search.start();
    // A search that is already over when start() returns has sent `finished` before the loop ran.
    // Such a quit() is lost, and exec() would then wait forever.
    if (search.running()) {
        loop.exec();
    }
    for (std::size_t k = 0; k < wanted.size(); ++k) {
        Target& target = targets[wanted[k]];
        const device::SearchResult& found = search.results()[k];
        if (found.found && found.baud) {
            target.baud = found.baud;
            if (!invocation.quiet) {
                std::fprintf(stderr, "tn26ctl: %s: unit found at %d baud\n",
                             qPrintable(storage::ShownText(target.port)), *found.baud);
            }
            continue;
        }
        UnitReport report;
        report.port = target.port;
        report.device = target.device;
        if (found.portFailure) {
            DescribeFailure(target, *found.portFailure, tableSource, report);
        } else {
            report.error = QStringLiteral("no_unit");
            report.message = QStringLiteral("no unit answered at any of the %1 rates (%2)")
                                 .arg(BaudRates().size())
                                 .arg(BaudRatesText());
        }
        // Keyed by the place in `targets`, so that ServeOnce can put the report back in the order
        // given. After a signal the map may hold searches that were cut short; ServeUnits looks at
        // the signal first and then leaves the map unused.
        unfound.emplace(wanted[k], std::move(report));
    }
    return unfound;
}

// One run of the job on every target but those `unfound` reports, its reports printed; the exit
// status.
int ServeOnce(const Invocation& invocation, const UnitJob& job, const std::vector<Target>& targets,
              const std::map<std::size_t, UnitReport>& unfound, const QString& tableSource,
              InterruptWatch& interrupt) {
    // Rounds that repeat say nothing on the way: their lines are the progress.
    const RunOptions options{invocation.baud,    invocation.quiet || job.repeatEvery.has_value(),
                             invocation.verbose, job.doing,
                             job.done,           invocation.progress};
    // The run sees a shorter list than `targets`, so its outcomes are numbered by `served`.
    std::vector<Target> served;
    for (std::size_t i = 0; i < targets.size(); ++i) {
        if (!unfound.contains(i)) {
            served.push_back(targets[i]);
        }
    }
    const RunResult run = RunOnAll(served, options, job.start, job.next, interrupt);
    // With the offset, so that a log from several sites reads in one time.
    const QDateTime local = QDateTime::currentDateTime();
    const QDateTime now = local.toOffsetFromUtc(local.offsetFromUtc());
    std::vector<UnitReport> reports;
    // Moves on only for targets that were run. With targets 0, 1 and 2 and no unit found at 1,
    // outcomes[0] goes to target 0 and outcomes[1] to target 2.
    std::size_t next = 0;
    for (std::size_t i = 0; i < targets.size(); ++i) {
        if (const auto report = unfound.find(i); report != unfound.end()) {
            reports.push_back(report->second);
            continue;
        }
        const device::Outcome& outcome = run.outcomes[next++];
        UnitReport report;
        report.port = targets[i].port;
        report.names = targets[i].names;
        report.device = targets[i].device;
        // Set before `describe` is called, because that may still turn it to false, as verify does
        // for a unit that differs.
        report.ok = outcome.ok() || (job.enough && job.enough(outcome));
        if (report.ok) {
            job.describe(outcome, report);
        } else {
            DescribeFailure(targets[i], outcome, tableSource, report);
            // Silence is most often a unit left at another rate.
            if (outcome.failure == device::Failure::NoReply && !RateIsTheServers(targets[i])) {
                // Appended to what DescribeFailure left, so it has to come after that call. The
                // rate named is the target's own or the one found for it, else the one from
                // --baud.
                report.message += QStringLiteral(
                                      " at %1 baud: check the port and the unit's power, or "
                                      "find its rate with 'tn26ctl detect' (--baud auto uses it)")
                                      .arg(targets[i].baud.value_or(invocation.baud));
            }
        }
        if (run.signalNumber != 0) {
            report.fields.insert(QStringLiteral("delivered"), DeliveredName(outcome.delivered));
        }
        if (targets[i].findRate) {
            // The rate is there to read: a target whose search brought none is in `unfound` and
            // has left the loop above.
            report.fields.insert(QStringLiteral("baud"), *targets[i].baud);
        }
        if (job.repeatEvery) {
            report.time = now;
        }
        reports.push_back(std::move(report));
    }
    // A failed print outranks the rest: it gives kSomeUnitFailed even when a signal ended the run.
    if (!PrintReports(reports, invocation.json ? OutputForm::Json : job.humanForm)) {
        return kSomeUnitFailed;
    }
    // SIGINT, number 2, gives 130, as shells report it.
    return run.signalNumber != 0 ? 128 + run.signalNumber : ExitStatus(reports);
}

}  // namespace

// Each check needs the one before: names are resolved against the loaded table, and the open-file
// limit is compared with the number of units left once double names are merged. The first refusal
// prints its line and ends the call; `tableSource` is then left as it was.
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
    // A member of a local is not moved by a plain return, so without std::move the whole vector
    // would be copied.
    return std::move(load.targets);
}

int ServeUnits(const Invocation& invocation, const UnitJob& job) {
    QString tableSource;
    const std::optional<std::vector<Target>> targets = TargetsOrSay(invocation, &tableSource);
    if (!targets) {
        return kBadUsage;
    }
    // The count is of distinct units, so one port given under two names still passes. With --json
    // several units are accepted.
    if (!job.severalUnits.isEmpty() && targets->size() > 1 && !invocation.json) {
        std::fprintf(stderr, "tn26ctl: %s of %zu units: %s\n", qPrintable(invocation.command),
                     targets->size(), qPrintable(job.severalUnits));
        return kBadUsage;
    }
    SayWhereBaudDoesNotApply(invocation.baudGiven, *targets);
    // One watch for every round, so that a signal between two rounds is caught too.
    InterruptWatch interrupt;
    // A copy, since FindRates writes rates and flags into it.
    std::vector<Target> found = *targets;
    const std::map<std::size_t, UnitReport> unfound =
        FindRates(invocation, found, tableSource, interrupt);
    // No job has run yet at this point, so there are no unit reports to print, just the line about
    // the signal.
    if (interrupt.signalNumber() != 0) {
        std::fprintf(stderr, "\ntn26ctl: interrupted by %s\n", interrupt.signalName());
        return 128 + interrupt.signalNumber();
    }
    // The search is not repeated: later rounds use the rates found once, and a unit not found then
    // gets the same report again in each round.
    for (;;) {
        const int status = ServeOnce(invocation, job, found, unfound, tableSource, interrupt);
        // Output that cannot be written ends the watch: nobody would see the next rounds.
        if (!job.repeatEvery || interrupt.signalNumber() != 0 || OutputError() != 0) {
            return status;
        }
        // The pause starts after the round has been printed, so it adds to the round's own time:
        // with 1000 ms and a round of 300 ms, rounds start about 1.3 s apart. A signal ends the
        // pause early.
        QEventLoop pause;
        QTimer::singleShot(*job.repeatEvery, &pause, &QEventLoop::quit);
        QObject::connect(&interrupt, &InterruptWatch::interrupted, &pause, &QEventLoop::quit);
        pause.exec();
        if (interrupt.signalNumber() != 0) {
            std::fprintf(stderr, "\ntn26ctl: interrupted by %s\n", interrupt.signalName());
            return 128 + interrupt.signalNumber();
        }
    }
}

}  // namespace ctl
