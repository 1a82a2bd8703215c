/*
 * Checks how a stored text file in code page 936 is read and written. Reading splits the bytes
 * into lines and joins them again with CR LF, while writing only converts the characters.
 */
#include "protocol/stored_text.h"

#include <gtest/gtest.h>

#include "test_bytes.h"

namespace {

using namespace protocol;

// A carriage return ends a line, with or without a line feed after it; a line feed alone does not.
// Only the final line end is dropped, so "\r\r" is two empty lines and becomes one CR LF.
TEST(DecodeStoredText, LineRules) {
    struct Case {
        const char* name;
        std::string bytes;
        std::u16string text;
    };
    const Case cases[] = {
        {"empty file", "", u""},
        {"trailing line end dropped", "ab\r\ncd\r\n", u"ab\r\ncd"},
        {"no trailing line end", "ab\r\ncd", u"ab\r\ncd"},
        {"carriage return alone ends a line", "ab\rcd", u"ab\r\ncd"},
        {"empty line kept", "ab\r\n\r\ncd", u"ab\r\n\r\ncd"},
        {"only the last line end dropped", "ab\r\n\r\n", u"ab\r\n"},
        {"a single line end", "\r\n", u""},
        {"two bare carriage returns", "\r\r", u"\r\n"},
        {"line feed alone stays in the line", "ab\ncd", u"ab\ncd"},
        {"code page 936", "\xD6\xD0\r\n\xCE\xC4", u"中\r\n文"},
        {"invalid byte", "a\xFF", u"a\uFFFD"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(DecodeStoredText(c.bytes) == c.text) << Hex(c.bytes);
    }
}

TEST(EncodeStoredText, CodePage936Unchanged) {
    EXPECT_EQ(EncodeStoredText(u"中\r\nA"), "\xD6\xD0\r\nA");
    EXPECT_EQ(EncodeStoredText(u""), "");
    const std::u16string text = u"第一行\r\n  two\r\n";
    // Writing keeps the final line end and reading drops it, so this round trip is shorter by one
    // CR LF.
    EXPECT_TRUE(DecodeStoredText(EncodeStoredText(text)) == u"第一行\r\n  two");
}

}  // namespace
