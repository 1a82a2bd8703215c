/*
 * Reads a JSON profile into a settings model and writes settings back as profile text, with the
 * field table supplying the keys, limits and choice names for both directions. Loading fetches the
 * bytes, parsing checks the document's form and then applies one key after another, and the first
 * failure ends it. A failure is kept as data and turned into a sentence separately. The set of
 * keys the profile gave is kept beside the model, because later steps must tell a given value from
 * a default: it decides what is noted as going out unasked and what is compared with a unit.
 */
#include "storage/profile.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <optional>
#include <set>
#include <vector>

#include "protocol/settings_fields.h"
#include "storage/regular_file.h"
#include "storage/shown_text.h"

namespace storage {

namespace {

using protocol::FieldKind;
using protocol::SettingsField;
using protocol::SettingsModel;

// The most of a key or a value a message quotes: any key of ours is far shorter, and a message
// that quotes a whole file's worth of key freezes the box that shows it.
constexpr qsizetype kShownKeyLength = 64;

// The result is a view of the key's own characters, so the key must outlive it; the field table's
// literals do. Latin-1 suffices because the table's keys and choice names are plain ASCII.
QLatin1String KeyName(std::string_view key) {
    return QLatin1String(key.data(), static_cast<qsizetype>(key.size()));
}

QString AllowedText() {
    return QStringLiteral(
               "a string of up to %1 characters, \"\\n\" between lines "
               "(a line break counts two), no other control character")
        .arg(protocol::kTextField.limit);
}

// What `verify` takes besides the window's values: any number the unit could report.
QString AnyReported(const SettingsField& field, ProfileUse use) {
    return use == ProfileUse::Verify
               ? QStringLiteral(" or a whole number from 0 to %1").arg(protocol::LineMax(field))
               : QString();
}

// Describes in words what FieldNumber accepts, so the two must change together or a message will
// advise a value that is then refused.
QString Allowed(const SettingsField& field, ProfileUse use) {
    switch (field.kind) {
        case FieldKind::Number: {
            const protocol::FieldLimits limits = protocol::LimitsOf(field);
            // Verifying widens a number to all its bytes can carry: pulses_per_revolution, two
            // bytes wide, is 1 to 8000 for writing but 0 to 65535 here. That range already holds
            // 0, so the never-set case needs no words of its own.
            return use == ProfileUse::Verify
                       ? QStringLiteral("a whole number from 0 to %1").arg(protocol::LineMax(field))
                       : QStringLiteral("a whole number from %1 to %2%3")
                             .arg(limits.low)
                             .arg(limits.high)
                             .arg(field.zeroWhenUnset ? QStringLiteral(", or 0 (never set)")
                                                      : QString());
        }
        case FieldKind::Switch:
            return QStringLiteral("true or false") + AnyReported(field, use);
        case FieldKind::Choice: {
            QStringList names;
            for (std::string_view name : field.choices) {
                names << QStringLiteral("\"%1\"").arg(KeyName(name));
            }
            return QStringLiteral("one of ") + names.join(QStringLiteral(", ")) +
                   AnyReported(field, use);
        }
    }
    return {};
}

// The text as it goes to the unit: CR LF between lines, whichever line ends the file used.
std::u16string UnitText(QString text) {
    // CR LF pairs are folded first; were a lone CR replaced before them, each pair would become
    // two line breaks. "a\r\nb\rc" turns into "a\nb\nc" and then "a\r\nb\r\nc".
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QChar(u'\r'), QChar(u'\n'));
    text.replace(QChar(u'\n'), QStringLiteral("\r\n"));
    return text.toStdU16String();
}

std::optional<std::uint32_t> WholeNumber(const QJsonValue& value, std::uint32_t low,
                                         std::uint32_t high) {
    if (!value.isDouble()) {
        return std::nullopt;
    }
    const double number = value.toDouble();
    // JSON has no integer type, so 12.0 passes as 12 while 12.5 is refused. The range is tested
    // before the cast, since converting a double that does not fit the target is undefined.
    if (std::floor(number) != number || number < low || number > high) {
        return std::nullopt;
    }
    return static_cast<std::uint32_t>(number);
}

// The number the value stands for under this key, if it is one the key allows.
std::optional<std::uint32_t> FieldNumber(const SettingsField& field, const QJsonValue& value,
                                         ProfileUse use) {
    if (field.kind == FieldKind::Number) {
        const protocol::FieldLimits limits = protocol::LimitsOf(field);
        if (use == ProfileUse::Verify) {
            return WholeNumber(value, 0, protocol::LineMax(field));
        }
        // The test is whether WholeNumber returned anything, not whether the number is nonzero:
        // for 0 it returns an optional that holds 0, which counts as true. This lets alarm_mm be 0
        // although its lower limit is 1.
        if (field.zeroWhenUnset && WholeNumber(value, 0, 0)) {
            return 0;
        }
        return WholeNumber(value, limits.low, limits.high);
    }
    if (field.kind == FieldKind::Switch && value.isBool()) {
        return value.toBool() ? 1 : 0;
    }
    if (field.kind == FieldKind::Choice && value.isString()) {
        for (std::size_t i = 0; i < field.choices.size(); ++i) {
            // A name must match exactly, case included. Its position in the list is the model's
            // number, so "both" under "counting" gives 1.
            if (value.toString() == KeyName(field.choices[i])) {
                return static_cast<std::uint32_t>(i);
            }
        }
    }
    // A unit can report a switch or choice number that has no name, and ProfileValue writes such a
    // number as it is. Verifying must read it back, so plain numbers are taken here; for writing
    // they fall through and are refused.
    if (use == ProfileUse::Verify && value.isDouble()) {
        return WholeNumber(value, 0, protocol::LineMax(field));
    }
    return std::nullopt;
}

// A model number in its profile form; a number the key has no name for stays a number.
QJsonValue ProfileValue(const SettingsField& field, std::uint32_t number) {
    // The reverse of FieldNumber: a switch holding 1 becomes true, but one holding 2 is written as
    // 2, so an odd value from a unit stays visible instead of passing for true.
    if (field.kind == FieldKind::Switch && number <= 1) {
        return number == 1;
    }
    if (field.kind == FieldKind::Choice && number < field.choices.size()) {
        return QString(KeyName(field.choices[number]));
    }
    return static_cast<qint64>(number);
}

ProfileFailure Failure(ProfileProblem problem, const QString& fileName) {
    ProfileFailure failure;
    failure.problem = problem;
    failure.fileName = fileName;
    return failure;
}

ProfileFailure NotAllowed(ProfileProblem problem, const QString& fileName,
                          const SettingsField* field, ProfileUse use) {
    ProfileFailure failure = Failure(problem, fileName);
    // A null field stands for the text, which has no row in the field table; EnglishMessage reads
    // the null the same way when it picks the allowed values.
    failure.key = KeyName(field ? field->key : protocol::kTextField.key);
    failure.field = field;
    failure.use = use;
    return failure;
}

ProfileFailure ValueNotAllowed(const QString& fileName, const SettingsField* field,
                               const QJsonValue& value, ProfileUse use) {
    ProfileFailure failure = NotAllowed(ProfileProblem::ValueNotAllowed, fileName, field, use);
    failure.value = ShownText(JsonText(value), kShownKeyLength);
    return failure;
}

// The first key that the top-level object of a valid JSON document gives twice, if any; the JSON
// reader itself keeps the last silently.
std::optional<QString> DuplicateKey(const QByteArray& json) {
    // Walks the raw bytes, because a parsed object no longer shows that a key came twice. It does
    // no checking of its own and counts on the content having been parsed as valid JSON before.
    std::set<QString> seen;
    int depth = 0;
    for (qsizetype i = 0; i < json.size(); ++i) {
        const char c = json[i];
        if (c == '{' || c == '[') {
            ++depth;
        } else if (c == '}' || c == ']') {
            --depth;
        } else if (c == '"') {
            const qsizetype start = i;
            // Runs to the closing quote, so brackets and colons inside a string never reach the
            // depth count. A backslash takes the next byte with it, which keeps an escaped quote
            // from ending the string.
            for (++i; i < json.size() && json[i] != '"'; ++i) {
                i += json[i] == '\\' ? 1 : 0;
            }
            qsizetype next = i + 1;
            while (next < json.size() && QChar::isSpace(static_cast<uchar>(json[next]))) {
                ++next;
            }
            // In valid JSON a string followed by a colon is a key and any other string is a value.
            // Depth 1 limits this to the outermost object; keys of nested objects are left alone.
            if (depth == 1 && next < json.size() && json[next] == ':') {
                const QString key =
                    QJsonDocument::fromJson('[' + json.mid(start, i - start + 1) + ']')
                        .array()
                        .first()
                        .toString();
                if (!seen.insert(key).second) {
                    return key;
                }
            }
        }
    }
    return std::nullopt;
}

// Where the text has a control character other than a line break; nothing when none.
std::optional<ProfileFailure> ControlCharacterIn(const QString& fileName, const QString& text) {
    int line = 1;
    int column = 0;
    for (const QChar c : text) {
        if (c == QChar(u'\n')) {
            ++line;
            column = 0;
            continue;
        }
        ++column;
        const char16_t code = c.unicode();
        // A CR passes because UnitText turns it into a line break. A tab is refused like the other
        // codes below 0x20, as are DEL and the range up to 0x9F.
        if (code != u'\r' && (code < 0x20 || (code >= 0x7F && code <= 0x9F))) {
            ProfileFailure failure =
                NotAllowed(ProfileProblem::ControlCharacter, fileName, nullptr, ProfileUse::Write);
            failure.character = code;
            failure.line = line;
            failure.column = column;
            return failure;
        }
    }
    return std::nullopt;
}

// The keys the unit does not report that the profile does not give go out with the window's
// first-run values; a reader of `read`'s profile may not expect that.
QString FirstRunNote(const QString& fileName, const Profile& profile) {
    const SettingsModel defaults = protocol::DefaultSettingsModel();
    QStringList values;
    if (!profile.keys.contains(std::string(protocol::kTextField.key))) {
        // Both values go into one arg call, which fills the places in a single pass; a "%1" inside
        // the text is then kept as text and not taken for a place to fill.
        values << QStringLiteral("%1 %2").arg(
            KeyName(protocol::kTextField.key),
            JsonText(QString::fromStdU16String(defaults.*protocol::kTextField.member)));
    }
    for (const SettingsField& field : protocol::kSettingsFields) {
        // Reported fields are passed over, so besides the text this can name text_row, text_column
        // and range.
        if (!field.reported && !profile.keys.contains(std::string(field.key))) {
            values << QStringLiteral("%1 %2").arg(
                KeyName(field.key), JsonText(ProfileValue(field, field.access.get(defaults))));
        }
    }
    if (values.isEmpty()) {
        return {};
    }
    return QStringLiteral(
               "%1 does not give every key a unit cannot report: the first-run values "
               "go out: %2")
        .arg(fileName, values.join(QStringLiteral(", ")));
}

// Letters to insert, delete or replace to turn one word into the other.
qsizetype EditDistance(const QString& from, const QString& to) {
    // One row of the usual distance table is enough: after round i, row[j] is the distance between
    // the first i letters of `from` and the first j of `to`. Before the first round it is j, the
    // letters to insert into an empty word.
    std::vector<qsizetype> row(static_cast<std::size_t>(to.size()) + 1);
    for (qsizetype j = 0; j <= to.size(); ++j) {
        row[static_cast<std::size_t>(j)] = j;
    }
    for (qsizetype i = 1; i <= from.size(); ++i) {
        // Keeps the previous round's value one place to the left, which the row is about to
        // overwrite and the replacement step still needs.
        qsizetype diagonal = row[0];
        row[0] = i;
        for (qsizetype j = 1; j <= to.size(); ++j) {
            const auto at = static_cast<std::size_t>(j);
            const qsizetype replaced = diagonal + (from[i - 1] == to[j - 1] ? 0 : 1);
            diagonal = row[at];
            // The three ways on are replacing or keeping the letter, deleting one of `from`, and
            // inserting one of `to`. Two swapped letters cost 2, so "rnage" is 2 away from
            // "range".
            row[at] = std::min({replaced, row[at] + 1, row[at - 1] + 1});
        }
    }
    return row.back();
}

// The known key a mistyped one most likely meant: the nearest by letters, when it is near enough
// (a third of the word) to be a slip rather than another word.
std::optional<QString> NearestKey(const QString& key) {
    std::optional<QString> nearest;
    // One more than the largest distance allowed, as the loop asks for strictly less. A key of 5
    // letters may be off by 2, one of 15 by 5; on a tie the earlier key in the list stays.
    qsizetype best = std::max<qsizetype>(2, key.size() / 3) + 1;
    for (const QString& name : KnownKeyNames()) {
        // Only the typed key is lowered; the known keys are lower case already, so wrong capitals
        // cost nothing.
        const qsizetype distance = EditDistance(key.toLower(), name);
        if (distance < best) {
            best = distance;
            nearest = name;
        }
    }
    return nearest;
}

ProfileFailure UnknownKey(const QString& fileName, const QString& key) {
    ProfileFailure failure = Failure(ProfileProblem::UnknownKey, fileName);
    failure.key = ShownText(key, kShownKeyLength);
    // A key longer than any quoted is no slip of one of ours, and comparing it letter by letter
    // with each would take long.
    if (key.size() <= kShownKeyLength) {
        failure.nearest = NearestKey(key).value_or(QString());
    }
    return failure;
}

// Applies the text's value to the profile; the failure, if any.
std::optional<ProfileFailure> ApplyText(const QString& fileName, const QJsonValue& value,
                                        Profile& profile) {
    if (!value.isString()) {
        return ValueNotAllowed(fileName, nullptr, value, ProfileUse::Write);
    }
    // Looks at the string as the profile gave it, before line ends are converted, so the reported
    // line and character match what the user wrote.
    if (std::optional<ProfileFailure> control = ControlCharacterIn(fileName, value.toString())) {
        return control;
    }
    // Converted before it is measured, since a line break counts two towards the limit. The length
    // is in UTF-16 units, so a character outside the basic plane counts two as well.
    std::u16string text = UnitText(value.toString());
    if (static_cast<int>(text.size()) > protocol::kTextField.limit) {
        ProfileFailure failure =
            NotAllowed(ProfileProblem::TextTooLong, fileName, nullptr, ProfileUse::Write);
        failure.length = static_cast<qsizetype>(text.size());
        return failure;
    }
    profile.model.*protocol::kTextField.member = std::move(text);
    return std::nullopt;
}

// Applies one number's value to the profile; the failure, if any.
std::optional<ProfileFailure> Apply(const QString& fileName, const SettingsField& field,
                                    const QJsonValue& value, ProfileUse use, Profile& profile) {
    const std::optional<std::uint32_t> number = FieldNumber(field, value, use);
    if (!number) {
        return ValueNotAllowed(fileName, &field, value, use);
    }
    // The setter casts to the member's type without a check of its own. What keeps the number from
    // being cut is FieldNumber's range, together with the table's compile-time check that a
    // field's bytes never carry more than its member holds.
    field.access.set(profile.model, *number);
    return std::nullopt;
}

// The row of a key; nullptr for a key no field has.
const SettingsField* FieldOf(const QString& key) {
    for (const SettingsField& field : protocol::kSettingsFields) {
        if (key == KeyName(field.key)) {
            return &field;
        }
    }
    // The text's key ends here too, so a caller must ask about it separately before calling a key
    // unknown.
    return nullptr;
}

QString KeyLine(std::string_view key, const QJsonValue& value) {
    return QStringLiteral("    \"%1\": %2").arg(KeyName(key), JsonText(value));
}

// One key a line, the text first when it is given, then the fields `wanted` picks in the order of
// the key list.
template <typename Wanted>
QByteArray FileText(const SettingsModel& model, Wanted wanted, bool withText) {
    QStringList lines;
    if (withText) {
        QString text = QString::fromStdU16String(model.*protocol::kTextField.member);
        // Written with single line feeds, which appear as "\n" in the file; UnitText puts the CR
        // LF back when the profile is read.
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        lines << KeyLine(protocol::kTextField.key, text);
    }
    for (const SettingsField& field : protocol::kSettingsFields) {
        if (wanted(field)) {
            lines << KeyLine(field.key, ProfileValue(field, field.access.get(model)));
        }
    }
    // Joining puts commas between the lines only, as JSON allows none after the last key.
    return (QStringLiteral("{\n") + lines.join(QStringLiteral(",\n")) + QStringLiteral("\n}\n"))
        .toUtf8();
}

}  // namespace

