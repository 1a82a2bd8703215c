/*
 * Puts the layout warnings of preview::CheckLayout into sentences and prints them. CheckProfile
 * keeps each warning's kind beside the sentence Message builds for it, and PrintWarnings puts the
 * kind's name in front. Messages can quote characters of the profile's text and are escaped only
 * when printed, so a caller that shows them itself gets them unescaped.
 */
#include "profile_check.h"

#include <QStringList>
#include <cstdio>

#include "preview/overlay_geometry.h"
#include "storage/shown_text.h"

namespace ctl {

namespace {

using preview::LayoutWarning;
using preview::OverlayItem;
using preview::PlacedItem;

// textLine is read only for a text item, which leaves the switch for the return below it.
QString ItemName(const PlacedItem& item) {
    switch (item.item) {
        case OverlayItem::Time:
            return QStringLiteral("the date and time");
        case OverlayItem::Value:
            return QStringLiteral("the measured value");
        case OverlayItem::Text:
            break;
    }
    return QStringLiteral("text line %1").arg(item.textLine);
}

QString Place(const PlacedItem& item) {
    return QStringLiteral("row %1, column %2").arg(item.row).arg(item.column);
}

QString Message(const LayoutWarning& warning) {
    switch (warning.kind) {
        case LayoutWarning::Kind::Overlap:
            // The four-argument arg fills %1 to %4 in one pass; each later arg fills the lowest
            // number left, the row as %5 and then the columns as %6, so the calls must keep this
            // order. An overlap from column 5 to 8 reads "columns 5 to 8", one from 5 to 5 "column
            // 5".
            return QStringLiteral("%1 (from %2) and %3 (from %4) share row %5, %6")
                .arg(ItemName(warning.other), Place(warning.other), ItemName(warning.item),
                     Place(warning.item))
                .arg(warning.item.row)
                .arg(warning.firstColumn == warning.lastColumn
                         ? QStringLiteral("column %1").arg(warning.firstColumn)
                         : QStringLiteral("columns %1 to %2")
                               .arg(warning.firstColumn)
                               .arg(warning.lastColumn));
        case LayoutWarning::Kind::Clipped:
            // An item on a row past the last is lost whole, so no hidden count is given; one that
            // runs off the right edge loses only its end, such as "the last 3" of 10 characters.
            if (warning.offRows) {
                return QStringLiteral("%1 (%2 characters) falls on row %3, past row %4: not shown")
                    .arg(ItemName(warning.item))
                    .arg(warning.item.length)
                    .arg(warning.item.row)
                    .arg(preview::geometry::kRows);
            }
            return QStringLiteral(
                       "%1 (%2 characters from %3) runs past column %4: the last %5 "
                       "not shown")
                .arg(ItemName(warning.item))
                .arg(warning.item.length)
                .arg(Place(warning.item))
                .arg(preview::geometry::kColumns)
                .arg(warning.hidden);
        case LayoutWarning::Kind::Replaced:
            break;
    }
    QStringList places;
    for (const auto& [line, character] : warning.places) {
        places << QStringLiteral("line %1, character %2").arg(line).arg(character);
    }
    return QStringLiteral(
               "the unit cannot show \"%1\" (%2, %3) of the text; it shows \"%4\" "
               "instead")
        .arg(warning.character)
        .arg(storage::CodePointName(warning.character.toUcs4().value(0)))
        .arg(places.join(QStringLiteral("; ")))
        .arg(warning.shownAs);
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
    // One message for each layout warning, in the order CheckLayout gave them; an empty result
    // means it had none.
    for (const LayoutWarning& warning : preview::CheckLayout(model)) {
        warnings.push_back({warning.kind, Message(warning)});
    }
    return warnings;
}

void PrintWarnings(const std::vector<ProfileWarning>& warnings) {
    for (const ProfileWarning& warning : warnings) {
        std::fprintf(stderr, "tn26ctl: warning: %s: %s\n", qPrintable(KindName(warning.kind)),
                     qPrintable(storage::ShownText(warning.message)));
    }
}

}  // namespace ctl
