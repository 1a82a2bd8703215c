/*
 * Checks the unit's side of the protocol without a line: bytes go into a sim::FrameParser, which
 * updates a UnitState, logs what it received and returns replies. Commands are five bytes starting
 * with 0x55. Some are followed by a block that completes them, and only then does a Reply appear,
 * with empty bytes where the unit stays mute. Several tests go through Feed(), which starts from a
 * fresh parser and state; others hold their own so that they can cut the stream, reset the parser
 * or feed encoded text. The last test covers the text form of sim::Fault.
 */
#include <gtest/gtest.h>

#include <random>

#include "line_client.h"
#include "protocol/crc.h"
#include "protocol/hex_text.h"
#include "protocol/overlay_text.h"
#include "protocol/settings.h"
#include "sim/virtual_unit.h"

namespace {

using protocol::Bytes;

// The block of the worked example: Friday 1 November 2019, 15:55:03, row 12 column 3, ...
const char kExampleBlock[] = "035515011105190C0303E803E8042007000101010F01010F3E5800";

struct Parsed {
    std::vector<sim::Reply> replies;
    sim::UnitState state;
    std::vector<sim::Received> log;
};

// The parser lives only for this call, so a frame or block left unfinished at the end of `hex`
// gives no reply and is gone.
Parsed Feed(const std::string& hex) {
    Parsed parsed;
    sim::FrameParser parser;
    parsed.replies = parser.feed(Hex(hex), parsed.state, parsed.log);
    return parsed;
}

// Each reply's HexText ("-" for none), separated by spaces.
std::string RepliesHex(const std::vector<sim::Reply>& replies) {
    std::string text;
    for (const sim::Reply& reply : replies) {
        // The text is empty only before the first reply, since a mute one adds "-". So the replies
        // keep their places, as in "4F4B 02000003E8".
        text += text.empty() ? "" : " ";
        text += reply.bytes.empty() ? "-" : protocol::HexText(reply.bytes);
    }
    return text;
}

TEST(FrameParser, AnswersEachCommand) {
    struct Case {
        const char* sent;
        const char* replies;
    };
    // 4F4B is ASCII "OK". Codes 25 and 24 set a positive or a negative count: 24 with 0003E8 makes
    // -1000, read back as sign byte 02 and the magnitude 000003E8. Code 27 brings a block of three
    // alarm bytes and their sum modulo 256: 00 + 03 + E8 = EB, and 98 + 96 + 7F = 1AD, so AD.
    const Case cases[] = {
        {"55250003E8", "4F4B"},
        {"55240003E8 5526272829", "4F4B 02000003E8"},
        {"55250F3E58 5526272829", "4F4B 00000F3E58"},
        {"55270102030003E8EB", "4F4B"},
        {"5527010203 98967FAD", "4F4B"},
        {"55120000FF 55030200FF", "- -"},
        {"55FD272829", "0001"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sent);
        EXPECT_EQ(RepliesHex(Feed(c.sent).replies), c.replies);
    }
}

// Three commands in one feed: write the settings, then two reads. The block has 27 bytes, seven of
// clock and twenty of settings, and its header gives no reply of its own, hence three replies and
// not four.
TEST(FrameParser, SettingsBlockIsStoredAndReadBackWithValidCrc) {
    const Parsed parsed =
        Feed(std::string("55170000FF") + kExampleBlock + "55A8010203" + "5520200000");
    ASSERT_EQ(parsed.replies.size(), 3u);
    EXPECT_EQ(protocol::HexText(parsed.replies[0].bytes), "4F4B");

    const Bytes& reply = parsed.replies[1].bytes;
    ASSERT_EQ(reply.size(), 25u);
    EXPECT_TRUE(protocol::CRC16_2(reply));
    const auto values = protocol::SettingsReply(reply);
    ASSERT_TRUE(values);
    EXPECT_EQ(protocol::StoredSettings(*values), "0C0303E803E8042007000101010F01010F3E5800");
    // The alarm is the block's 0F3E58, which is 999000; the write must reach both the stored
    // settings and the alarm beside them.
    EXPECT_EQ(parsed.state.settings.alarm, 999000u);
    EXPECT_EQ(parsed.state.alarm, 999000u);
    EXPECT_EQ(protocol::HexText(parsed.state.clock), "03551501110519");

    EXPECT_EQ(parsed.replies[2].bytes.size(), 26u);
    // Fourteen digits are the seven clock bytes, which open this reply as they were written.
    EXPECT_EQ(protocol::HexText(parsed.replies[2].bytes).substr(0, 14), "03551501110519");
}

// 00, 03 and E8 add up to EB, so EC is one too high. The command still yields a reply entry, an
// empty one, but the alarm stays at 0. The last line shows that the same block with EB sets it to
// 1000.
TEST(FrameParser, AlarmBlockWithWrongCheckByteIsNotAnswered) {
    const Parsed parsed = Feed("55270102030003E8EC");
    ASSERT_EQ(parsed.replies.size(), 1u);
    EXPECT_TRUE(parsed.replies[0].bytes.empty());
    EXPECT_EQ(parsed.state.alarm, 0u);
    EXPECT_EQ(Feed("55270102030003E8EB").state.alarm, 1000u);
}

TEST(FrameParser, TextTransferIsDecodedWithRowAndColumn) {
    struct Case {
        std::u16string text;
        int row;
        int column;
    };
    // The cases take in a line break, ASCII beside Chinese, and an empty text, which still has a
    // block after its header, as the log count below demands.
    const Case cases[] = {
        {u"中\r\n文", 2, 10},
        {u"A中", 1, 1},
        {u"", 3, 5},
        {u"测深 Depth: 12.5m。完", 12, 24},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(protocol::HexText(protocol::EncodeOverlayText(c.text)));
        const Bytes sent =
            protocol::TextTransferBytes(0x13, static_cast<std::uint8_t>(c.row),
                                        static_cast<std::uint8_t>(c.column), 0xFF, c.text);
        sim::FrameParser parser;
        sim::UnitState state;
        std::vector<sim::Received> log;
        const auto replies = parser.feed(sent, state, log);
        ASSERT_EQ(replies.size(), 1u);
        EXPECT_TRUE(replies[0].bytes.empty());
        EXPECT_TRUE(state.text == c.text);
        EXPECT_EQ(state.textHex, protocol::HexText(protocol::EncodeOverlayText(c.text)));
        EXPECT_EQ(state.textRow, c.row);
        EXPECT_EQ(state.textColumn, c.column);
        ASSERT_EQ(log.size(), 2u);  // the header and the block after it
        EXPECT_EQ(log[0].bytes.size(), 5u);
    }
}

TEST(FrameParser, FullWidthPrintablesComeBackAsAscii) {
    // The tool sends "A" and "Ａ" alike (A3C1), so the unit cannot tell them apart.
    const Parsed parsed = Feed("55130A01FF A3C1A3ACA1A1D6D0 0101");
    // Each pair of bytes is one character: A3C1, A3AC, A1A1 and D6D0 give A, comma, space and 中.
    // The closing 0101 adds none.
    EXPECT_TRUE(parsed.state.text == u"A, 中");
}

TEST(FrameParser, RemembersPreviewRowAndPrelude) {
    const Parsed parsed = Feed("55030200FF 55120000FF");
    // The state keeps the row byte as it was sent.
    EXPECT_EQ(parsed.state.timeRowPreview, 2);
    EXPECT_EQ(parsed.state.textPreludes, 1);
}

TEST(FrameParser, SkipsBytesUntilAFrameStarts) {
    // 0x55 followed by an unknown code, a stray 0x55, then a frame.
    const Parsed parsed = Feed("00 FF 13 55 55 AA 55 13 01 01 FF 5526272829");
    ASSERT_EQ(parsed.replies.size(), 1u);
    EXPECT_EQ(parsed.replies[0].command, protocol::Command::ReadCount);
    ASSERT_EQ(parsed.log.size(), 1u);
    EXPECT_EQ(protocol::HexText(parsed.log[0].bytes), "5526272829");
}

TEST(FrameParser, PartialFrameWaitsAndResetDropsIt) {
    sim::FrameParser parser;
    sim::UnitState state;
    std::vector<sim::Received> log;
    // The header is whole here, but only two of its block's 27 bytes have come, and that too
    // counts as a partial frame.
    EXPECT_TRUE(parser.feed(Hex("55170000FF0355"), state, log).empty());
    EXPECT_TRUE(parser.hasPartialFrame());
    parser.reset();
    EXPECT_FALSE(parser.hasPartialFrame());
    // What is left of the block now does not count; the next frame is answered on its own.
    const auto replies = parser.feed(Hex("150111 5526272829"), state, log);
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_EQ(replies[0].command, protocol::Command::ReadCount);
}

TEST(FrameParser, SameAnswersWhateverTheChunking) {
    // Two 00 bytes stand between frames, so that the skipping of stray bytes is cut up as well.
    const Bytes stream = Hex(std::string("55170000FF") + kExampleBlock +
                             "55240003E8 5526272829 55A8010203 0000 55270102030003E8EB");
    const Parsed whole = Feed(protocol::HexText(stream));
    // The fixed seed repeats the same cuts on each run, while each round goes on in the sequence
    // where the last one stopped.
    std::mt19937 random(7);
    for (int round = 0; round < 50; ++round) {
        sim::FrameParser parser;
        sim::UnitState state;
        std::vector<sim::Received> log;
        std::vector<sim::Reply> replies;
        for (std::size_t at = 0; at < stream.size();) {
            // One to seven bytes, but no more than are left; seven can finish a five-byte frame
            // and begin the next.
            const std::size_t size = std::min(stream.size() - at, std::size_t{1} + random() % 7);
            for (auto& reply : parser.feed({stream.data() + at, size}, state, log)) {
                replies.push_back(reply);
            }
            at += size;
        }
        EXPECT_EQ(RepliesHex(replies), RepliesHex(whole.replies));
        EXPECT_EQ(log.size(), whole.log.size());
    }
}

TEST(FrameParser, RandomBytesNeverWedgeIt) {
    std::mt19937 random(2024);
    for (int round = 0; round < 2000; ++round) {
        sim::FrameParser parser;
        sim::UnitState state;
        std::vector<sim::Received> log;
        Bytes noise(random() % 300);
        for (std::uint8_t& byte : noise) {
            // Mostly frame starts and known codes, so that frames and blocks do get going.
            const std::uint8_t pick[] = {
                0x55, 0x13, 0x17, 0x27, 0xA8, 0x26, static_cast<std::uint8_t>(random())};
            byte = pick[random() % std::size(pick)];
        }
        parser.feed(noise, state, log);
        // Needed because the noise may end inside a frame or a block, which would otherwise take
        // the request's bytes as its own.
        parser.reset();
        const auto replies = parser.feed(Hex("5526272829"), state, log);
        ASSERT_EQ(replies.size(), 1u);
        EXPECT_EQ(replies[0].command, protocol::Command::ReadCount);
    }
}

TEST(Fault, Parse) {
    using Mode = sim::Fault::Mode;
    struct Case {
        const char* text;
        std::optional<std::pair<Mode, int>> expected;
    };
    // Only drip and delay carry a time, in milliseconds, and they need one. The names are matched
    // exactly, so a capital, a trailing space or a unit is refused.
    const Case cases[] = {
        {"none", {{Mode::None, 0}}},
        {"silent", {{Mode::Silent, 0}}},
        {"nak", {{Mode::Nak, 0}}},
        {"corrupt-crc", {{Mode::CorruptCrc, 0}}},
        {"extra-byte", {{Mode::ExtraByte, 0}}},
        {"drip:20", {{Mode::Drip, 20}}},
        {"delay:1500", {{Mode::Delay, 1500}}},
        {"garbage", {{Mode::Garbage, 0}}},
        {"hangup", {{Mode::Hangup, 0}}},
        {"drip", std::nullopt},
        {"drip:", std::nullopt},
        {"delay:-5", std::nullopt},
        {"delay:5ms", std::nullopt},
        {"Silent", std::nullopt},
        {"", std::nullopt},
        {"silent ", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto fault = sim::Fault::Parse(c.text);
        // Ends the test on a mismatch, so `expected` is read below only when it holds a value.
        ASSERT_EQ(fault.has_value(), c.expected.has_value());
        if (fault) {
            EXPECT_EQ(fault->mode, c.expected->first);
            EXPECT_EQ(fault->milliseconds, c.expected->second);
        }
    }
}

}  // namespace
