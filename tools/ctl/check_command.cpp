#include "check_command.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cstdio>
#include <optional>

#include "command_input.h"
#include "command_table.h"
#include "profile_check.h"

namespace ctl {

int CheckCommand(const Invocation& invocation) {
    const QString& path = invocation.arguments[0];
    const std::optional<storage::Profile> profile = LoadOrSay(path, storage::ProfileUse::Write);
    if (!profile) {
        return kBadUsage;
    }
    const std::vector<ProfileWarning> warnings = CheckProfile(profile->model);
    if (invocation.json) {
        QJsonArray list;
        for (const ProfileWarning& warning : warnings) {
            list.append(QJsonObject{{QStringLiteral("kind"), KindName(warning.kind)},
                                    {QStringLiteral("message"), warning.message}});
        }
        const QJsonObject object{{QStringLiteral("profile"), path},
                                 {QStringLiteral("ok"), warnings.empty()},
                                 {QStringLiteral("warnings"), list}};
        std::printf("%s\n", QJsonDocument(object).toJson(QJsonDocument::Compact).constData());
    } else if (warnings.empty()) {
        std::printf("%s: no warnings\n", qPrintable(path));
    } else {
        for (const ProfileWarning& warning : warnings) {
            std::printf("%s: %s: %s\n", qPrintable(path), qPrintable(KindName(warning.kind)),
                        qPrintable(warning.message));
        }
    }
    std::fflush(stdout);
    return warnings.empty() ? kAllSucceeded : kSomeUnitFailed;
}

}  // namespace ctl
