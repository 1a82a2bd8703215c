#include "link/network_line.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "link/comm_errors.h"
#include "link/receive_reply.h"
#include "link/serial_link.h"
#include "support/hostile_server.h"

namespace {

using Clock = std::chrono::steady_clock;
using seriallink::LineSettings;
using seriallink::SerialLink;
using std::chrono::milliseconds;

milliseconds Since(Clock::time_point start) {
    return std::chrono::duration_cast<milliseconds>(Clock::now() - start);
}

// The whole open of a serial server is bounded, whatever the server sends.
constexpr milliseconds kOpenLimit(seriallink::kServerConnectLimitMs +
                                  seriallink::kServerNegotiationLimitMs);

struct OpenCase {
    const char* name;
    HostileServer::Behaviour behaviour;
    const char* scheme;
    int errorNumber;
};

void PrintTo(const OpenCase& c, std::ostream* os) {
    *os << c.name;
}

class HostileOpen : public ::testing::TestWithParam<OpenCase> {};

TEST_P(HostileOpen, FailsWithItsReasonWithinTheOpensLimit) {
    const OpenCase c = GetParam();
    HostileServer server(c.behaviour);
    SerialLink port;
    const Clock::time_point start = Clock::now();
    EXPECT_EQ(port.OpenPort(LineSettings{server.url(c.scheme), 9600}), c.errorNumber);
    // Ends by its limit, with room for a busy machine; before, some of these never ended.
    EXPECT_LT(Since(start), kOpenLimit + milliseconds(1000));
    EXPECT_FALSE(port.isOpen());
}

INSTANTIATE_TEST_SUITE_P(
    Servers, HostileOpen,
    ::testing::Values(
        OpenCase{"RepeatedOptionRequests", hostile::RepeatOptionRequests, "rfc2217",
                 seriallink::kNegotiationFailed},
        OpenCase{"EndlessSubnegotiation", hostile::EndlessSubnegotiation, "rfc2217",
                 seriallink::kNegotiationFailed},
        OpenCase{"Silent", hostile::Silent, "rfc2217", seriallink::kNegotiationFailed},
        OpenCase{"ClosesAtOnce", hostile::CloseAtOnce, "rfc2217", seriallink::kServerClosed},
        OpenCase{"Resets", hostile::Reset, "rfc2217", seriallink::kServerClosed},
        OpenCase{"PortInUseText", hostile::PortInUse, "rfc2217", seriallink::kServerClosed}),
    [](const auto& info) { return std::string(info.param.name); });

// A stop ends the open at once, while the server floods it or keeps it waiting.
TEST(NetworkLine, StopEndsTheOpenAtOnce) {
    HostileServer negotiating(hostile::RepeatOptionRequests);
    HostileServer silent(hostile::Silent);
    for (const QString& url : {negotiating.url("rfc2217"), silent.url("rfc2217")}) {
        SerialLink port;
        std::atomic<bool> stop{false};
        std::thread stopper([&] {
            std::this_thread::sleep_for(milliseconds(200));
            stop = true;
        });
        const Clock::time_point start = Clock::now();
        EXPECT_NE(port.OpenPort(LineSettings{url, 9600}, [&] { return stop.load(); }), 0);
        stopper.join();
        // Far below the limit the open would otherwise have waited for.
        EXPECT_LT(Since(start), milliseconds(1000)) << url.toStdString();
    }
}

TEST(NetworkLine, UnknownHostNameIsNotResolved) {
    SerialLink port;
    EXPECT_EQ(port.OpenPort(LineSettings{QStringLiteral("tcp://no-such-host.invalid:4001"), 9600}),
              seriallink::kNameNotResolved);
}

// A raw server that floods and never reads: the input stays bounded and writes do not wait on
// the full read buffer.
TEST(NetworkLine, FloodingServerNeitherStallsWritesNorGrowsTheInput) {
    HostileServer server(hostile::Flood);
    SerialLink port;
    port.setDrainsArrivals(false);
    ASSERT_EQ(port.OpenPort(LineSettings{server.url("tcp"), 9600}), 0);
    std::this_thread::sleep_for(milliseconds(100));
    const Clock::time_point start = Clock::now();
    constexpr int kWrites = 40;
    for (int i = 0; i < kWrites; ++i) {
        const std::uint8_t byte = 0x41;
        EXPECT_TRUE(port.write(protocol::ByteView(&byte, 1)));
        EXPECT_LE(port.waitingCount(), seriallink::kInputLimit);
    }
    // Each write used to wait out its 200 ms bound for a full read buffer.
    EXPECT_LT(Since(start), milliseconds(kWrites * 200 / 2));
}

// A server that closes or resets during the exchange ends the reply wait at once, keeping what
// came for the failure's words.
TEST(NetworkLine, ConnectionClosedDuringTheReplyWaitEndsItAtOnce) {
    struct Case {
        HostileServer::Behaviour behaviour;
        const char* text;
    };
    const auto textThenClose = [](const HostileServer::Connection& c) {
        hostile::CloseOnFirstBytes(c);
        hostile::PortInUse(c);
    };
    const auto resetOnFirstBytes = [](const HostileServer::Connection& c) {
        hostile::CloseOnFirstBytes(c);
        hostile::Reset(c);
    };
    for (const Case& c : {Case{hostile::CloseOnFirstBytes, ""}, Case{resetOnFirstBytes, ""},
                          Case{textThenClose, "Port already in use\r\n"}}) {
        HostileServer server(c.behaviour);
        SerialLink port;
        ASSERT_EQ(port.OpenPort(LineSettings{server.url("tcp"), 9600}), 0);
        const std::uint8_t frame[] = {0x55, 0x1A, 0, 0, 0};
        ASSERT_TRUE(port.write(frame));
        constexpr int kTimeoutMs = 3000;
        const Clock::time_point start = Clock::now();
        const seriallink::ReplyWait wait =
            seriallink::ReceiveReply(port, 5, kTimeoutMs, seriallink::ReplyGuard{});
        EXPECT_TRUE(wait.hungUp);
        EXPECT_FALSE(wait.reply);
        EXPECT_EQ(std::string(wait.unexpected.begin(), wait.unexpected.end()), c.text);
        EXPECT_LT(Since(start), milliseconds(kTimeoutMs / 2));
    }
}

}  // namespace
