/*
 * Draws the overlay of a profile into a PNG file. The profile, the file name and the options are
 * checked in turn, and the first problem ends the command before anything is drawn. A wrong
 * argument gives `kBadUsage`, a picture that cannot be written `kSomeUnitFailed`.
 */
#include "preview_command.h"

#include <QDateTime>
#include <cstdio>
#include <cstring>
#include <optional>

#include "command_input.h"
#include "command_table.h"
#include "preview/clock_text.h"
#include "preview/overlay_renderer.h"
#include "profile_check.h"
#include "storage/shown_text.h"

namespace ctl {

namespace {

int Refuse(const QString& problem) {
    std::fprintf(stderr, "tn26ctl: preview: %s\n", qPrintable(storage::ShownText(problem)));
    return kBadUsage;
}

}  // namespace

int PreviewCommand(const Invocation& invocation) {
    // A profile is refused exactly as `write` refuses it: the picture shows what it would write.
    const std::optional<storage::Profile> profile =
        LoadOrSay(invocation.arguments[0], storage::ProfileUse::Write, invocation.json);
    if (!profile) {
        return kBadUsage;
    }
    PrintWarnings(CheckProfile(profile->model));
    const QString output = invocation.commandOptions.value(QStringLiteral("o"));
    // A missing -o and an empty one both arrive here as an empty string.
    if (output.isEmpty()) {
        return Refuse(QStringLiteral("the picture file is missing: -o FILE.png"));
    }
    // The data must be what the name says; PNG keeps every pixel of the overlay.
    if (!output.endsWith(QStringLiteral(".png"), Qt::CaseInsensitive)) {
        return Refuse(
            QStringLiteral("-o %1: the picture is written as PNG only; name it *.png").arg(output));
    }
    // Without --count the picture shows a count of 0.
    std::int32_t count = 0;
    if (invocation.commandOptions.contains(QStringLiteral("count"))) {
        const QString text = invocation.commandOptions.value(QStringLiteral("count"));
        bool ok = false;
        // The conversion fails on fractions, stray letters and overflow alike: "2147483648" is
        // refused, not wrapped.
        count = text.toInt(&ok);
        if (!ok) {
            return Refuse(QStringLiteral("--count \"%1\" is not allowed; allowed: a whole number "
                                         "from -2147483648 to 2147483647")
                              .arg(text));
        }
    }
    // The present moment stands unless --time replaces it, so two runs without that option can
    // give different pictures.
    protocol::ClockReading clock = preview::ClockReadingOf(QDateTime::currentDateTime());
    if (invocation.commandOptions.contains(QStringLiteral("time"))) {
        const QString text = invocation.commandOptions.value(QStringLiteral("time"));
        const auto parsed = preview::ParseClockText(text);
        if (!parsed) {
            return Refuse(QStringLiteral("--time \"%1\" is not allowed; allowed: "
                                         "\"YYYY-MM-DD hh:mm:ss\"")
                              .arg(text));
        }
        clock = *parsed;
    }
    QString error;
    if (!preview::WritePicture(preview::OverlayRenderer().render(profile->model, count, clock),
                               output, &error)) {
        std::fprintf(stderr, "tn26ctl: preview: %s\n", qPrintable(storage::ShownText(error)));
        return kSomeUnitFailed;
    }
    return kAllSucceeded;
}

// Looks at the raw arguments, because the answer decides which application object is built, and
// that comes before the real parsing. The word counts at any position, so a file named "preview"
// also gives true; this selects the GUI application but not the command that runs.
bool AsksForPicture(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "preview") == 0) {
            return true;
        }
    }
    return false;
}

}  // namespace ctl