QString JsonText(const QJsonValue& value) {
    // A JSON document holds an array or an object at its top, not a bare value, so the value
    // travels in an array of one and the two brackets are cut off again. Strings keep their quotes
    // and escapes.
    const QByteArray array = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(array.mid(1, array.size() - 2));
}

ProfileLoad LoadProfile(const QString& path, ProfileUse use) {
    // A regular file only (a FIFO would block, /dev/zero never end), and at most this much.
    constexpr qint64 kProfileLimit = 1024 * 1024;
    const storage::ReadResult read = storage::ReadNamedFile(path, kProfileLimit);
    if (read.failure) {
        ProfileLoad load;
        load.failure = Failure(ProfileProblem::Unreadable, path);
        // The file's own failure goes along inside the profile's; EnglishMessage dereferences it
        // for an unreadable profile, so it must be set here.
        load.failure->file = read.failure;
        return load;
    }
    return ParseProfile(path, *read.content, use);
}

ProfileLoad ParseProfile(const QString& fileName, const QByteArray& content, ProfileUse use) {
    ProfileLoad load;
    // Blank content is caught before parsing, so that the user is told the file is empty instead
    // of getting the JSON reader's complaint.
    if (content.trimmed().isEmpty()) {
        load.failure = Failure(ProfileProblem::Empty, fileName);
        return load;
    }
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(content, &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        load.failure = Failure(ProfileProblem::NotJson, fileName);
        load.failure->json = parseError;
        return load;
    }
    if (!document.isObject()) {
        load.failure = Failure(ProfileProblem::NotObject, fileName);
        return load;
    }
    // Must stand after the parse, because the scan relies on valid JSON, and before the object is
    // used, because that has already dropped one of the two values.
    if (const std::optional<QString> twice = DuplicateKey(content)) {
        load.failure = Failure(ProfileProblem::KeyTwice, fileName);
        load.failure->key = ShownText(*twice, kShownKeyLength);
        return load;
    }
    const QJsonObject object = document.object();
    // The object hands out its keys sorted, not in file order, so with several bad keys the one
    // reported is the first by name.
    for (auto entry = object.begin(); entry != object.end(); ++entry) {
        const SettingsField* field = FieldOf(entry.key());
        const bool isText = entry.key() == KeyName(protocol::kTextField.key);
        if (!field && !isText) {
            load.failure = UnknownKey(fileName, entry.key());
            return load;
        }
        // Keys applied before a failure stay in the model, so a caller must look at `failure`
        // before using the profile.
        load.failure = field ? Apply(fileName, *field, entry.value(), use, load.profile)
                             : ApplyText(fileName, entry.value(), load.profile);
        if (load.failure) {
            return load;
        }
        // Recorded once the value has been accepted; FirstRunNote, UncomparedKeys and Differences
        // all go by this set.
        load.profile.keys.insert(entry.key().toStdString());
    }
    // Leaving keys out is a note and not a failure: even an empty object loads, with all the
    // unreported keys named in the note.
    if (const QString note = FirstRunNote(fileName, load.profile); !note.isEmpty()) {
        load.notes << note;
    }
    return load;
}

