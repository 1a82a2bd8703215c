/*
 * Checks profiles without a unit and prints what is found, as text lines or as one JSON object per
 * profile. CheckOne loads a profile through LoadOrSay, takes the warnings from CheckProfile and
 * adds the remarks from Notes; warnings raise the status, notes do not. CheckCommand goes through
 * the paths and keeps the highest status, which relies on worse outcomes having larger numbers.
 */
#include "check_command.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>
#include <algorithm>
#include <cstdio>
#include <optional>

#include "command_input.h"
#include "command_table.h"
#include "profile_check.h"
#include "protocol/settings_fields.h"
#include "report.h"
#include "storage/shown_text.h"

namespace ctl {

namespace {

// The model stores a choice as its position, not its word, so the position is worked out once at
// compile time.
constexpr std::uint8_t kTenKilometreRange = protocol::ChoicePosition("range", "10km");

// What the profile means that its keys do not say; no fault, so it leaves the exit status alone.
QStringList Notes(const protocol::SettingsModel& model) {
    QStringList notes;
    if (model.values.range == kTenKilometreRange) {
        // A single arg() replaces both %1, so a circumference of 100 ends in "100 is 100 cm".
        notes << QStringLiteral(
                     "in the 10 km range the unit takes circumference_mm in "
                     "centimetres: %1 is %1 cm")
                     .arg(model.values.circumference);
    }
    return notes;
}

}  // namespace

namespace {

// Checks one profile and says what it found; the exit status it alone would give.
int CheckOne(const QString& path, bool json) {
    // Loaded for the same use as calibrate's --apply. The need for a text keeps its default,
    // Optional, so a profile that gives none can be checked as well.
    const std::optional<storage::Profile> profile =
        LoadOrSay(path, storage::ProfileUse::Write, json);
    if (!profile) {
        return kBadUsage;
    }
    const std::vector<ProfileWarning> warnings = CheckProfile(profile->model);
    const QStringList notes = Notes(profile->model);
    const QString name = ProfileName(path);
    if (json) {
        QJsonArray list;
        for (const ProfileWarning& warning : warnings) {
            list.append(
                QJsonObject{{QStringLiteral("kind"), KindName(warning.kind)},
                            {QStringLiteral("message"), storage::ShownText(warning.message)}});
        }
        // Carries the path as it was given, "-" included, so a script can match it with its own
        // argument; the text lines use the name from ProfileName.
        const QJsonObject object{{QStringLiteral("profile"), storage::ShownText(path)},
                                 {QStringLiteral("ok"), warnings.empty()},
                                 {QStringLiteral("warnings"), list},
                                 {QStringLiteral("notes"), QJsonArray::fromStringList(notes)}};
        // Compact JSON has no line breaks of its own, so several profiles give one object per
        // line.
        std::printf("%s\n", QJsonDocument(object).toJson(QJsonDocument::Compact).constData());
    } else {
        const QString shownName = storage::ShownText(name);
        if (warnings.empty()) {
            std::printf("%s: no warnings\n", qPrintable(shownName));
        }
        for (const ProfileWarning& warning : warnings) {
            std::printf("%s: %s: %s\n", qPrintable(shownName), qPrintable(KindName(warning.kind)),
                        qPrintable(storage::ShownText(warning.message)));
        }
        for (const QString& note : notes) {
            std::printf("%s: note: %s\n", qPrintable(shownName), qPrintable(note));
        }
    }
    return warnings.empty() ? kAllSucceeded : kSomeUnitFailed;
}

}  // namespace

int CheckCommand(const Invocation& invocation) {
    // Every profile is checked; the worst outcome decides: a refused file, else a warning.
    int status = kAllSucceeded;
    for (const QString& path : invocation.arguments) {
        // A later good profile cannot hide an earlier bad one: statuses of 0, 2 and 1 end as 2.
        status = std::max(status, CheckOne(path, invocation.json));
        // Once output fails, checking further profiles would tell nobody anything. The status
        // becomes at least 1, while a 2 already reached is kept.
        if (!FlushOutput()) {
            return std::max(status, kSomeUnitFailed);
        }
    }
    return status;
}

}  // namespace ctl
