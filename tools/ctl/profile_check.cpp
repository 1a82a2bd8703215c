#include "profile_check.h"

#include <cstdio>
#include <map>
#include <utility>

#include "preview/overlay_content.h"
#include "preview/overlay_geometry.h"
#include "protocol/overlay_text.h"

namespace ctl {

namespace {

using preview::OverlayItem;
using preview::OverlayLine;

// The lengths of the value and of the date and time do not depend on the count or the clock.
constexpr protocol::ClockReading kAnyClock{2000, 1, 1, 0, 0, 0, 0};

QString ItemName(const OverlayLine& line, int textLine) {
    switch (line.item) {
        case OverlayItem::Time:
            return QStringLiteral("the date and time");
        case OverlayItem::Value:
            return QStringLiteral("the measured value");
        case OverlayItem::Text:
            break;
    }
    return QStringLiteral("text line %1").arg(textLine);
}

QString Place(const OverlayLine& line) {
    return QStringLiteral("row %1, column %2").arg(line.row).arg(line.column);
}

// The characters of the text that the unit receives as something else: one warning for each,
// with every place it stands.
std::vector<ProfileWarning> Replaced(const std::u16string& text) {
    std::map<char32_t, QStringList> places;
    std::vector<char32_t> inOrder;
    for (const protocol::ReplacedCharacter& c : protocol::ReplacedCharacters(text)) {
        if (!places.contains(c.codePoint)) {
            inOrder.push_back(c.codePoint);
        }
        places[c.codePoint] << QStringLiteral("line %1, character %2").arg(c.line).arg(c.column);
    }
    std::vector<ProfileWarning> warnings;
    for (const char32_t codePoint : inOrder) {
        const QString character = QString::fromUcs4(&codePoint, 1);
        warnings.push_back(
            {ProfileWarning::Kind::Replaced,
             QStringLiteral("the unit cannot show \"%1\" (U+%2, %3) of the text; it shows \"%4\" "
                            "instead")
                 .arg(character)
                 .arg(static_cast<uint>(codePoint), 4, 16, QLatin1Char('0'))
                 .arg(places[codePoint].join(QStringLiteral("; ")))
                 .arg(preview::ReceivedText(character.toStdU16String()))});
    }
    return warnings;
}

}  // namespace

QString KindName(ProfileWarning::Kind kind) {
    switch (kind) {
        case ProfileWarning::Kind::Overlap:
            return QStringLiteral("overlap");
        case ProfileWarning::Kind::Clipped:
            return QStringLiteral("clipped");
        case ProfileWarning::Kind::Replaced:
            return QStringLiteral("replaced");
    }
    return {};
}

std::vector<ProfileWarning> CheckProfile(const protocol::SettingsModel& model) {
    std::vector<ProfileWarning> warnings;
    const std::vector<OverlayLine> lines = preview::OverlayLines(model, 0, kAnyClock);
    std::vector<QString> names;
    int textLine = 0;
    for (const OverlayLine& line : lines) {
        textLine += line.item == OverlayItem::Text ? 1 : 0;
        names.push_back(ItemName(line, textLine));
    }

    // Which line holds each cell on the grid; each pair of lines that meet is told once, with
    // the cells they share.
    std::map<std::pair<int, int>, std::size_t> owner;
    std::map<std::pair<std::size_t, std::size_t>, std::vector<int>> shared;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const OverlayLine& line = lines[i];
        int clipped = 0;
        for (int k = 0; k < line.text.size(); ++k) {
            const int column = line.column + k;
            if (!preview::OnGrid(line.row, column)) {
                ++clipped;
                continue;
            }
            const auto [cell, added] = owner.try_emplace({line.row, column}, i);
            if (!added) {
                shared[{cell->second, i}].push_back(column);
            }
        }
        if (clipped == 0) {
            continue;
        }
        const bool offRows = !preview::OnGrid(line.row, 1);
        warnings.push_back(
            {ProfileWarning::Kind::Clipped,
             offRows ? QStringLiteral("%1 (%2 characters) falls on row %3, past row %4: not shown")
                           .arg(names[i])
                           .arg(line.text.size())
                           .arg(line.row)
                           .arg(preview::geometry::kRows)
                     : QStringLiteral("%1 (%2 characters from %3) runs past column %4: the last "
                                      "%5 not shown")
                           .arg(names[i])
                           .arg(line.text.size())
                           .arg(Place(line))
                           .arg(preview::geometry::kColumns)
                           .arg(clipped)});
    }
    for (const auto& [pair, columns] : shared) {
        const OverlayLine& first = lines[pair.first];
        warnings.push_back(
            {ProfileWarning::Kind::Overlap,
             QStringLiteral("%1 (from %2) and %3 (from %4) share row %5, column%6 "
                            "%7")
                 .arg(names[pair.first], Place(first), names[pair.second],
                      Place(lines[pair.second]))
                 .arg(first.row)
                 .arg(columns.size() == 1 ? QString() : QStringLiteral("s"))
                 .arg(columns.size() == 1
                          ? QString::number(columns.front())
                          : QStringLiteral("%1 to %2").arg(columns.front()).arg(columns.back()))});
    }
    if (model.values.textDisplay != 0) {
        for (ProfileWarning& warning : Replaced(model.text)) {
            warnings.push_back(std::move(warning));
        }
    }
    return warnings;
}

void PrintWarnings(const std::vector<ProfileWarning>& warnings) {
    for (const ProfileWarning& warning : warnings) {
        std::fprintf(stderr, "tn26ctl: warning: %s: %s\n", qPrintable(KindName(warning.kind)),
                     qPrintable(warning.message));
    }
}

}  // namespace ctl
