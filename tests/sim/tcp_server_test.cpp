/*
 * Checks the parser for listening addresses and the server that carries a unit's line over TCP.
 * The server is given the link path and the baud rate rather than the unit, so the unit is started
 * first and stopped last. Connect and ReadReply are a small socket client whose reading is bounded
 * in time.
 */
#include "sim/tcp_server.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "protocol/command.h"
#include "sim/virtual_unit.h"

namespace {

using namespace std::chrono_literals;

// A port alone gets the loopback address; listening on all interfaces has to be asked for with
// 0.0.0.0. Host names are refused.
TEST(TcpAddress, TakesAPortAndAnOptionalIpv4Address) {
    const struct {
        const char* text;
        bool valid;
        const char* address;
        int port;
    } cases[] = {
        {"4001", true, "127.0.0.1", 4001},
        {"0", true, "127.0.0.1", 0},
        {"0.0.0.0:2000", true, "0.0.0.0", 2000},
        {"127.0.0.2:65535", true, "127.0.0.2", 65535},
        {"65536", false, "", 0},
        {"host:4001", false, "", 0},
        {"127.0.0.1:", false, "", 0},
        {"", false, "", 0},
        {"40o1", false, "", 0},
    };
    for (const auto& c : cases) {
        std::string address;
        int port = -1;
        ASSERT_EQ(sim::ParseTcpAddress(c.text, address, port), c.valid) << c.text;
        // After a refusal the two outputs are not looked at, so nothing is promised about them.
        if (c.valid) {
            EXPECT_EQ(address, c.address) << c.text;
            EXPECT_EQ(port, c.port) << c.text;
        }
    }
}

// Returns a descriptor that the caller must close, or -1 with nothing left open.
int Connect(int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in peer{};
    peer.sin_family = AF_INET;
    peer.sin_port = htons(static_cast<std::uint16_t>(port));
    peer.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (fd < 0 || ::connect(fd, reinterpret_cast<const sockaddr*>(&peer), sizeof peer) != 0) {
        if (fd >= 0) {
            ::close(fd);
        }
        return -1;
    }
    return fd;
}

// Reads until `size` bytes came or the time is up.
std::string ReadReply(int fd, std::size_t size) {
    std::string reply;
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    while (reply.size() < size && std::chrono::steady_clock::now() < deadline) {
        pollfd readable{fd, POLLIN, 0};
        // Waiting in slices of 100 ms lets the loop look at its deadline again, and read is called
        // only once there is something to fetch.
        if (::poll(&readable, 1, 100) > 0) {
            char buffer[64];
            const ssize_t got = ::read(fd, buffer, sizeof buffer);
            // Zero is a closed connection and a negative value an error; the short reply then
            // fails the caller's size check.
            if (got <= 0) {
                break;
            }
            reply.append(buffer, static_cast<std::size_t>(got));
        }
    }
    return reply;
}

// The unit answers over TCP as on its line, at its rate, one client after the other.
TEST(TcpServer, ServesTheUnitsLineToOneClientAfterAnother) {
    sim::VirtualUnit::Options options;
    options.linkPath = "/tmp/tn26-sim-tcp-test-" + std::to_string(::getpid());
    options.baud = 19200;
    sim::VirtualUnit unit(options);
    ASSERT_TRUE(unit.start());
    sim::TcpServer server(options.linkPath, options.baud);
    std::string error;
    // Port 0 lets the system pick a free one, which server.port() then tells.
    ASSERT_TRUE(server.start("127.0.0.1", 0, &error)) << error;
    ASSERT_GT(server.port(), 0);

    const protocol::Frame frame = protocol::FixedFrame(protocol::Command::ReadCount);
    // The second byte of a frame is the command code, and the command table knows how long its
    // reply is.
    const auto replyBytes = static_cast<std::size_t>(protocol::FindCommand(frame[1])->replyBytes);
    // The second round shows that the server takes a new client once the first has closed.
    for (int client = 0; client < 2; ++client) {
        const int fd = Connect(server.port());
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::write(fd, frame.data(), frame.size()), static_cast<ssize_t>(frame.size()));
        EXPECT_EQ(ReadReply(fd, replyBytes).size(), replyBytes) << "client " << client;
        EXPECT_EQ(unit.lineBaud(), 19200);
        ::close(fd);
    }
    EXPECT_EQ(unit.received().size(), 2u);
    server.stop();
    unit.stop();
}

}  // namespace
