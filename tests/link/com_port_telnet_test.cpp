/*
 * Tests the client side of the Telnet COM port option (RFC 2217), which sets up a serial line
 * behind a network server. The object does no input or output of its own: opening gives the bytes
 * to send first, and feed takes whatever arrived, appending line data to one buffer and
 * negotiation answers to another. Progress is then read from settled, refusal and fault. As the
 * stream can be cut anywhere, several tests split it in awkward places.
 */
#include "link/com_port_telnet.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using protocol::Bytes;
using seriallink::ComPortTelnet;

// Telnet command bytes. IAC introduces each command, so a data byte of the same value, 255, has to
// be sent twice.
constexpr std::uint8_t IAC = 255, SB = 250, SE = 240, WILL = 251, WONT = 252, DO = 253, DONT = 254;
constexpr std::uint8_t kComPort = 44, kEcho = 1, kBinary = 0;

Bytes Answer(std::uint8_t command, const Bytes& value) {
    // A server answers with the command number of the request plus 100, so 101 answers request 1.
    // The value is copied without doubling, so it must not contain 255.
    Bytes bytes{IAC, SB, kComPort, command};
    for (const std::uint8_t byte : value) {
        bytes.push_back(byte);
    }
    bytes.push_back(IAC);
    bytes.push_back(SE);
    return bytes;
}

// The server's answers to the four settings: 19200 baud (0x4B00), 8 bits, no parity, 1 stop bit.
Bytes AnswersFor19200() {
    Bytes all;
    for (const Bytes& answer : {Answer(101, {0x00, 0x00, 0x4B, 0x00}), Answer(102, {8}),
                                Answer(103, {1}), Answer(104, {1})}) {
        for (const std::uint8_t byte : answer) {
            all.push_back(byte);
        }
    }
    return all;
}

bool Contains(const Bytes& haystack, const Bytes& needle) {
    return std::search(haystack.begin(), haystack.end(), needle.begin(), needle.end()) !=
           haystack.end();
}

TEST(ComPortTelnet, OpeningAsksForEveryLineSettingExplicitly) {
    // Contains finds a request wherever it stands, so the order of the requests is not fixed here.
    const Bytes opening = ComPortTelnet(19200).opening();
    EXPECT_TRUE(Contains(opening, {IAC, WILL, kComPort}));
    EXPECT_TRUE(Contains(opening, {IAC, SB, kComPort, 1, 0x00, 0x00, 0x4B, 0x00, IAC, SE}));
    EXPECT_TRUE(Contains(opening, {IAC, SB, kComPort, 2, 8, IAC, SE}));
    EXPECT_TRUE(Contains(opening, {IAC, SB, kComPort, 3, 1, IAC, SE}));
    EXPECT_TRUE(Contains(opening, {IAC, SB, kComPort, 4, 1, IAC, SE}));
}

TEST(ComPortTelnet, SettledOnlyWhenAllFourAnswersCameEvenSplitByteByByte) {
    ComPortTelnet telnet(19200);
    // Modem-control answers and state notices do not count and are not waited for.
    Bytes stream = Answer(105, {8});
    for (const std::uint8_t byte : AnswersFor19200()) {
        stream.push_back(byte);
    }
    Bytes data;
    Bytes reply;
    for (std::size_t i = 0; i < stream.size(); ++i) {
        // Checked before each byte goes in, so even with only the closing SE of the fourth answer
        // outstanding the line must not count as settled.
        EXPECT_FALSE(telnet.settled()) << i;
        telnet.feed(protocol::ByteView(&stream[i], 1), data, reply);
    }
    EXPECT_TRUE(telnet.settled());
    EXPECT_TRUE(data.empty());
    EXPECT_TRUE(reply.empty());
}

