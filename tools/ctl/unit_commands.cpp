#include "unit_commands.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "command_input.h"
#include "command_table.h"
#include "profile_check.h"
#include "serve_units.h"
#include "storage/profile.h"
#include "storage/regular_file.h"
#include "storage/shown_text.h"

namespace ctl {

namespace {

// "COM3.json"; a device path gives its file name: "/dev/ttyUSB0" -> "ttyUSB0.json".
QString ProfileFileName(const QString& port) {
    return QFileInfo(port).fileName() + QStringLiteral(".json");
}

// A describe step that only puts the result in words.
auto Saying(const QString& words) {
    return [words](const device::Outcome&, UnitReport& report) { report.words = words; };
}

}  // namespace

int WriteCommand(const Invocation& invocation) {
    const std::optional<storage::Profile> profile =
        LoadOrSay(invocation.arguments[0], storage::ProfileUse::Write, invocation.json);
    if (!profile) {
        return kBadUsage;
    }
    PrintWarnings(CheckProfile(profile->model));
    const protocol::SettingsModel model = profile->model;
    return ServeUnits(invocation, {QStringLiteral("writing"), QStringLiteral("written"),
                                   [model](device::Unit& unit) { return unit.WriteAll(model); },
                                   Saying(QStringLiteral("written"))});
}

int ReadCommand(const Invocation& invocation) {
    const QString outputDir = invocation.commandOptions.value(QStringLiteral("output-dir"));
    if (invocation.commandOptions.contains(QStringLiteral("output-dir")) &&
        !QFileInfo(outputDir).isDir()) {
        std::fprintf(stderr, "tn26ctl: read: --output-dir %s is not a directory\n",
                     qPrintable(storage::ShownText(outputDir)));
        return kBadUsage;
    }
    if (!invocation.quiet) {
        std::fprintf(stderr,
                     "tn26ctl: the unit does not report %s: the profile leaves them out, and "
                     "writing it puts the first-run values there\n",
                     qPrintable(storage::UnreportedKeys().join(QStringLiteral(", "))));
    }
    UnitJob job{QStringLiteral("reading"), QStringLiteral("read"),
                [](device::Unit& unit) { return unit.ReadBack(); },
                [outputDir](const device::Outcome& outcome, UnitReport& r) {
                    r.words = QStringLiteral("read");
                    r.fields.insert(QStringLiteral("settings"),
                                    storage::ReportedProfile(*outcome.settings));
                    const QByteArray profile = storage::ProfileFileText(*outcome.settings);
                    if (outputDir.isEmpty()) {
                        r.document = profile;
                        return;
                    }
                    const QString path = QDir(outputDir).filePath(ProfileFileName(r.port));
                    // Never through a link, never over anything but a regular file.
                    if (const std::optional<storage::FileFailure> failure =
                            storage::ReplaceRegularFile(path, profile)) {
                        r.ok = false;
                        r.words.clear();
                        r.error = QStringLiteral("file");
                        r.message = QStringLiteral("read, but %1 cannot be written: %2")
                                        .arg(path, storage::EnglishReason(*failure));
                        return;
                    }
                    r.words = QStringLiteral("read into ") + path;
                    r.fields.insert(QStringLiteral("file"), path);
                },
                outputDir.isEmpty() ? OutputForm::Documents : OutputForm::Lines};
    if (outputDir.isEmpty()) {
        job.severalUnits = QStringLiteral(
            "their profiles back to back are no profile file; give --json, or "
            "read --output-dir DIR for one file per unit");
    }
    return ServeUnits(invocation, job);
}

int VerifyCommand(const Invocation& invocation) {
    const std::optional<storage::Profile> profile =
        LoadOrSay(invocation.arguments[0], storage::ProfileUse::Verify, invocation.json);
    if (!profile) {
        return kBadUsage;
    }
    const QStringList uncompared = storage::UncomparedKeys(*profile);
    if (!uncompared.isEmpty() && !invocation.quiet) {
        std::fprintf(stderr, "tn26ctl: the unit does not report %s; not compared\n",
                     qPrintable(uncompared.join(QStringLiteral(", "))));
    }
    return ServeUnits(
        invocation,
        {QStringLiteral("verifying"), QStringLiteral("read back"),
         [](device::Unit& unit) { return unit.ReadBack(); },
         [profile](const device::Outcome& outcome, UnitReport& r) {
             const std::vector<storage::Difference> differences =
                 storage::Differences(*profile, *outcome.settings);
             QJsonArray list;
             QStringList words;
             for (const storage::Difference& d : differences) {
                 list.append(QJsonObject{{QStringLiteral("key"), QString::fromStdString(d.key)},
                                         {QStringLiteral("profile"), d.profile},
                                         {QStringLiteral("unit"), d.unit}});
                 words << QStringLiteral("%1 profile %2, unit %3")
                              .arg(QString::fromStdString(d.key), storage::JsonText(d.profile),
                                   storage::JsonText(d.unit));
             }
             r.fields.insert(QStringLiteral("differences"), list);
             r.ok = differences.empty();
             if (r.ok) {
                 r.words = QStringLiteral("matches");
             } else {
                 r.words = QStringLiteral("differs: ") + words.join(QStringLiteral("; "));
                 r.error = QStringLiteral("differs");
                 r.message = QStringLiteral("differs from the profile");
             }
         }});
}

int CountCommand(const Invocation& invocation) {
    return ServeUnits(invocation, {QStringLiteral("reading the count of"), QStringLiteral("read"),
                                   [](device::Unit& unit) { return unit.ReadCount(); },
                                   [](const device::Outcome& outcome, UnitReport& r) {
                                       const QString count =
                                           QString::fromStdString(*outcome.countText);
                                       r.words = QStringLiteral("count ") + count;
                                       r.fields.insert(QStringLiteral("count"), count.toLongLong());
                                   }});
}

int ClearCommand(const Invocation& invocation) {
    return ServeUnits(invocation, {QStringLiteral("clearing"), QStringLiteral("cleared"),
                                   [](device::Unit& unit) { return unit.Clear(); },
                                   Saying(QStringLiteral("cleared"))});
}

int PresetCommand(const Invocation& invocation) {
    const QString& text = invocation.arguments[0];
    const std::optional<long> value =
        WholeNumber(text, -protocol::kPresetLimit, protocol::kPresetLimit);
    if (!value) {
        return RefuseValue(invocation.command, text, -protocol::kPresetLimit,
                           protocol::kPresetLimit);
    }
    const bool negative = *value < 0;
    const auto magnitude = static_cast<std::uint32_t>(std::labs(*value));
    return ServeUnits(invocation, {QStringLiteral("presetting"), QStringLiteral("preset"),
                                   [negative, magnitude](device::Unit& unit) {
                                       return unit.Preset(negative, magnitude);
                                   },
                                   Saying(QStringLiteral("preset to %1").arg(*value))});
}

int AlarmCommand(const Invocation& invocation) {
    const QString& text = invocation.arguments[0];
    const std::optional<long> value = WholeNumber(text, 1, protocol::kAlarmLimit);
    if (!value) {
        return RefuseValue(invocation.command, text, 1, protocol::kAlarmLimit);
    }
    const auto alarm = static_cast<std::uint32_t>(*value);
    return ServeUnits(invocation, {QStringLiteral("setting the alarm of"), QStringLiteral("set"),
                                   [alarm](device::Unit& unit) { return unit.SetAlarm(alarm); },
                                   Saying(QStringLiteral("alarm set to %1 mm").arg(alarm))});
}

}  // namespace ctl