QString EnglishMessage(const ProfileFailure& failure) {
    const QString& fileName = failure.fileName;
    switch (failure.problem) {
        case ProfileProblem::Unreadable:
            return QStringLiteral("%1: cannot be read: %2")
                .arg(fileName, EnglishReason(*failure.file));
        case ProfileProblem::Empty:
            return QStringLiteral(
                       "%1: the file is empty; a profile is one JSON object "
                       "({\"key\": value, ...})")
                .arg(fileName);
        case ProfileProblem::NotJson:
            return QStringLiteral("%1: not valid JSON at character %2: %3")
                .arg(fileName)
                .arg(failure.json.offset)
                .arg(failure.json.errorString());
        case ProfileProblem::NotObject:
            return QStringLiteral("%1: a profile is one JSON object ({\"key\": value, ...})")
                .arg(fileName);
        case ProfileProblem::KeyTwice:
            return QStringLiteral("%1: key \"%2\" is given twice; give each key once")
                .arg(fileName, failure.key);
        case ProfileProblem::UnknownKey: {
            const QString suggestion =
                failure.nearest.isEmpty()
                    ? QString()
                    : QStringLiteral("did you mean \"%1\"? ").arg(failure.nearest);
            // The suggestion is either empty or ends in a space, so the sentence reads on in both
            // cases.
            return QStringLiteral("%1: unknown key \"%2\"; %3the keys are: %4")
                .arg(fileName, failure.key, suggestion, KnownKeyNames().join(QStringLiteral(", ")));
        }
        // These three share the sentence at the end, which names the key, what was given and what
        // is allowed.
        case ProfileProblem::ValueNotAllowed:
        case ProfileProblem::ControlCharacter:
        case ProfileProblem::TextTooLong:
            break;
    }
    // For a refused value this is already the shortened JSON form; the other two cases carry
    // figures in its place and get their wording below.
    QString what = failure.value;
    if (failure.problem == ProfileProblem::ControlCharacter) {
        what = ShownText(QStringLiteral("the control character %1 (line %2, character %3)")
                             .arg(CodePointName(failure.character))
                             .arg(failure.line)
                             .arg(failure.column),
                         kShownKeyLength);
    } else if (failure.problem == ProfileProblem::TextTooLong) {
        what = ShownText(QStringLiteral("a text of %1 characters").arg(failure.length),
                         kShownKeyLength);
    }
    return QStringLiteral("%1: key \"%2\": %3 is not allowed; allowed: %4")
        .arg(fileName, failure.key, what,
             failure.field ? Allowed(*failure.field, failure.use) : AllowedText());
}

