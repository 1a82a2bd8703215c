#pragma once

#include <QJsonObject>
#include <QJsonParseError>
#include <QString>
#include <QStringList>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "protocol/settings_fields.h"
#include "protocol/settings_model.h"
#include "storage/file_failure.h"

namespace storage {

// A profile as read from its file: the settings model with every key the file gives applied over
// the window's first-run defaults, and which keys the file gave.
struct Profile {
    protocol::SettingsModel model = protocol::DefaultSettingsModel();
    std::set<std::string> keys;
};

enum class ProfileUse {
    Write,   // every value within the window's limits
    Verify,  // also any number the unit could report, so that what `read` gave verifies
};

// Why a profile cannot be used, and what it names, so that each program words it in its own
// language.
enum class ProfileProblem {
    Unreadable,        // `file` says why
    Empty,             // nothing but white space
    NotJson,           // `json` says where and why
    NotObject,         // valid JSON, but not one object
    KeyTwice,          // `key`
    UnknownKey,        // `key`; `nearest`, when it looks like a slip of one of ours
    ValueNotAllowed,   // `key`, its `value` as JSON; `field` and `use` say what is allowed
    ControlCharacter,  // in the text: `character`, on `line` at `column`
    TextTooLong,       // the text is `length` characters as the unit takes it
};

struct ProfileFailure {
    ProfileProblem problem = ProfileProblem::NotObject;
    QString fileName;
    std::optional<FileFailure> file;
    QJsonParseError json{};
    // The key and the value as a message may quote them: escaped, and cut short.
    QString key;
    QString value;
    QString nearest;
    const protocol::SettingsField* field = nullptr;  // nullptr: the text
    ProfileUse use = ProfileUse::Write;
    char16_t character = 0;
    int line = 0;
    int column = 0;
    qsizetype length = 0;
};

// The failure in tn26ctl's words: names the file, the key and what is allowed.
QString EnglishMessage(const ProfileFailure& failure);

// The keys a profile may give, the text first: "text", then the key list's.
QStringList KnownKeyNames();

struct ProfileLoad {
    Profile profile;
    // Absent when the file was good.
    std::optional<ProfileFailure> failure;
    // What a good file will do that its author may not expect: the first-run values taken for
    // the keys a unit cannot report that it does not give.
    QStringList notes;
};

// Reads and checks a profile file: valid JSON, one object, known keys, values of the right type
// within their limits.
ProfileLoad LoadProfile(const QString& path, ProfileUse use);
ProfileLoad ParseProfile(const QString& fileName, const QByteArray& content, ProfileUse use);

// The keys that the unit does not report, so that `read` leaves them out: "text, text_row, ...".
QStringList UnreportedKeys();

// The keys the unit reports in its settings reply, as a profile object.
QJsonObject ReportedProfile(const protocol::SettingsValues& values);
// The same as a human-editable file: one key a line, in the order of the key list.
QByteArray ProfileFileText(const protocol::SettingsValues& values);
// Everything a write sends, as a file the reader takes back: the text ("\n" between its lines),
// then every key in the order of the key list. The unit address is not a profile's.
QByteArray WholeProfileFileText(const protocol::SettingsModel& model);

// A value as it is written in JSON: 12, true, "both".
QString JsonText(const QJsonValue& value);

struct Difference {
    std::string key;
    QJsonValue profile;
    QJsonValue unit;
};
// The keys the profile gives that the unit does not report, so that verify cannot compare them.
QStringList UncomparedKeys(const Profile& profile);
// The reported keys the profile gives whose values differ from the unit's.
std::vector<Difference> Differences(const Profile& profile, const protocol::SettingsValues& unit);

}  // namespace storage
