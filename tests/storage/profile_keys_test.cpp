/*
 * Checks, key by key, that values in a JSON profile reach the settings field they name and that
 * values just outside the published ones are refused. A single table drives the parameterized
 * test: each value is wrapped in a one-key JSON object, parsed for writing or for verifying, and
 * read back through the field's own accessor. A second test holds that table against
 * kSettingsFields, and the last one goes the other way, from a model to a whole profile text and
 * back.
 */
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>

#include "protocol/settings_fields.h"
#include "storage/profile.h"

namespace {

using storage::ParseProfile;
using storage::ProfileUse;

// A key's values as the manual page and docs/command-line.md publish them.
struct KeyCase {
    // Must match an entry of kSettingsFields. It also ends the test's name, so it has to be unique
    // and keep to letters, digits and underscores.
    const char* key;
    // Numbers: the lowest and the highest that write takes. Switches and choices: every name, in
    // the order of the positions they stand for.
    QJsonArray accepted;
    QJsonArray refused;     // by write, just outside
    std::uint32_t lineMax;  // verify also takes any number up to this one, and not the next
};

const std::vector<KeyCase>& Cases() {
    // Built once and kept, so the begin and end iterators taken from two separate calls belong to
    // the same vector.
    static const std::vector<KeyCase> cases = {
        {"text_row", {1, 12}, {0, 13}, 255},
        {"text_column", {1, 24}, {0, 25}, 255},
        {"text_shown", {false, true}, {2, "on"}, 255},
        {"value_row", {1, 12}, {0, 13}, 255},
        {"value_column", {1, 24}, {0, 25}, 255},
        {"time_row", {1, 12}, {0, 13}, 255},
        {"time_column", {1, 24}, {0, 25}, 255},
        {"time_shown", {false, true}, {1, "off"}, 255},
        {"time_mode", {"year-second", "month-second", "hour-second"}, {3, "minute-second"}, 255},
        {"horizontal_shift", {0, 63}, {-1, 64}, 255},
        {"vertical_shift", {0, 63}, {-1, 64}, 255},
        {"line_spacing", {0, 15}, {-1, 16}, 255},
        {"character_width", {"widest", "wider", "narrower", "narrowest"}, {0, "wide"}, 255},
        {"counting", {"forward", "both"}, {1, "backward"}, 255},
        {"pulses_per_revolution", {1, 8000}, {0, 8001}, 65535},
        {"circumference_mm", {1, 8000}, {0, 8001}, 65535},
        {"alarm_mm", {0, 1, 9999999}, {-1, 10000000}, 16777215},  // 0: never set
        {"range", {"1km", "10km"}, {0, "100km"}, 255},
    };
    return cases;
}

// GoogleTest finds this by argument-dependent lookup and prints the key instead of the bytes of
// the struct.
void PrintTo(const KeyCase& c, std::ostream* out) {
    *out << c.key;
}

// Searches the table in order and returns a pointer into it, or null for an unknown key, so
// callers check before use.
const protocol::SettingsField* FieldOf(const std::string& key) {
    for (const protocol::SettingsField& field : protocol::kSettingsFields) {
        if (field.key == key) {
            return &field;
        }
    }
    return nullptr;
}

// What tn26ctl says of the load; empty when it is good.
QString Said(const storage::ProfileLoad& load) {
    return load.failure ? storage::EnglishMessage(*load.failure) : QString();
}

// The profile holds this one key and is built in memory, so a failure can only concern that key or
// its value.
storage::ProfileLoad Load(const char* key, const QJsonValue& value, ProfileUse use) {
    const QJsonObject object{{QLatin1String(key), value}};
    return ParseProfile(QStringLiteral("p.json"), QJsonDocument(object).toJson(), use);
}

class ProfileKey : public ::testing::TestWithParam<KeyCase> {};

TEST_P(ProfileKey, TakesItsPublishedValuesIntoItsFieldAndNothingBeyond) {
    const KeyCase& c = GetParam();
    const protocol::SettingsField* field = FieldOf(c.key);
    ASSERT_NE(field, nullptr);

    for (qsizetype i = 0; i < c.accepted.size(); ++i) {
        const QJsonValue value = c.accepted[i];
        // A number is stored as itself, a switch or choice as its position: false and true give 0
        // and 1, "hour-second" gives 2.
        const std::uint32_t expected = value.isDouble() ? static_cast<std::uint32_t>(value.toInt())
                                                        : static_cast<std::uint32_t>(i);
        for (ProfileUse use : {ProfileUse::Write, ProfileUse::Verify}) {
            const storage::ProfileLoad load = Load(c.key, value, use);
            ASSERT_FALSE(load.failure) << Said(load).toStdString();
            EXPECT_TRUE(load.profile.keys.contains(c.key));
            EXPECT_EQ(field->access.get(load.profile.model), expected)
                << storage::JsonText(value).toStdString();
        }
    }
    for (const QJsonValue value : c.refused) {
        const storage::ProfileLoad load = Load(c.key, value, ProfileUse::Write);
        // A load that succeeds is caught here too, because Said is then empty and cannot contain
        // the quoted key.
        EXPECT_TRUE(Said(load).contains(QStringLiteral("\"%1\"").arg(QLatin1String(c.key))))
            << storage::JsonText(value).toStdString() << ": " << Said(load).toStdString();
    }

    // Verify reaches further than Write: for text_row it takes 255 and refuses 256, while Write
    // stops at 12. The cast is needed because a 32-bit unsigned value fits several QJsonValue
    // constructors equally well.
    const storage::ProfileLoad largest =
        Load(c.key, static_cast<qint64>(c.lineMax), ProfileUse::Verify);
    ASSERT_FALSE(largest.failure) << Said(largest).toStdString();
    EXPECT_EQ(field->access.get(largest.profile.model), c.lineMax);
    EXPECT_TRUE(Load(c.key, static_cast<qint64>(c.lineMax) + 1, ProfileUse::Verify).failure);
}

INSTANTIATE_TEST_SUITE_P(Keys, ProfileKey, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return std::string(info.param.key); });