QStringList KnownKeyNames() {
    // The text leads, as it does in a whole profile file, so lists in messages follow the order of
    // the file.
    QStringList names{KeyName(protocol::kTextField.key)};
    for (const SettingsField& field : protocol::kSettingsFields) {
        names << KeyName(field.key);
    }
    return names;
}

QStringList UnreportedKeys() {
    QStringList names{KeyName(protocol::kTextField.key)};
    for (const SettingsField& field : protocol::kSettingsFields) {
        if (!field.reported) {
            names << KeyName(field.key);
        }
    }
    return names;
}

QJsonObject ReportedProfile(const protocol::SettingsValues& values) {
    // The field accessors take a whole model, so the values are put into one. Its other members
    // hold mere defaults, which is why the unreported fields must be left out.
    SettingsModel model;
    model.values = values;
    QJsonObject object;
    for (const SettingsField& field : protocol::kSettingsFields) {
        if (field.reported) {
            object.insert(KeyName(field.key), ProfileValue(field, field.access.get(model)));
        }
    }
    return object;
}

QByteArray ProfileFileText(const protocol::SettingsValues& values) {
    SettingsModel model;
    model.values = values;
    return FileText(
        model, [](const SettingsField& field) { return field.reported; }, false);
}

QByteArray WholeProfileFileText(const protocol::SettingsModel& model) {
    return FileText(
        model, [](const SettingsField&) { return true; }, true);
}

