/*
 * Turns what the user gives, profiles and whole numbers, into values, or explains the refusal.
 * LoadOrSay takes a file or standard input, brings the different failures into one message and
 * prints it, so callers only pass on a status. WholeNumber judges a number silently, and
 * RefuseValue is its spoken counterpart.
 */
#include "command_input.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <cstdio>
#include <variant>

#include "command_table.h"
#include "storage/shown_text.h"

namespace ctl {

namespace {

// The same bound as a profile file's.
constexpr qint64 kProfileLimit = 1024 * 1024;

// The profile on standard input, or tn26ctl's words for why there is none.
std::variant<storage::ProfileLoad, QString> LoadFromStandardInput(storage::ProfileUse use) {
    QFile input;
    if (!input.open(stdin, QIODevice::ReadOnly)) {
        // Failures to read come back as finished words, while failures of the content stay inside
        // the ProfileLoad; LoadOrSay brings the two together.
        return QStringLiteral("standard input cannot be read: %1").arg(input.errorString());
    }
    // Asking for one byte more than allowed shows an overlong input without reading all of it:
    // 1048576 bytes pass, 1048577 are refused.
    const QByteArray content = input.read(kProfileLimit + 1);
    if (content.size() > kProfileLimit) {
        return QStringLiteral("standard input: more than %1 bytes, too long for a profile")
            .arg(kProfileLimit);
    }
    return storage::ParseProfile(ProfileName(QStringLiteral("-")), content, use);
}

}  // namespace

QString ProfileName(const QString& path) {
    return path == QLatin1String("-") ? QStringLiteral("standard input") : path;
}

QString NoTextMessage(const QString& profileName) {
    return QStringLiteral(
               "%1: the profile gives no text, and a unit cannot report the one it shows: writing "
               "it would replace that text; give it as \"text\" (\"text\": \"\" for none)")
        .arg(profileName);
}

std::optional<storage::Profile> LoadOrSay(const QString& path, storage::ProfileUse use, bool json,
                                          TextNeed textNeed) {
    // Holds either a load, which may itself carry a failure, or an error text. The steps below
    // turn each kind of failure into the text, so one branch can report them all.
    std::variant<storage::ProfileLoad, QString> loaded =
        path == QLatin1String("-") ? LoadFromStandardInput(use) : storage::LoadProfile(path, use);
    if (auto* load = std::get_if<storage::ProfileLoad>(&loaded); load && load->failure) {
        // The assignment destroys the ProfileLoad that the pointer refers to, so the pointer must
        // not be used after it.
        loaded = storage::EnglishMessage(*load->failure);
    } else if (load && textNeed == TextNeed::Required &&
               !load->profile.keys.contains(std::string(protocol::kTextField.key))) {
        // The test is for the key, not its content: a profile with an empty text has given one and
        // passes.
        loaded = NoTextMessage(ProfileName(path));
    }
    if (const QString* error = std::get_if<QString>(&loaded)) {
        std::fprintf(stderr, "tn26ctl: %s\n", qPrintable(storage::ShownText(*error)));
        if (json) {
            const QJsonObject object{{QStringLiteral("profile"), storage::ShownText(path)},
                                     {QStringLiteral("ok"), false},
                                     {QStringLiteral("error"), QStringLiteral("bad_profile")},
                                     {QStringLiteral("message"), storage::ShownText(*error)}};
            std::printf("%s\n", QJsonDocument(object).toJson(QJsonDocument::Compact).constData());
            std::fflush(stdout);
        }
        return std::nullopt;
    }
    // Cannot throw: the other alternative has returned above.
    storage::ProfileLoad& load = std::get<storage::ProfileLoad>(loaded);
    // What a write sends that its author may not expect.
    if (textNeed == TextNeed::Required) {
        for (const QString& note : load.notes) {
            std::fprintf(stderr, "tn26ctl: %s\n", qPrintable(storage::ShownText(note)));
        }
    }
    // The profile is part of a larger object held by reference, so without the move it would be
    // copied.
    return std::move(load.profile);
}

// A whole number within [low, high], written in plain decimal digits with an optional sign.
std::optional<long> WholeNumber(const QString& text, long low, long high) {
    // Nine digits at most keep the value within a 32-bit long, so toLong() cannot overflow. "+5"
    // and "007" pass; "1e3", an empty text and ten digits do not, even if the first ones are
    // zeros.
    static const QRegularExpression digits(QStringLiteral("^[+-]?[0-9]{1,9}$"));
    if (!digits.match(text).hasMatch()) {
        return std::nullopt;
    }
    const long value = text.toLong();
    // Both ends are allowed: with 1 and 9999999, 0 is refused and 1 passes.
    if (value < low || value > high) {
        return std::nullopt;
    }
    return value;
}

// Returns the status as well as printing, so a caller can refuse and leave in one statement.
int RefuseValue(const QString& command, const QString& value, long low, long high) {
    std::fprintf(stderr,
                 "tn26ctl: %s: \"%s\" is not allowed; allowed: a whole number from %ld to %ld\n",
                 qPrintable(command), qPrintable(storage::ShownText(value)), low, high);
    return kBadUsage;
}

}  // namespace ctl
