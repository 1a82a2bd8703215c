#include "serve_units.h"

#include <QDateTime>
#include <QEventLoop>
#include <QTimer>
#include <cstdio>
#include <cstring>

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

// One run of the job on every target, its reports printed; the exit status.
int ServeOnce(const Invocation& invocation, const UnitJob& job, const std::vector<Target>& targets,
              const QString& tableSource, InterruptWatch& interrupt) {
    // Rounds that repeat say nothing on the way: their lines are the progress.
    const RunOptions options{invocation.baud, invocation.quiet || job.repeatEvery.has_value(),
                             invocation.verbose, job.doing, job.done};
    const RunResult run = RunOnAll(targets, options, job.start, job.next, interrupt);
    // With the offset, so that a log from several sites reads in one time.
    const QDateTime local = QDateTime::currentDateTime();
    const QDateTime now = local.toOffsetFromUtc(local.offsetFromUtc());
    std::vector<UnitReport> reports;
    for (std::size_t i = 0; i < targets.size(); ++i) {
        const device::Outcome& outcome = run.outcomes[i];
        UnitReport report;
        report.port = targets[i].port;
        report.names = targets[i].names;
        report.device = targets[i].device;
        report.ok = outcome.ok() || (job.enough && job.enough(outcome));
        if (report.ok) {
            job.describe(outcome, report);
        } else {
            DescribeFailure(targets[i], outcome, tableSource, report);
        }
        if (run.signalNumber != 0) {
            report.fields.insert(QStringLiteral("delivered"), DeliveredName(outcome.delivered));
        }
        if (job.repeatEvery) {
            report.time = now;
        }
        reports.push_back(std::move(report));
    }
    if (!PrintReports(reports, invocation.json ? OutputForm::Json : job.humanForm)) {
        return kSomeUnitFailed;
    }
    return run.signalNumber != 0 ? 128 + run.signalNumber : ExitStatus(reports);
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
    // One watch for every round, so that a signal between two rounds is caught too.
    InterruptWatch interrupt;
    for (;;) {
        const int status = ServeOnce(invocation, job, *targets, tableSource, interrupt);
        // Output that cannot be written ends the watch: nobody would see the next rounds.
        if (!job.repeatEvery || interrupt.signalNumber() != 0 || OutputError() != 0) {
            return status;
        }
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