// The counterpart of Differences: each key a loaded profile gives is either compared there or
// named here, so none is passed over silently.
QStringList UncomparedKeys(const Profile& profile) {
    QStringList names;
    if (profile.keys.contains(std::string(protocol::kTextField.key))) {
        names << KeyName(protocol::kTextField.key);
    }
    for (const SettingsField& field : protocol::kSettingsFields) {
        if (!field.reported && profile.keys.contains(std::string(field.key))) {
            names << KeyName(field.key);
        }
    }
    return names;
}

std::vector<Difference> Differences(const Profile& profile, const protocol::SettingsValues& unit) {
    SettingsModel unitModel;
    unitModel.values = unit;
    std::vector<Difference> differences;
    for (const SettingsField& field : protocol::kSettingsFields) {
        // A reported field the profile left out is skipped; its number in the model is not
        // something the user asked for.
        if (!field.reported || !profile.keys.contains(std::string(field.key))) {
            continue;
        }
        const std::uint32_t wanted = field.access.get(profile.model);
        const std::uint32_t found = field.access.get(unitModel);
        // Numbers are compared, not their profile forms, so a switch given as true and one given
        // as 1 are equal. The forms are made for display only: time_shown wanted as 1 and found as
        // 2 shows true against 2.
        if (wanted != found) {
            differences.push_back(
                {std::string(field.key), ProfileValue(field, wanted), ProfileValue(field, found)});
        }
    }
    return differences;
}

}  // namespace storage