TEST(ComPortTelnet, DataByte0xFFIsEscapedBothWays) {
    EXPECT_EQ(ComPortTelnet::Escape(Bytes{0x55, 0xFF, 0xFF, 0x01}),
              (Bytes{0x55, 0xFF, 0xFF, 0xFF, 0xFF, 0x01}));
    ComPortTelnet telnet(9600);
    Bytes data;
    Bytes reply;
    // The pair is cut in half: the lone IAC has to be remembered until the next call shows that it
    // was an escaped 0xFF and not a command.
    telnet.feed(Bytes{0x4F, IAC}, data, reply);
    telnet.feed(Bytes{IAC, 0x4B, IAC, IAC}, data, reply);
    EXPECT_EQ(data, (Bytes{0x4F, 0xFF, 0x4B, 0xFF}));
}

TEST(ComPortTelnet, AnswersOnlyWhatChangesAndDeclinesEcho) {
    ComPortTelnet telnet(9600);
    // Starts with one byte to show that feed leaves what the caller's buffer already holds.
    Bytes data{0x01};
    Bytes reply;
    // The server's own opening: it will echo (declined), it wants binary (already offered), it
    // offers binary (already asked for) and wants us to echo (declined).
    telnet.feed(Bytes{IAC, WILL, kEcho, IAC, DO, kBinary, IAC, WILL, kBinary, IAC, DO, kEcho}, data,
                reply);
    EXPECT_EQ(reply, (Bytes{IAC, DONT, kEcho, IAC, WONT, kEcho}));
    EXPECT_EQ(data, Bytes{0x01});
}

TEST(ComPortTelnet, ARequestRepeatedIsDeclinedOnlyOnce) {
    ComPortTelnet telnet(9600);
    Bytes data;
    Bytes reply;
    // If the refusal were not remembered, the reply would grow by six bytes a round to 6000, and
    // two ends answering each other could go on forever.
    for (int i = 0; i < 1000; ++i) {
        telnet.feed(Bytes{IAC, DO, kEcho, IAC, WILL, kEcho}, data, reply);
    }
    EXPECT_EQ(reply, (Bytes{IAC, WONT, kEcho, IAC, DONT, kEcho}));
}

TEST(ComPortTelnet, ASubnegotiationWithoutEndIsAFaultNotAGrowingBuffer) {
    ComPortTelnet telnet(9600);
    Bytes data;
    Bytes reply;
    telnet.feed(Bytes{IAC, SB, kComPort, 101}, data, reply);
    const Bytes filler(ComPortTelnet::kLongestSubnegotiation - 3, 0x00);
    telnet.feed(filler, data, reply);
    EXPECT_FALSE(telnet.fault().has_value());  // the longest allowed is still one
    // A mebibyte without a single IAC never closes the subnegotiation, so it has to be given up
    // rather than collected.
    telnet.feed(Bytes(1 << 20, 0x41), data, reply);
    ASSERT_TRUE(telnet.fault().has_value());
    EXPECT_EQ(*telnet.fault(), "the server sent a subnegotiation longer than 256 bytes");
    // Nothing of the rest is read as data or answered.
    telnet.feed(Bytes{0x30, IAC, DO, kEcho}, data, reply);
    // Without the lasting fault, 0x30 would have come out as data and the echo request would have
    // been answered with WONT.
    EXPECT_TRUE(data.empty());
    EXPECT_TRUE(reply.empty());
}

TEST(ComPortTelnet, ServerWithoutTheOptionOrWithOtherSettingsIsRefused) {
    ComPortTelnet without(9600);
    Bytes data;
    Bytes reply;
    without.feed(Bytes{IAC, DONT, kComPort}, data, reply);
    ASSERT_TRUE(without.refusal().has_value());
    EXPECT_FALSE(without.settled());

    ComPortTelnet other(9600);
    // All four answers arrive in good form, but 0x4B00 is 19200 and not the 9600 asked for, so the
    // line is refused and stays unsettled.
    other.feed(AnswersFor19200(), data, reply);
    ASSERT_TRUE(other.refusal().has_value());
    EXPECT_EQ(*other.refusal(), "the server set the baud rate to 19200, not 9600");
    EXPECT_FALSE(other.settled());
}

}  // namespace
