#include "command_input.h"

#include <QRegularExpression>
#include <cstdio>

#include "command_table.h"
#include "storage/shown_text.h"

namespace ctl {

std::optional<storage::Profile> LoadOrSay(const QString& path, storage::ProfileUse use) {
    storage::ProfileLoad load = storage::LoadProfile(path, use);
    if (!load.error.isEmpty()) {
        std::fprintf(stderr, "tn26ctl: %s\n", qPrintable(storage::ShownText(load.error)));
        return std::nullopt;
    }
    // What goes to a unit or into a picture; verify sends none of it.
    if (use == storage::ProfileUse::Write) {
        for (const QString& note : load.notes) {
            std::fprintf(stderr, "tn26ctl: %s\n", qPrintable(storage::ShownText(note)));
        }
    }
    return std::move(load.profile);
}

// A whole number within [low, high], written in plain decimal digits with an optional sign.
std::optional<long> WholeNumber(const QString& text, long low, long high) {
    static const QRegularExpression digits(QStringLiteral("^[+-]?[0-9]{1,9}$"));
    if (!digits.match(text).hasMatch()) {
        return std::nullopt;
    }
    const long value = text.toLong();
    if (value < low || value > high) {
        return std::nullopt;
    }
    return value;
}

int RefuseValue(const QString& command, const QString& value, long low, long high) {
    std::fprintf(stderr,
                 "tn26ctl: %s: \"%s\" is not allowed; allowed: a whole number from %ld to %ld\n",
                 qPrintable(command), qPrintable(storage::ShownText(value)), low, high);
    return kBadUsage;
}

}  // namespace ctl
