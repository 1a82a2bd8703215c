#include "storage/shown_text.h"

#include <gtest/gtest.h>

namespace {

using storage::ShownText;

TEST(ShownText, EscapesWhatCouldDriveATerminalOrTurnTheTextAround) {
    const struct {
        const char16_t* given;
        const char16_t* shown;
    } cases[] = {
        {u"COM1", u"COM1"},
        {u"站 1 ±", u"站 1 ±"},  // other people's letters stay as they are
        {u"\x1b]0;pwned\x07", u"\\x1b]0;pwned\\x07"},
        {u"a\x1b[2Jb", u"a\\x1b[2Jb"},
        {u"line\nbreak\r\t", u"line\\x0abreak\\x0d\\x09"},
        {u"\x7f\x85", u"\\x7f\\x85"},
        {u"abc\u202Efed", u"abc\\u202efed"},
        {u"\u200E\u200F\u061C\u2066\u2069\u202A", u"\\u200e\\u200f\\u061c\\u2066\\u2069\\u202a"},
        // The line and paragraph separators would start a line of their own.
        {u"a\u2028b\u2029c", u"a\\u2028b\\u2029c"},
        // Half a surrogate pair alone, which no encoding carries; a whole pair stays.
        {u"\xD800x\xDC00\U0001F600", u"\\ud800x\\udc00\U0001F600"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ShownText(QString::fromUtf16(c.given)), QString::fromUtf16(c.shown))
            << QString::fromUtf16(c.given).toStdString();
    }
}

// The dots come on top of the limit, so 8 gives eight letters and three dots. A limit of 3 would
// split the surrogate pair after "ab", so only "ab" is kept.
TEST(ShownText, ALimitCutsTheTextAndSaysSo) {
    const QString long900k(900 * 1024, QChar(u'k'));
    EXPECT_EQ(ShownText(long900k, 8), QStringLiteral("kkkkkkkk..."));
    EXPECT_EQ(ShownText(QStringLiteral("short"), 8), QStringLiteral("short"));
    // A character outside the basic plane is never cut in half.
    EXPECT_EQ(ShownText(QString::fromUtf16(u"ab\U0001F600c"), 3), QStringLiteral("ab..."));
}

}  // namespace
