/*
 * Checks how overlay text becomes the bytes of a transfer and how code page 936 is converted both
 * ways. EncodeOverlayText turns UTF-16 into full-width code page bytes, and TextTransferBytes
 * wraps the result with a header, a length and the position. Characters without a code become
 * question marks on the way out, and invalid bytes become U+FFFD on the way in. The last test runs
 * the converters in several threads at once.
 */
#include "protocol/overlay_text.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "protocol/codepage936.h"
#include "test_bytes.h"

namespace {

using namespace protocol;

// Two-byte characters pass unchanged. A single byte from 0x11 to 0x7F becomes A3 and the byte with
// its top bit set, so 'A' (41) is A3C1. Carriage return and line feed each become one 13 byte;
// other single bytes become the full-width space A1A1. An odd total loses its last byte: "\r中" is
// 13 D6 D0 and is cut to 13 D6.
TEST(EncodeOverlayText, CharacterTable) {
    struct Case {
        const char* name;
        std::u16string text;
        const char* digits;
    };
    const Case cases[] = {
        {"empty", u"", ""},
        {"space becomes full-width space", u" ", "A1A1"},
        {"letter", u"A", "A3C1"},
        {"digit", u"1", "A3B1"},
        {"tilde", u"~", "A3FE"},
        {"lowest full-width code", u"\x11", "A391"},
        {"highest full-width code", u"\x7F", "A3FF"},
        {"Chinese character", u"中", "D6D0"},
        {"full-width comma", u"，", "A3AC"},
        {"line break", u"\r\n", "1313"},
        {"mixed", u" A中\r\n", "A1A1A3C1D6D01313"},
        {"odd line break cuts the next character", u"\r中", "13D6"},
        {"lone carriage return is cut away", u"\r", ""},
        {"three line-break characters", u"\r\n\r", "1313"},
        {"tab becomes full-width space", u"\t", "A1A1"},
        {"control code 0x10 becomes full-width space", u"\x10", "A1A1"},
        {"single byte above 0x7F (euro) becomes full-width space", u"€", "A1A1"},
        {"unrepresentable character becomes a question mark", u"\U0001F600", "A3BF"},
        {"lone surrogate becomes a question mark", std::u16string(1, char16_t{0xD800}), "A3BF"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Hex(EncodeOverlayText(c.text)), c.digits);
    }
}

// The layout is 55, the command code, the length, 01, the fourth argument, the text, then row and
// column. The length counts the encoded text plus the two position bytes: "A中" has 4 + 2 = 06, and
// empty text still has 02.
TEST(TextTransferBytes, WorkedExamples) {
    struct Case {
        const char* name;
        std::u16string text;
        std::uint8_t row;
        std::uint8_t column;
        const char* hex;
    };
    const Case cases[] = {
        {"letter and character", u"A中", 1, 1, "55130601FFA3C1D6D00101"},
        {"empty text", u"", 3, 5, "55130205FF0305"},
        {"two lines", u"中\r\n文", 2, 10, "5513080AFFD6D01313CEC4020A"},
        {"odd line break", u"\r中", 1, 1, "55130401FF13D60101"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Hex(TextTransferBytes(0x13, c.row, c.column, 0xFF, c.text)), c.hex);
    }
}

TEST(TextTransferBytes, LongestText) {
    const std::u16string text(kOverlayTextLimit, u'中');
    const Bytes bytes = TextTransferBytes(0x13, 12, 24, 0xFF, text);
    // Must hold before the fixed indexes below are read. The 240 text bytes start at index 5, so
    // the row is at 245, and the length byte is 240 + 2 = F2.
    ASSERT_EQ(bytes.size(), 5u + 240u + 2u);
    EXPECT_EQ(bytes[2], 0xF2);
    EXPECT_EQ(bytes[245], 12);
    EXPECT_EQ(bytes[246], 24);
}

// A surrogate, a value above 0x10FFFF and a character outside the code page all give the single
// byte 3F.
TEST(CodePage936, Characters) {
    const std::pair<char32_t, const char*> cases[] = {
        {U'A', "41"},    {U'中', "D6D0"}, {U'\r', "0D"},    {U'，', "A3AC"},
        {0x1F600, "3F"}, {0xD800, "3F"},  {0x110000, "3F"},
    };
    for (const auto& [codePoint, hex] : cases) {
        EXPECT_EQ(Hex(CodePage936Char(codePoint)), hex)
            << std::hex << static_cast<std::uint32_t>(codePoint);
    }
}

// Decoding goes on after an invalid byte, so the valid pair behind FF survives. A lead byte with
// nothing after it gives one U+FFFD.
TEST(CodePage936, DecodingMarksInvalidBytes) {
    const std::pair<std::string, std::u16string> cases[] = {
        {"", u""},
        {"A\xD6\xD0", u"A中"},
        {"\xFF", u"\uFFFD"},
        {"A\x81", u"A\uFFFD"},
        {"\xFF\xD6\xD0", u"\uFFFD中"},
    };
    for (const auto& [bytes, text] : cases) {
        EXPECT_TRUE(FromCodePage936(bytes) == text) << Hex(bytes);
    }
}

TEST(CodePage936, RoundTrip) {
    const std::u16string text = u"说明文字：A1 ，。\r\n第二行";
    EXPECT_TRUE(FromCodePage936(ToCodePage936(text)) == text);
    // The character takes two UTF-16 units but yields only one question mark.
    EXPECT_EQ(ToCodePage936(u"a\U0001F600b"), "a?b");
}

TEST(CodePage936, ConvertersOfThreadsDoNotMeet) {
    const std::u16string text = u"中文A\r\n说明";
    const std::string expected = ToCodePage936(text);
    // One counter for each thread, so the increments need no lock. The vector must not grow while
    // threads hold references to its elements.
    std::vector<int> mismatches(4, 0);
    std::vector<std::thread> threads;
    for (int& count : mismatches) {
        threads.emplace_back([&] {
            for (int i = 0; i < 500; ++i) {
                // An invalid byte leaves the decoder mid-recovery; the next call must not see it.
                count += FromCodePage936("\xFF\x81") != u"\uFFFD\uFFFD";
                count += ToCodePage936(text) != expected;
            }
        });
    }
    // Joining comes before the counters are read and before the captured locals go out of scope.
    for (std::thread& thread : threads) {
        thread.join();
    }
    for (int count : mismatches) {
        EXPECT_EQ(count, 0);
    }
}

}  // namespace
