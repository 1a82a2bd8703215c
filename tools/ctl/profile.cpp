/*
 * Converts between JSON profiles and the settings model, driven by one table of keys. Reading goes
 * from `LoadProfile` through `ParseProfile` to `Apply`, which checks a value against its key's row
 * and stores it through the row's setter. Writing and comparing walk the same table through the
 * getters, so a new row takes part in all of them. `Profile::keys` records which keys a file
 * named, which keeps defaults out of comparisons. `ProfileUse::Verify` accepts more numbers than
 * the other uses, as a unit may report values that the named limits exclude.
 */
#include "profile.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "protocol/overlay_text.h"
#include "storage/regular_file.h"

namespace ctl {

namespace {

using protocol::SettingsModel;

enum class Kind { Text, Number, Switch, Choice };

// One profile key: its JSON form, its limits and where it lives in the settings model.
struct KeySpec {
    const char* name;
    Kind kind;
    // For a text key `high` is the greatest length instead, counted after the line ends are
    // converted.
    int low = 0;  // Number
    int high = 0;
    // The order is part of the data: moving or inserting a name changes the number that the names
    // after it stand for.
    std::vector<const char*> choices;  // Choice: the value is the position in this list
    // A key with false here is left out of written profiles and comparisons; `UncomparedKeys`
    // names it if the profile gave it.
    bool reported = true;              // part of the unit's settings reply
    // Null for the text key, which `Apply` stores itself; the loops that call the getter skip it
    // because it is not reported.
    int (*get)(const SettingsModel&) = nullptr;
    void (*set)(SettingsModel&, int) = nullptr;
    // The upper limit for numbers in Verify use: a one-byte unsigned field gives 255, a 32-bit one
    // is cut to 16777215.
    int lineMax = 0;
};

// The getter, the setter and the largest number the field holds on the line (24 bits at most).
#define TN26_FIELD(member)                                                                    \
    [](const SettingsModel& m) { return int(m.member); },                                     \
        [](SettingsModel& m, int v) { m.member = static_cast<decltype(m.member)>(v); },       \
        int(std::min<long long>(std::numeric_limits<decltype(SettingsModel{}.member)>::max(), \
                                0xFFFFFF))

// Built on the first call and shared afterwards. The order of the rows is the order of keys in a
// written profile, in the list of differences and in the message about an unknown key.
// `TN26_FIELD` fills the last three members of a row at once.
const std::vector<KeySpec>& Keys() {
    static const std::vector<KeySpec> keys{
        {"text", Kind::Text, 0, protocol::kOverlayTextLimit, {}, false},
        {"text_row", Kind::Number, 1, 12, {}, false, TN26_FIELD(textRow)},
        {"text_column", Kind::Number, 1, 24, {}, false, TN26_FIELD(textColumn)},
        {"text_shown", Kind::Switch, 0, 1, {}, true, TN26_FIELD(values.textDisplay)},
        {"value_row", Kind::Number, 1, 12, {}, true, TN26_FIELD(values.valueRow)},
        {"value_column", Kind::Number, 1, 24, {}, true, TN26_FIELD(values.valueColumn)},
        {"time_row", Kind::Number, 1, 12, {}, true, TN26_FIELD(values.timeRow)},
        {"time_column", Kind::Number, 1, 24, {}, true, TN26_FIELD(values.timeColumn)},
        {"time_shown", Kind::Switch, 0, 1, {}, true, TN26_FIELD(values.timeDisplay)},
        {"time_mode",
         Kind::Choice,
         0,
         0,
         {"year-second", "month-second", "hour-second"},
         true,
         TN26_FIELD(values.timeMode)},
        {"horizontal_shift", Kind::Number, 0, 63, {}, true, TN26_FIELD(values.horizontalShift)},
        {"vertical_shift", Kind::Number, 0, 63, {}, true, TN26_FIELD(values.verticalShift)},
        {"line_spacing", Kind::Number, 0, 15, {}, true, TN26_FIELD(values.lineSpacing)},
        {"character_width",
         Kind::Choice,
         0,
         0,
         {"widest", "wider", "narrower", "narrowest"},
         true,
         TN26_FIELD(values.charWidth)},
        {"counting", Kind::Choice, 0, 0, {"forward", "both"}, true, TN26_FIELD(values.direction)},
        {"pulses_per_revolution",
         Kind::Number,
         1,
         protocol::kPulsesLimit,
         {},
         true,
         TN26_FIELD(values.pulses)},
        {"circumference_mm",
         Kind::Number,
         1,
         protocol::kCircumferenceLimit,
         {},
         true,
         TN26_FIELD(values.circumference)},
        {"alarm_mm", Kind::Number, 1, protocol::kAlarmLimit, {}, true, TN26_FIELD(values.alarm)},
        {"range", Kind::Choice, 0, 0, {"1km", "10km"}, false, TN26_FIELD(values.range)},
    };
    return keys;
}

#undef TN26_FIELD

// What `verify` takes besides the window's values: any number the unit could report.
QString AnyReported(const KeySpec& key, ProfileUse use) {
    return use == ProfileUse::Verify
               ? QStringLiteral(" or a whole number from 0 to %1").arg(key.lineMax)
               : QString();
}

// Describes in words what `KeyNumber` and `Apply` accept, so a change to either must be made here
// too.
QString Allowed(const KeySpec& key, ProfileUse use) {
    switch (key.kind) {
        case Kind::Text:
            return QStringLiteral(
                       "a string of up to %1 characters, \"\\n\" between lines "
                       "(a line break counts two)")
                .arg(key.high);
        case Kind::Number:
            return use == ProfileUse::Verify
                       ? QStringLiteral("a whole number from 0 to %1").arg(key.lineMax)
                       : QStringLiteral("a whole number from %1 to %2").arg(key.low).arg(key.high);
        case Kind::Switch:
            return QStringLiteral("true or false") + AnyReported(key, use);
        case Kind::Choice: {
            QStringList names;
            for (const char* name : key.choices) {
                names << QStringLiteral("\"%1\"").arg(QLatin1String(name));
            }
            return QStringLiteral("one of ") + names.join(QStringLiteral(", ")) +
                   AnyReported(key, use);
        }
    }
    return {};
}

// The text as it goes to the unit: CR LF between lines, whichever line ends the file used.
std::u16string UnitText(QString text) {
    // CR LF pairs go first, or each would turn into two breaks. "a\r\nb\rc" becomes "a\nb\nc" and
    // then "a\r\nb\r\nc", which is 7 characters long.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QChar(u'\r'), QChar(u'\n'));
    text.replace(QChar(u'\n'), QStringLiteral("\r\n"));
    return text.toStdU16String();
}

std::optional<int> WholeNumber(const QJsonValue& value, int low, int high) {
    if (!value.isDouble()) {
        return std::nullopt;
    }
    const double number = value.toDouble();
    // JSON has one number type, so 12.0 passes as 12 while 12.5 is refused. The range is checked
    // before the cast, because casting a double too large for an int is undefined.
    if (std::floor(number) != number || number < low || number > high) {
        return std::nullopt;
    }
    return static_cast<int>(number);
}

// The number the value stands for under this key, if it is one the key allows.
std::optional<int> KeyNumber(const KeySpec& key, const QJsonValue& value, ProfileUse use) {
    if (key.kind == Kind::Number) {
        return use == ProfileUse::Verify ? WholeNumber(value, 0, key.lineMax)
                                         : WholeNumber(value, key.low, key.high);
    }
    if (key.kind == Kind::Switch && value.isBool()) {
        return value.toBool() ? 1 : 0;
    }
    if (key.kind == Kind::Choice && value.isString()) {
        // Names must match exactly, including case. For "time_mode", "hour-second" is the third
        // name and gives 2.
        for (std::size_t i = 0; i < key.choices.size(); ++i) {
            if (value.toString() == QLatin1String(key.choices[i])) {
                return static_cast<int>(i);
            }
        }
    }
    // Reached by switches and choices given as plain numbers, which are accepted only for
    // comparing with a unit.
    if (use == ProfileUse::Verify && value.isDouble()) {
        return WholeNumber(value, 0, key.lineMax);
    }
    return std::nullopt;
}

// A model number in its profile form; a number the key has no name for stays a number.
QJsonValue ProfileValue(const KeySpec& key, int number) {
    // The reverse of `KeyNumber`: a "time_mode" of 2 becomes "hour-second", while 3 has no name
    // and stays 3. Such a bare number can be read back only in Verify use.
    if (key.kind == Kind::Switch && (number == 0 || number == 1)) {
        return number == 1;
    }
    if (key.kind == Kind::Choice && number >= 0 && number < static_cast<int>(key.choices.size())) {
        return QString::fromLatin1(key.choices[static_cast<std::size_t>(number)]);
    }
    return number;
}

QString NotAllowed(const QString& fileName, const KeySpec& key, const QString& what,
                   ProfileUse use) {
    // The four strings go in through one call, so a "%1" inside a file name or value is not taken
    // for a placeholder.
    return QStringLiteral("%1: key \"%2\": %3 is not allowed; allowed: %4")
        .arg(fileName, QLatin1String(key.name), what, Allowed(key, use));
}

QString KnownKeys() {
    QStringList names;
    for (const KeySpec& key : Keys()) {
        names << QLatin1String(key.name);
    }
    return names.join(QStringLiteral(", "));
}

// Applies one key's value to the profile; the error, or empty.
QString Apply(const QString& fileName, const KeySpec& key, const QJsonValue& value, ProfileUse use,
              Profile& profile) {
    if (key.kind == Kind::Text) {
        if (!value.isString()) {
            return NotAllowed(fileName, key, JsonText(value), use);
        }
        // The length is measured on the converted text, so a lone "\n" in the file counts two. It
        // is counted in UTF-16 units, so a character outside the basic plane counts two as well.
        std::u16string text = UnitText(value.toString());
        if (static_cast<int>(text.size()) > key.high) {
            return NotAllowed(fileName, key,
                              QStringLiteral("a text of %1 characters").arg(text.size()), use);
        }
        profile.model.text = std::move(text);
        return {};
    }
    const std::optional<int> number = KeyNumber(key, value, use);
    if (!number) {
        return NotAllowed(fileName, key, JsonText(value), use);
    }
    // The setter casts without a check of its own; the number must have passed `KeyNumber` first.
    key.set(profile.model, *number);
    return {};
}

}  // namespace

QString JsonText(const QJsonValue& value) {
    // A document holds an array or an object, not a bare value, so the value is wrapped in an
    // array and the brackets are cut off: [true] gives true.
    const QByteArray array = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(array.mid(1, array.size() - 2));
}

ProfileLoad LoadProfile(const QString& path, ProfileUse use) {
    // A regular file only (a FIFO would block, /dev/zero never end), and at most this much.
    constexpr qint64 kProfileLimit = 1024 * 1024;
    // The result has either a failure or content, so the content is used only once the failure is
    // ruled out.
    const storage::ReadResult read = storage::ReadNamedFile(path, kProfileLimit);
    if (read.failure) {
        ProfileLoad load;
        load.error = QStringLiteral("%1: cannot be read: %2")
                         .arg(path, storage::EnglishReason(*read.failure));
        return load;
    }
    return ParseProfile(path, *read.content, use);
}

// Stops at the first error. The profile may then already hold the keys applied before it, so a
// caller must look at `error` before using it. An empty object is valid and names no keys.
ProfileLoad ParseProfile(const QString& fileName, const QByteArray& content, ProfileUse use) {
    ProfileLoad load;
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(content, &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        load.error = QStringLiteral("%1: not valid JSON at character %2: %3")
                         .arg(fileName)
                         .arg(parseError.offset)
                         .arg(parseError.errorString());
        return load;
    }
    if (!document.isObject()) {
        load.error = QStringLiteral("%1: a profile is one JSON object ({\"key\": value, ...})")
                         .arg(fileName);
        return load;
    }
    const QJsonObject object = document.object();
    // The object hands out its keys sorted by name, so with several mistakes the one reported need
    // not be the first in the file.
    for (auto entry = object.begin(); entry != object.end(); ++entry) {
        const auto& keys = Keys();
        const auto key = std::find_if(keys.begin(), keys.end(), [&](const KeySpec& k) {
            return entry.key() == QLatin1String(k.name);
        });
        if (key == keys.end()) {
            load.error = QStringLiteral("%1: unknown key \"%2\"; the keys are: %3")
                             .arg(fileName, entry.key(), KnownKeys());
            return load;
        }
        load.error = Apply(fileName, *key, entry.value(), use, load.profile);
        if (!load.error.isEmpty()) {
            return load;
        }
        // Recorded only after the value was accepted; without it, a key left out could not be told
        // from one set to its default.
        load.profile.keys.insert(key->name);
    }
    return load;
}

QJsonObject ReportedProfile(const protocol::SettingsValues& values) {
    // The getters take a whole model, so the values are wrapped in one. Its other members keep
    // their defaults and are not read, as their keys are not reported.
    SettingsModel model;
    model.values = values;
    QJsonObject object;
    for (const KeySpec& key : Keys()) {
        if (key.reported) {
            object.insert(QLatin1String(key.name), ProfileValue(key, key.get(model)));
        }
    }
    return object;
}

// Builds the object by hand because a `QJsonObject` would sort the keys by name; this way they
// keep the order of the table. Each value still goes through `JsonText`, which quotes names and
// leaves numbers bare.
QByteArray ProfileFileText(const protocol::SettingsValues& values) {
    SettingsModel model;
    model.values = values;
    QStringList lines;
    for (const KeySpec& key : Keys()) {
        if (key.reported) {
            lines << QStringLiteral("    \"%1\": %2")
                         .arg(QLatin1String(key.name), JsonText(ProfileValue(key, key.get(model))));
        }
    }
    return (QStringLiteral("{\n") + lines.join(QStringLiteral(",\n")) + QStringLiteral("\n}\n"))
        .toUtf8();
}

QStringList UncomparedKeys(const Profile& profile) {
    QStringList names;
    for (const KeySpec& key : Keys()) {
        if (!key.reported && profile.keys.contains(key.name)) {
            names << QLatin1String(key.name);
        }
    }
    return names;
}

// Compares the stored numbers, not their JSON forms, so a switch given as 1 equals one given as
// true. Keys that the profile does not name are skipped, or their defaults would show up as
// differences. A profile with 100 pulses against a unit with 120 yields one entry holding both;
// equal settings yield an empty list.
std::vector<Difference> Differences(const Profile& profile, const protocol::SettingsValues& unit) {
    SettingsModel unitModel;
    unitModel.values = unit;
    std::vector<Difference> differences;
    for (const KeySpec& key : Keys()) {
        if (!key.reported || !profile.keys.contains(key.name)) {
            continue;
        }
        const int wanted = key.get(profile.model);
        const int found = key.get(unitModel);
        if (wanted != found) {
            differences.push_back({key.name, ProfileValue(key, wanted), ProfileValue(key, found)});
        }
    }
    return differences;
}

}  // namespace ctl
