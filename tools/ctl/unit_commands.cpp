/*
 * Implements the commands that talk to units. Each checks its arguments and loads its files first,
 * so that bad usage ends before a unit is asked for anything, then packs the exchange and the
 * wording of its result into a UnitJob and hands that to ServeUnits, whose exit status it returns.
 * A job's `start` makes the request on a unit; `describe` later turns the outcome into a report
 * and may still mark it as failed. Values a job needs are captured by copy.
 */
#include "unit_commands.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "command_input.h"
#include "command_table.h"
#include "count_reading.h"
#include "profile_check.h"
#include "serve_units.h"
#include "storage/profile.h"
#include "storage/regular_file.h"
#include "storage/shown_text.h"
#include "unit_file_name.h"

namespace ctl {

namespace {

// A describe step that only puts the result in words.
auto Saying(const QString& words) {
    // The words are copied into the function, because it is called long after the caller's
    // temporary string is gone. `ok` stays as ServeOnce set it.
    return [words](const device::Outcome&, UnitReport& report) { report.words = words; };
}

}  // namespace

// The profile is loaded once and the same settings go to all units named. arguments[0] must exist
// when this is called. Warnings from CheckProfile are printed, but they do not stop the write.
int WriteCommand(const Invocation& invocation) {
    const std::optional<storage::Profile> profile = LoadOrSay(
        invocation.arguments[0], storage::ProfileUse::Write, invocation.json, TextNeed::Required);
    if (!profile) {
        return kBadUsage;
    }
    PrintWarnings(CheckProfile(profile->model));
    const protocol::SettingsModel model = profile->model;
    // The braces fill UnitJob by position: doing, done, start, describe. The members after these
    // keep their defaults, so this job is one exchange, run once, with line output.
    return ServeUnits(invocation, {QStringLiteral("writing"), QStringLiteral("written"),
                                   [model](device::Unit& unit) { return unit.writeAll(model); },
                                   Saying(QStringLiteral("written"))});
}

// The folder is checked and made before any unit is asked, so a bad path costs no reading. Without
// --output-dir the profile itself is the output; with it, each unit gets a file and a line.
int ReadCommand(const Invocation& invocation) {
    const QString outputDir = invocation.commandOptions.value(QStringLiteral("output-dir"));
    if (invocation.commandOptions.contains(QStringLiteral("output-dir"))) {
        if (QFileInfo::exists(outputDir) && !QFileInfo(outputDir).isDir()) {
            std::fprintf(stderr, "tn26ctl: read: --output-dir %s is not a directory\n",
                         qPrintable(storage::ShownText(outputDir)));
            return kBadUsage;
        }
        // mkpath() makes missing parent folders too and succeeds when the folder is already there,
        // so an existing folder needs no case of its own.
        if (!QDir().mkpath(outputDir)) {
            std::fprintf(stderr, "tn26ctl: read: --output-dir %s cannot be created\n",
                         qPrintable(storage::ShownText(outputDir)));
            return kBadUsage;
        }
    }
    if (!invocation.quiet) {
        std::fprintf(stderr,
                     "tn26ctl: the unit does not report %s: the profile leaves them out; write "
                     "refuses it until it gives the text, and the others take their first-run "
                     "values\n",
                     qPrintable(storage::UnreportedKeys().join(QStringLiteral(", "))));
    }
    // Settings are read without a test because this job sets no `enough`: `describe` is then
    // called for successful outcomes alone.
    UnitJob job{QStringLiteral("reading"), QStringLiteral("read"),
                [](device::Unit& unit) { return unit.ask(device::Exchange::ReadBack); },
                [outputDir](const device::Outcome& outcome, UnitReport& r) {
                    r.words = QStringLiteral("read");
                    r.fields.insert(QStringLiteral("settings"),
                                    storage::ReportedProfile(*outcome.settings));
                    const QByteArray profile = storage::ProfileFileText(*outcome.settings);
                    // The profile goes out as the report's document, which OutputForm::Documents
                    // below is chosen for. No "file" field is set on this way.
                    if (outputDir.isEmpty()) {
                        r.document = profile;
                        return;
                    }
                    // Windows keeps "COM3.json" for its port: there the file is "COM3_.json".
                    const QString path = QDir(outputDir).filePath(
                        storage::UsableFileName(UnitFileName(r.port, r.device)));
                    // Never through a link, never over anything but a regular file.
                    if (const std::optional<storage::FileFailure> failure =
                            storage::ReplaceRegularFile(path, profile)) {
                        // The reading went well but the result could not be kept, so `ok`, already
                        // set to true by ServeOnce, is taken back. The words are cleared so that
                        // the report does not also claim "read"; the "settings" field stays in it.
                        r.ok = false;
                        r.words.clear();
                        r.error = QStringLiteral("file");
                        r.message = QStringLiteral("read, but %1 cannot be written: %2")
                                        .arg(path, storage::EnglishReason(*failure));
                        return;
                    }
                    r.words = QStringLiteral("read into ") + path;
                    r.fields.insert(QStringLiteral("file"), storage::ShownText(path));
                },
                outputDir.isEmpty() ? OutputForm::Documents : OutputForm::Lines};
    // Two profiles one after the other are not one JSON document. ServeUnits refuses with this
    // text when more than one unit is named and --json is not given; a single unit passes.
    if (outputDir.isEmpty()) {
        job.severalUnits = QStringLiteral(
            "their profiles back to back are no profile file; give --json, or "
            "read --output-dir DIR for one file per unit");
    }
    return ServeUnits(invocation, job);
}

// Uses the same read-back exchange as ReadCommand and compares afterwards, in `describe`. A unit
// that answers well but holds other settings therefore ends as a failed report, with the error
// "differs".
int VerifyCommand(const Invocation& invocation) {
    const std::optional<storage::Profile> profile =
        LoadOrSay(invocation.arguments[0], storage::ProfileUse::Verify, invocation.json);
    if (!profile) {
        return kBadUsage;
    }
    // The text is never compared, given or not: a unit cannot report it.
    QStringList uncompared = storage::UncomparedKeys(*profile);
    // The test keeps "text" from being listed twice when UncomparedKeys already names it;
    // otherwise it goes first.
    if (!uncompared.contains(QStringLiteral("text"))) {
        uncompared.prepend(QStringLiteral("text"));
    }
    // Built once here, since the profile alone decides it and it is the same for all units.
    const QString notCompared = QStringLiteral("not compared: %1 (a unit cannot report them)")
                                    .arg(uncompared.join(QStringLiteral(", ")));
    return ServeUnits(
        invocation,
        {QStringLiteral("verifying"), QStringLiteral("read back"),
         [](device::Unit& unit) { return unit.ask(device::Exchange::ReadBack); },
         [profile, uncompared, notCompared](const device::Outcome& outcome, UnitReport& r) {
             // An empty list means a match on the keys that can be compared, which is why the
             // words below also name the others.
             const std::vector<storage::Difference> differences =
                 storage::Differences(*profile, *outcome.settings);
             // One pass fills both forms: `list` for the "differences" field and `words` for the
             // printed line.
             QJsonArray list;
             QStringList words;
             for (const storage::Difference& d : differences) {
                 list.append(QJsonObject{{QStringLiteral("key"), QString::fromStdString(d.key)},
                                         {QStringLiteral("profile"), d.profile},
                                         {QStringLiteral("unit"), d.unit}});
                 // All three texts go into one arg() call, so a "%2" inside a profile value is
                 // printed as it stands.
                 words << QStringLiteral("%1 profile %2, unit %3")
                              .arg(QString::fromStdString(d.key), storage::JsonText(d.profile),
                                   storage::JsonText(d.unit));
             }
             // Both fields are set for a match as well, so whoever reads them finds "differences"
             // there, as an empty list.
             r.fields.insert(QStringLiteral("differences"), list);
             r.fields.insert(QStringLiteral("not_compared"),
                             QJsonArray::fromStringList(uncompared));
             r.ok = differences.empty();
             if (r.ok) {
                 r.words = QStringLiteral("matches; ") + notCompared;
             } else {
                 r.words = QStringLiteral("differs: ") + words.join(QStringLiteral("; ")) +
                           QStringLiteral("; ") + notCompared;
                 r.error = QStringLiteral("differs");
                 r.message = QStringLiteral("differs from the profile");
             }
         }});
}

// Asks twice per unit, first for the count and then for the settings that turn it into a distance.
// The count is worth a report by itself, so a failed second exchange still leaves a successful
// report, with the distance unknown. With --watch the whole pair is repeated.
int CountCommand(const Invocation& invocation) {
    const bool watch = invocation.commandOptions.contains(QStringLiteral("watch"));
    std::chrono::milliseconds period{1000};
    if (!invocation.arguments.isEmpty()) {
        const QString& text = invocation.arguments[0];
        bool number = false;
        const double seconds = text.toDouble(&number);
        // Tested before the value itself, so "count abc" without --watch is told about --watch and
        // not about the number.
        if (!watch) {
            std::fprintf(stderr, "tn26ctl: count: %s: a period goes with --watch\n",
                         qPrintable(text));
            return kBadUsage;
        }
        // The shortest period still lets a silent unit's wait end before the next round.
        if (!number || !(seconds >= 0.1 && seconds <= 86400)) {
            std::fprintf(stderr,
                         "tn26ctl: count --watch: \"%s\" is not allowed; allowed: seconds from "
                         "0.1 to 86400\n",
                         qPrintable(text));
            return kBadUsage;
        }
        // Rounded, not cut: 0.25 gives 250 ms, and 0.1236 gives 124 ms.
        period = std::chrono::milliseconds(std::llround(seconds * 1000));
    }
    // The unit does not report its range: the distance is in the profile's, else the 1 km one.
    std::uint8_t range = 0;
    // Shown in the printed line and in the "range_from" field, so that a reader can tell an
    // assumed range from one taken from a profile.
    QString rangeSource = QStringLiteral("assumed");
    if (invocation.commandOptions.contains(QStringLiteral("profile"))) {
        const QString path = invocation.commandOptions.value(QStringLiteral("profile"));
        const std::optional<storage::Profile> profile =
            LoadOrSay(path, storage::ProfileUse::Verify, invocation.json);
        if (!profile) {
            return kBadUsage;
        }
        // The range is all that is taken from the profile; the other settings come from the unit's
        // own read-back.
        range = profile->model.values.range;
        rangeSource = ProfileName(path);
    }
    UnitJob job{QStringLiteral("reading the count of"), QStringLiteral("read"),
                [](device::Unit& unit) { return unit.ask(device::Exchange::ReadCount); },
                [range, rangeSource](const device::Outcome& outcome, UnitReport& r) {
                    // The count is there on both ways to this point: after a complete job, and
                    // after a failed read-back, where `enough` has tested for it.
                    const qint64 pulses = QString::fromStdString(*outcome.countText).toLongLong();
                    r.fields.insert(QStringLiteral("count"), pulses);
                    r.fields.insert(QStringLiteral("pulses"), pulses);
                    if (!outcome.settings) {
                        // The count came, the settings did not: the count still stands.
                        const QString why = QString::fromStdString(device::FailureText(outcome));
                        r.words = QStringLiteral(
                                      "count %1, distance unknown: the settings did "
                                      "not come (%2)")
                                      .arg(pulses)
                                      .arg(why);
                        // An empty QJsonValue is JSON null. The key "distance_m" is thus present
                        // in both cases, and "distance_error" says why it has no number.
                        r.fields.insert(QStringLiteral("distance_m"), QJsonValue());
                        r.fields.insert(QStringLiteral("distance_error"), why);
                        return;
                    }
                    const CountReading reading =
                        ReadCount(*outcome.settings, *outcome.countText, range);
                    r.words = QStringLiteral("count %1, distance %2 (%3 range, %4)")
                                  .arg(reading.pulses)
                                  .arg(reading.distanceText, reading.rangeName, rangeSource);
                    r.fields.insert(QStringLiteral("distance_m"), reading.distance);
                    r.fields.insert(QStringLiteral("range"), reading.rangeName);
                    r.fields.insert(QStringLiteral("range_from"), rangeSource);
                }};
    // Then the settings, for the pulses per revolution and the circumference.
    job.next = [](device::Unit& unit, const device::Outcome& outcome) {
        // The test on the exchange ends the chain: after the count the settings are asked for, and
        // after the settings && stops before ask(). Without it each read-back would ask for
        // another.
        return outcome.exchange == device::Exchange::ReadCount &&
               unit.ask(device::Exchange::ReadBack);
    };
    job.enough = [](const device::Outcome& outcome) {
        // A failure in the first exchange is not enough, nor is a run stopped by a signal, even if
        // the count had come: that stays a failed report.
        return outcome.exchange == device::Exchange::ReadBack &&
               outcome.failure != device::Failure::Stopped && outcome.countText.has_value();
    };
    // Without --watch `repeatEvery` stays empty, and ServeUnits returns after one round.
    if (watch) {
        job.repeatEvery = period;
    }
    return ServeUnits(invocation, job);
}

int ActionCommand(const Invocation& invocation) {
    // The wording and the request both come from the command's table entry, so one function serves
    // several commands. invocation.command must name an entry in the table, as the result is used
    // straight away.
    const UnitAction& action = FindCommand(invocation.command)->action;
    return ServeUnits(invocation, {action.doing, action.done, action.start, Saying(action.done)});
}

// Accepts whole numbers from -kPresetLimit to kPresetLimit; anything else is refused before a port
// is touched.
int PresetCommand(const Invocation& invocation) {
    const QString& text = invocation.arguments[0];
    const std::optional<long> value =
        WholeNumber(text, -protocol::kPresetLimit, protocol::kPresetLimit);
    if (!value) {
        return RefuseValue(invocation.command, text, -protocol::kPresetLimit,
                           protocol::kPresetLimit);
    }
    // preset() takes sign and size apart: -250 becomes true and 250, and 0 becomes false and 0.
    // The report uses the value as given and reads "preset to -250".
    const bool negative = *value < 0;
    const auto magnitude = static_cast<std::uint32_t>(std::labs(*value));
    return ServeUnits(invocation, {QStringLiteral("presetting"), QStringLiteral("preset"),
                                   [negative, magnitude](device::Unit& unit) {
                                       return unit.preset(negative, magnitude);
                                   },
                                   Saying(QStringLiteral("preset to %1").arg(*value))});
}

int AlarmCommand(const Invocation& invocation) {
    const QString& text = invocation.arguments[0];
    // The lowest alarm is 1, so 0 and negative numbers are refused. That also lets the value go
    // into an unsigned type below without a sign of its own, unlike the preset.
    const std::optional<long> value = WholeNumber(text, 1, protocol::kAlarmLimit);
    if (!value) {
        return RefuseValue(invocation.command, text, 1, protocol::kAlarmLimit);
    }
    const auto alarm = static_cast<std::uint32_t>(*value);
    return ServeUnits(invocation, {QStringLiteral("setting the alarm of"), QStringLiteral("set"),
                                   [alarm](device::Unit& unit) { return unit.setAlarm(alarm); },
                                   Saying(QStringLiteral("alarm set to %1 mm").arg(alarm))});
}

}  // namespace ctl
