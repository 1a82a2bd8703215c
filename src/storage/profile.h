#pragma once

#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <set>
#include <string>
#include <vector>

#include "protocol/settings_model.h"

namespace storage {

// A profile as read from its file: the settings model with every key the file gives applied over
// the window's first-run defaults, and which keys the file gave.
struct Profile {
    protocol::SettingsModel model = protocol::DefaultSettingsModel();
    std::set<std::string> keys;
};

struct ProfileLoad {
    Profile profile;
    // Empty when the file was good; else names the file, the key and what is allowed.
    QString error;
    // What a good file will do that its author may not expect: the first-run values taken for a
    // text it does not give.
    QStringList notes;
};

enum class ProfileUse {
    Write,   // every value within the window's limits
    Verify,  // also any number the unit could report, so that what `read` gave verifies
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