// The parameterized test fails for a row without a field; this one fails for a field without a
// row.
TEST(ProfileKeys, EveryFieldHasItsCase) {
    for (const protocol::SettingsField& field : protocol::kSettingsFields) {
        EXPECT_TRUE(std::any_of(Cases().begin(), Cases().end(), [&](const KeyCase& c) {
            return field.key == c.key;
        })) << field.key;
    }
}

// What the window saves comes back whole: every field at a value other than its first-run one, and
// a text with a line break, a quote and a backslash.
TEST(WholeProfile, ReadsBackAsTheModelItWasWrittenFrom) {
    protocol::SettingsModel model = protocol::DefaultSettingsModel();
    model.text = u"第一行 \"a\\b\"\r\nline two";
    for (const protocol::SettingsField& field : protocol::kSettingsFields) {
        const protocol::FieldLimits limits = protocol::LimitsOf(field);
        // A field whose first-run value is already its high limit gets the low one, so a key lost
        // on the way cannot hide behind a default.
        field.access.set(model, field.firstRun == limits.high ? limits.low : limits.high);
    }
    const storage::ProfileLoad load = ParseProfile(
        QStringLiteral("whole.json"), storage::WholeProfileFileText(model), ProfileUse::Write);
    ASSERT_FALSE(load.failure) << Said(load).toStdString();
    EXPECT_EQ(load.profile.model, model);
    // One key for each field, and one for the text, which is set apart from the table.
    EXPECT_EQ(load.profile.keys.size(), std::size(protocol::kSettingsFields) + 1);
    EXPECT_TRUE(load.notes.isEmpty()) << load.notes.join('\n').toStdString();
}

}  // namespace
