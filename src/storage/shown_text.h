#pragma once

#include <QString>
#include <QStringView>

namespace storage {

// Text from outside the program (a profile key, a ports-file line, a device path, a file's
// content) as it may be shown in a message, on a terminal or in a box: control characters, those
// that change the direction of the text, the line and paragraph separators and half a surrogate
// pair alone are written as escapes ("\x1b", "\u202e", "\u2028", "\ud800"), so that nothing shown
// can move the cursor, set a terminal's title, reverse the words around it or start a line of its
// own. Every program's every output form shows outside text through this one routine. Cut to its
// first `limit` characters, "..." added, when a limit is given.
QString ShownText(QStringView text, qsizetype limit = -1);

// A character's code point as people write it: "U+20AC", "U+001B", "U+1F600".
QString CodePointName(char32_t codePoint);

}  // namespace storage
