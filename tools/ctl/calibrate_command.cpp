/*
 * Measures a wheel's circumference from two count readings of one unit, taken before and after the
 * wheel rolls a known distance. CalibrateCommand checks the options first, then reads settings and
 * count, waits in WaitForTheRoll, reads the count again and hands both to
 * protocol::CalibrateWheel. One UnitReport gathers fields along the way, so a report that ends
 * early still carries what was known by then. One InterruptWatch spans the readings, the wait and
 * the write, and is asked after each of them. Only the last step, taken with --apply, changes the
 * unit.
 */
#include "calibrate_command.h"

#include <unistd.h>

#include <QEventLoop>
#include <QSocketNotifier>
#include <QTimer>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>

#include "command_input.h"
#include "command_table.h"
#include "failure_words.h"
#include "interrupt_watch.h"
#include "protocol/settings_fields.h"
#include "protocol/wheel_calibration.h"
#include "report.h"
#include "serve_units.h"
#include "storage/profile.h"
#include "storage/shown_text.h"
#include "unit_run.h"

namespace ctl {

namespace {

using protocol::CalibrationFailure;
using protocol::WheelCalibration;

// "10 m", "2.5 m": a distance as the words give it, whatever unit it was typed in.
QString Metres(double mm) {
    // The 'g' format drops trailing zeros and keeps up to ten significant digits, so 1234.5 mm
    // reads "1.2345 m" and 10000 mm has no ".000" behind it.
    return QString::number(mm / 1000, 'g', 10) + QStringLiteral(" m");
}

QString Millimetres(double mm, int decimals) {
    return QString::number(mm, 'f', decimals) + QStringLiteral(" mm");
}

// A number of the circumference field in its unit: "1003 mm", "100 cm" in the 10 km range.
QString FieldLength(double value, const WheelCalibration& r) {
    // The value is labelled, not converted: callers pass the number as the field holds it, and
    // mmPerUnit is 1 or, in the 10 km range, 10.
    return QString::number(value, 'f', 0) +
           (r.mmPerUnit == 1 ? QStringLiteral(" mm") : QStringLiteral(" cm"));
}

// Why a calibration gives no result: the code goes into report.error for scripts, the message into
// report.message for people.
struct Refusal {
    QString code;
    QString message;
};

// Asked only when the result is not ok(). The switch has no default, so a compiler can point out a
// failure that is added to the enum but has no words here.
Refusal CalibrationRefusal(const WheelCalibration& r, double distanceMm) {
    switch (r.failure) {
        case CalibrationFailure::None:
            break;
        case CalibrationFailure::NoPulsesPerRevolution:
            return {QStringLiteral("no_pulses_per_revolution"),
                    QStringLiteral("the unit's pulses per revolution are 0: write the encoder's "
                                   "(pulses_per_revolution) first")};
        case CalibrationFailure::NoPulses:
            return {QStringLiteral("no_pulses"),
                    QStringLiteral("the count did not move: roll the wheel over %1 between the "
                                   "two readings, the way the unit counts")
                        .arg(Metres(distanceMm))};
        case CalibrationFailure::CountedBackwards:
            // The pulses are negative in this case, so the sign is turned for the sentence: -120
            // reads "went down by 120".
            return {QStringLiteral("counted_backwards"),
                    QStringLiteral("the count went down by %1 while the unit counts forward only: "
                                   "it was cleared or preset meanwhile; roll again")
                        .arg(-r.pulses)};
        case CalibrationFailure::CountWrapped:
            return {QStringLiteral("count_wrapped"),
                    QStringLiteral("the count passed the end of its signed 32-bit range between "
                                   "the readings: clear it (tn26ctl clear) and roll again")};
        case CalibrationFailure::OutsideLimits:
            // The first arg() fills %1. The four strings then go in with a single call, which
            // fills %2 to %5 at once and never searches the inserted text for markers. The limits
            // are in the field's unit, hence FieldLength, while the exact value is in millimetres.
            return {QStringLiteral("outside_limits"),
                    QStringLiteral("%1 pulses over %2 make a circumference of %3, outside %4 to "
                                   "%5: is the distance right?")
                        .arg(r.pulses)
                        .arg(Metres(distanceMm), Millimetres(r.exactMm, 3),
                             FieldLength(protocol::LowestCircumference(), r),
                             FieldLength(protocol::HighestCircumference(), r))};
    }
    // Reached for None, which has nothing to refuse.
    return {};
}

// "0.300 m short over 100 m"
QString ErrorWords(const WheelCalibration& r) {
    // The sign becomes a word: -300 mm over 100 m gives -0.3 and so "0.300 m short over 100 m",
    // while +300 gives "long".
    const double metres = r.errorOver100mMm / 1000;
    // Below half a millimetre the three decimals of the other sentence would show "0.000 m" with a
    // meaningless "short" or "long".
    if (std::abs(r.errorOver100mMm) < 0.5) {
        return QStringLiteral("right to the millimetre over 100 m");
    }
    return QStringLiteral("%1 m %2 over 100 m")
        .arg(QString::number(std::abs(metres), 'f', 3),
             metres < 0 ? QStringLiteral("short") : QStringLiteral("long"));
}

// Puts a successful result into the report twice, as one sentence and as separate fields. The
// number of pulses fills %1, and the seven strings after it fill %2 to %8 in their order, so a
// change to the sentence must keep both in step.
void DescribeCalibration(const WheelCalibration& r, double distanceMm, UnitReport& report) {
    report.words =
        QStringLiteral(
            "%1 pulses over %2: circumference %3 (%4 exactly); the unit has %5, %6; "
            "%7 a pulse, one pulse moves the result by %8")
            .arg(r.pulses)
            .arg(Metres(distanceMm), FieldLength(static_cast<double>(r.circumference), r),
                 Millimetres(r.exactMm, 3), FieldLength(r.current, r), ErrorWords(r),
                 Millimetres(r.mmPerPulse, 3), Millimetres(r.resultStepMm, 3));
    // The key of a profile, whose number is centimetres in the 10 km range.
    report.fields.insert(QStringLiteral("circumference_mm"), qint64{r.circumference});
    // Millimetres in either range, unlike the field above: this is the value before it is fitted
    // to the whole number the setting takes.
    report.fields.insert(QStringLiteral("circumference_exact_mm"), r.exactMm);
    // Also the setting's own number, so in the 10 km range 100 here means 100 cm.
    report.fields.insert(QStringLiteral("unit_circumference_mm"), r.current);
    report.fields.insert(QStringLiteral("error_over_100m_mm"), r.errorOver100mMm);
    report.fields.insert(QStringLiteral("mm_per_pulse"), r.mmPerPulse);
    report.fields.insert(QStringLiteral("result_step_mm"), r.resultStepMm);
    report.fields.insert(QStringLiteral("turns"), r.turns);
}

// Tells how coarse a short roll is. The turns are cut to four significant digits, 3.14159 becoming
// 3.142, since the advice needs no more.
QString FewTurnsWarning(const WheelCalibration& r) {
    return QStringLiteral(
               "%1 turns of the wheel are fewer than %2: one pulse moves the result by %3; roll "
               "a longer distance for a finer one")
        .arg(QString::number(r.turns, 'g', 4))
        .arg(protocol::kFewestSteadyTurns)
        .arg(Millimetres(r.resultStepMm, 3));
}

// InputEnded can only come from waiting on standard input; a timed wait ends as Done or
// Interrupted.
enum class Roll { Done, Interrupted, InputEnded };

// Until the user says the wheel has rolled (a line on standard input) or `wait` has passed.
Roll WaitForTheRoll(std::optional<std::chrono::milliseconds> wait, InterruptWatch& interrupt) {
    // A signal caught before the connection below exists would not reach the loop, and the wait
    // would go on as if nothing had happened. The number the watch keeps tells of it.
    if (interrupt.signalNumber() != 0) {
        return Roll::Interrupted;
    }
    QEventLoop loop;
    // Done is the starting value, so the timer and the Enter key only have to quit the loop; the
    // other endings set their own value first.
    Roll roll = Roll::Done;
    // With the loop as context the connection ends when the loop is destroyed, so a later signal
    // cannot call a lambda whose captured locals are gone.
    QObject::connect(&interrupt, &InterruptWatch::interrupted, &loop, [&] {
        roll = Roll::Interrupted;
        loop.quit();
    });
    // Declared outside the branch because it must outlive it: a notifier destroyed before exec()
    // would never report input.
    std::unique_ptr<QSocketNotifier> input;
    if (wait) {
        // The timer fires only once exec() runs, so even a wait of 0 quits a running loop and is
        // not lost.
        QTimer::singleShot(*wait, &loop, &QEventLoop::quit);
    } else {
        input = std::make_unique<QSocketNotifier>(STDIN_FILENO, QSocketNotifier::Read);
        QObject::connect(input.get(), &QSocketNotifier::activated, &loop, [&] {
            char buffer[256];
            // Reads the descriptor the notifier watches, past stdio, so no typed line can sit in a
            // stdio buffer while the notifier stays silent.
            const ssize_t got = ::read(STDIN_FILENO, buffer, sizeof buffer);
            // Nothing was read, but nothing ended either: go on waiting for the next activation.
            if (got < 0 && (errno == EINTR || errno == EAGAIN)) {
                return;
            }
            // Zero is the end of the input. Other read errors count the same, since no Enter can
            // be expected after them.
            if (got <= 0) {
                roll = Roll::InputEnded;
                // Text without a newline is dropped and the wait goes on, so a long line may take
                // several reads. The search is bounded by the bytes read because the buffer has no
                // terminating zero.
                loop.quit();
            } else if (std::memchr(buffer, '\n', static_cast<std::size_t>(got)) != nullptr) {
                loop.quit();
            }
        });
    }
    loop.exec();
    return roll;
}

// One reading (or a write) of the one unit; its outcome.
device::Outcome RunOnUnit(const Target& target, const Invocation& invocation, const QString& doing,
                          const QString& done, const std::function<bool(device::Unit&)>& start,
                          const NextExchange& next, InterruptWatch& interrupt) {
    // JSON output counts as quiet here.
    const RunOptions options{invocation.baud, invocation.quiet || invocation.json,
                             invocation.verbose, doing, done};
    // RunOnAll works on a list; with one target the first outcome is this unit's.
    return RunOnAll({target}, options, start, next, interrupt).outcomes.front();
}

// Fit only for the time before the write, because it says nothing was changed. The status follows
// the shell's custom: SIGINT, number 2, gives 130.
int Interrupted(const InterruptWatch& interrupt) {
    std::fprintf(stderr, "tn26ctl: calibrate: interrupted by %s; nothing was changed\n",
                 interrupt.signalName());
    return 128 + interrupt.signalNumber();
}

// The common ending of each path that has a report: prints it in the form asked for and derives
// the exit status from the same report.
int Finish(const Invocation& invocation, const UnitReport& report) {
    PrintReports({report}, invocation.json ? OutputForm::Json : OutputForm::Lines);
    return ExitStatus({report});
}

}  // namespace

// Refuses bad options and a bad profile before the unit is asked anything, so nobody rolls a wheel
// for a command that could not finish.
int CalibrateCommand(const Invocation& invocation) {
    if (!invocation.commandOptions.contains(QStringLiteral("distance"))) {
        std::fprintf(stderr,
                     "tn26ctl: calibrate: --distance DISTANCE is required (10m, 250cm, "
                     "10000mm)\n");
        return kBadUsage;
    }
    const QString distanceText = invocation.commandOptions.value(QStringLiteral("distance"));
    // Whatever unit was typed, the rest of the command works in millimetres: 250cm becomes 2500.
    const std::optional<double> distanceMm =
        protocol::CalibrationDistanceMm(distanceText.toStdString());
    if (!distanceMm) {
        std::fprintf(stderr,
                     "tn26ctl: calibrate: --distance \"%s\" is not allowed; allowed: above 0 up "
                     "to %s, in m, cm or mm (10m, 250cm, 10000mm; a bare number is metres)\n",
                     qPrintable(storage::ShownText(distanceText)),
                     qPrintable(Metres(protocol::kLongestCalibrationMm)));
        return kBadUsage;
    }
    std::optional<std::chrono::milliseconds> wait;
    if (invocation.commandOptions.contains(QStringLiteral("wait"))) {
        const QString text = invocation.commandOptions.value(QStringLiteral("wait"));
        bool number = false;
        const double seconds = text.toDouble(&number);
        if (!number || !(seconds >= 0 && seconds <= 86400)) {
            std::fprintf(stderr,
                         "tn26ctl: calibrate: --wait \"%s\" is not allowed; allowed: seconds from "
                         "0 to 86400\n",
                         qPrintable(storage::ShownText(text)));
            return kBadUsage;
        }
        // Rounded to whole milliseconds: "2.5" waits 2500 ms.
        wait = std::chrono::milliseconds(std::llround(seconds * 1000));
    }
    std::optional<storage::Profile> profile;
    const QString profilePath = invocation.commandOptions.value(QStringLiteral("apply"));
    if (invocation.commandOptions.contains(QStringLiteral("apply"))) {
        // LoadOrSay has told the reason when it returns nothing, so only the status is left to
        // give.
        profile = LoadOrSay(profilePath, storage::ProfileUse::Write, invocation.json);
        if (!profile) {
            return kBadUsage;
        }
    }
    QString tableSource;
    const std::optional<std::vector<Target>> targets = TargetsOrSay(invocation, &tableSource);
    if (!targets) {
        return kBadUsage;
    }
    // The distance belongs to one wheel, so a second unit would be calibrated against a roll it
    // did not make.
    if (targets->size() > 1) {
        std::fprintf(stderr,
                     "tn26ctl: calibrate of %zu units: one wheel is rolled at a time; name one "
                     "unit with -p\n",
                     targets->size());
        return kBadUsage;
    }
    const Target& target = targets->front();
    SayWhereBaudDoesNotApply(invocation.baudGiven, *targets);
    // Set up before the first exchange and kept to the end, so that a signal at any later point is
    // remembered by signalNumber().
    InterruptWatch interrupt;
    UnitReport report;
    report.port = target.port;
    report.device = target.device;
    report.fields.insert(QStringLiteral("distance_mm"), *distanceMm);

    // The settings, then the count.
    const device::Outcome first = RunOnUnit(
        target, invocation, QStringLiteral("reading the settings and count of"),
        QStringLiteral("read"),
        [](device::Unit& unit) { return unit.ask(device::Exchange::ReadBack); },
        [](device::Unit& unit, const device::Outcome& outcome) {
            // Asks for the count once the settings are in. After the count itself the test fails
            // and the run ends; without it each count would ask for another. Both answers are then
            // taken from one outcome.
            return outcome.exchange == device::Exchange::ReadBack &&
                   unit.ask(device::Exchange::ReadCount);
        },
        interrupt);
    // Asked before the outcome is judged, so an interrupted run is told as interrupted and not as
    // a unit that failed.
    if (interrupt.signalNumber() != 0) {
        return Interrupted(interrupt);
    }
    if (!first.ok()) {
        DescribeFailure(target, first, tableSource, report);
        return Finish(invocation, report);
    }
    const protocol::SettingsValues& settings = *first.settings;
    // Empty when the text is no number; it is then reported as null, and the calibration is
    // refused once the second reading is in.
    const std::optional<std::int64_t> before = protocol::CountValue(*first.countText);
    // The unit does not report its range: the profile's, else the 1 km one, in millimetres.
    const bool longRange =
        profile && profile->model.values.range == protocol::ChoicePosition("range", "10km");
    // The last value is how many millimetres one unit of the circumference field stands for: a
    // setting of 100 is 100 mm with 1 and 1000 mm with 10.
    const protocol::WheelSettings wheel{
        settings.pulses, settings.circumference,
        settings.direction == protocol::ChoicePosition("counting", "forward"), longRange ? 10 : 1};
    report.fields.insert(QStringLiteral("pulses_per_revolution"), settings.pulses);
    report.fields.insert(QStringLiteral("counting"),
                         wheel.forwardOnly ? QStringLiteral("forward") : QStringLiteral("both"));
    report.fields.insert(QStringLiteral("count_before"),
                         before ? QJsonValue(qint64{*before}) : QJsonValue());

    // Only --quiet together with --wait silences this. Without --wait the command stands still
    // until Enter, so the user must be told even when quiet. It goes to standard error and leaves
    // standard output to the report.
    if (!invocation.quiet || !wait) {
        std::fprintf(stderr, "tn26ctl: %s count %s; roll the wheel over %s%s\n",
                     qPrintable(storage::ShownText(target.port)), first.countText->c_str(),
                     qPrintable(Metres(*distanceMm)),
                     wait ? qPrintable(QStringLiteral(": the count is read again in %1 s")
                                           .arg(static_cast<double>(wait->count()) / 1000))
                          : ", then press Enter");
        std::fflush(stderr);
    }
    switch (WaitForTheRoll(wait, interrupt)) {
        case Roll::Done:
            break;
        case Roll::Interrupted:
            return Interrupted(interrupt);
        case Roll::InputEnded:
            std::fprintf(stderr,
                         "tn26ctl: calibrate: standard input ended before Enter; without a "
                         "terminal give --wait SECONDS. Nothing was changed\n");
            return kBadUsage;
    }

    // The empty function for the next exchange means there is none: the settings are already
    // known, only the count is read again.
    const device::Outcome second = RunOnUnit(
        target, invocation, QStringLiteral("reading the count of"), QStringLiteral("read"),
        [](device::Unit& unit) { return unit.ask(device::Exchange::ReadCount); }, {}, interrupt);
    if (interrupt.signalNumber() != 0) {
        return Interrupted(interrupt);
    }
    if (!second.ok()) {
        DescribeFailure(target, second, tableSource, report);
        // DescribeFailure has written its message already; it is wrapped here to say when the unit
        // fell silent.
        report.message = QStringLiteral("the unit stopped answering after the first reading: ") +
                         report.message + QStringLiteral("; nothing was changed");
        return Finish(invocation, report);
    }
    const std::optional<std::int64_t> after = protocol::CountValue(*second.countText);
    report.fields.insert(QStringLiteral("count_after"),
                         after ? QJsonValue(qint64{*after}) : QJsonValue());
    if (!before || !after) {
        report.error = QStringLiteral("bad_count");
        // Names the reading that is at fault: the second if the first was a number, else the
        // first, also when both are bad.
        report.message =
            QStringLiteral("the unit's count \"%1\" is no number")
                .arg(QString::fromStdString(before ? *second.countText : *first.countText));
        return Finish(invocation, report);
    }
    const WheelCalibration result = protocol::CalibrateWheel(*distanceMm, wheel, *before, *after);
    // Entered before the result is judged, so a refused calibration still shows how far the count
    // moved.
    report.fields.insert(QStringLiteral("pulses"), qint64{result.pulses});
    if (!result.ok()) {
        const Refusal refusal = CalibrationRefusal(result, *distanceMm);
        report.error = refusal.code;
        // The addition matters only to someone who asked for a write.
        report.message =
            refusal.message + (profile ? QStringLiteral("; nothing was written") : QString());
        return Finish(invocation, report);
    }
    report.ok = true;
    DescribeCalibration(result, *distanceMm, report);
    // A coarse result is still a result: the warning leaves ok true and does not stop a write.
    if (result.fewTurns) {
        const QString warning = FewTurnsWarning(result);
        report.fields.insert(QStringLiteral("warning"), warning);
        std::fprintf(stderr, "tn26ctl: warning: %s\n", qPrintable(warning));
    }
    if (!profile) {
        return Finish(invocation, report);
    }

    // The profile as it is, with the circumference found.
    protocol::SettingsModel model = profile->model;
    // Kept for the message and the report, as the next line overwrites it. Only the copy in memory
    // changes; the profile's file keeps its old circumference.
    const std::uint16_t profileMm = model.values.circumference;
    // Needs no conversion: the result is in the unit of the profile's own range, since longRange
    // came from this same profile.
    model.values.circumference = static_cast<std::uint16_t>(result.circumference);
    const QString profileName = ProfileName(profilePath);
    std::fprintf(stderr,
                 "tn26ctl: writing %s with circumference_mm %lld in place of its %u (the unit "
                 "had %u)\n",
                 qPrintable(storage::ShownText(profileName)),
                 static_cast<long long>(result.circumference), unsigned{profileMm},
                 unsigned{result.current});
    std::fflush(stderr);
    // Sends the whole profile, not just the circumference, so the unit's other settings become the
    // profile's too.
    const device::Outcome written = RunOnUnit(
        target, invocation, QStringLiteral("writing"), QStringLiteral("written"),
        [model](device::Unit& unit) { return unit.writeAll(model); }, {}, interrupt);
    // The write has an ok of its own, so a script can tell a failed write from a failed
    // calibration.
    QJsonObject apply{{QStringLiteral("profile"), storage::ShownText(profileName)},
                      {QStringLiteral("profile_circumference_mm"), profileMm},
                      {QStringLiteral("ok"), written.ok()}};
    if (written.ok()) {
        report.words += QStringLiteral("; written with %1").arg(profileName);
    } else {
        // A separate report takes the failure's words, which keeps the measurement's report from
        // being overwritten; what is needed is copied over.
        UnitReport failed;
        DescribeFailure(target, written, tableSource, failed);
        apply.insert(QStringLiteral("error"), failed.error);
        apply.insert(QStringLiteral("message"), storage::ShownText(failed.message));
        report.ok = false;
        report.error = failed.error;
        report.message = QStringLiteral("calibrated, but writing %1 failed: %2")
                             .arg(profileName, failed.message);
        // The sentence of success goes, but the fields from DescribeCalibration stay, so the
        // circumference found is not lost with the failed write.
        report.words.clear();
    }
    report.fields.insert(QStringLiteral("apply"), apply);
    // Interrupted() would be wrong here, as the unit may have been changed. The report with its
    // "apply" part is printed instead, and the status still tells of the signal.
    if (interrupt.signalNumber() != 0) {
        PrintReports({report}, invocation.json ? OutputForm::Json : OutputForm::Lines);
        return 128 + interrupt.signalNumber();
    }
    return Finish(invocation, report);
}

}  // namespace ctl
