#pragma once

#include <QString>
#include <QStringView>

namespace storage {

// Text from outside the program (a profile key, a ports-file line, a device path, a file's
// content) as it may be shown in a message, on a terminal or in a box: control characters and
// those that change the direction of the text are written as escapes ("\x1b", "\u202e"), so that
// nothing shown can move the cursor, set a terminal's title or reverse the words around it. Cut
// to its first `limit` characters, "..." added, when a limit is given.
QString ShownText(QStringView text, qsizetype limit = -1);

// A character's code point as people write it: "U+20AC", "U+001B", "U+1F600".
QString CodePointName(char32_t codePoint);

}  // namespace storage
